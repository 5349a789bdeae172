#pragma once
// The text drawer's table as Qt's views see it: one column, one row per saved text box. Answers,
// drags and drops go to ASTextDrawerController; the model keeps no state. Qt marks a drop below the
// last row as row -1 with no parent: that is a drop at the end. A drop with a valid parent is one
// onto that row.
#include <QAbstractTableModel>

class ASTextDrawerController;

class ASTextDrawerTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The row's text as shown (an AttributedString), for the table's drawing.
    static constexpr int AttributedTextRole = Qt::UserRole + 1;

    explicit ASTextDrawerTableModel(ASTextDrawerController *controller, QObject *parent = nullptr);

    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    ASTextDrawerController *m_controller;
};
