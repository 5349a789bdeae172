#pragma once
// The rows of the browser's tables (the home list, the image-type and kit-type lists, the colours):
// a text, a picture beside it, and whether the row can be chosen (the home list's divider cannot).
// Texts are shown as plain text.
#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QString>

class KVNamesModel : public QAbstractListModel
{
    Q_OBJECT
public:
    struct Row {
        QString text;
        QImage image;
        bool selectable = true;
    };

    explicit KVNamesModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    void setRows(const QList<Row> &rows);
    void setTexts(const QStringList &texts);
    const QList<Row> &rows() const { return m_rows; }
    QString textAt(int row) const { return m_rows.value(row).text; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<Row> m_rows;
};
