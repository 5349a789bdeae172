#pragma once
// The sheet that deletes kits: one row per kit with a tick box and the kit's name (with " (author)"
// when it has one), a Delete button and a Cancel button. The controller owns what the rows mean; the
// sheet shows them and reports clicks: a click on a tick box asks the controller to invert that
// row's tick (tickClicked), Delete and Cancel end the sheet (deleteClicked, cancelClicked). The
// sheet is window-modal on the browser's window and waits for no one.
#include <QAbstractTableModel>
#include <QDialog>
#include <QList>
#include <QStringList>

class QPushButton;
class QTableView;

class KVDeleteTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setRows(const QStringList &names, const QList<bool> &ticks);
    void setTick(int row, bool on);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The column identifiers: "checkbox" and "name".
    static QString columnIdentifier(int column) { return column == 0 ? QStringLiteral("checkbox") : QStringLiteral("name"); }

signals:
    void tickClicked(int row);

private:
    QStringList m_names;
    QList<bool> m_ticks;
};

class KVDeleteSheet : public QDialog
{
    Q_OBJECT
public:
    explicit KVDeleteSheet(QWidget *parent = nullptr);

    KVDeleteTableModel *model() const { return m_model; }
    QTableView *tableView() const { return m_table; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *cancelButton() const { return m_cancel; }
    // The middle of a row's tick box, in the table's viewport.
    QPoint tickCenter(int row) const;

signals:
    void deleteClicked();
    void cancelClicked();

private:
    KVDeleteTableModel *m_model;
    QTableView *m_table;
    QPushButton *m_delete;
    QPushButton *m_cancel;
};
