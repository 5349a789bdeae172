#pragma once
// The Layers window's table as Qt's views see it: two columns, the visibility check box
// ("VisibilityCheckbox") and the layer's name, one row per layer in the controller's reversed order.
// Every answer, check-box click, drag and drop goes to the controller; the model keeps no state.
// Qt marks a drop below the last row as row -1 with no parent; the model hands that on as a drop at
// the row count, and a drop onto a row (a valid parent) as one onto that row.
#include <QAbstractTableModel>

class ASLayersController;

class ASLayersTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { VisibilityCheckboxColumn = 0, NameColumn = 1 };
    static const QString VisibilityCheckboxIdentifier;  // "VisibilityCheckbox"

    explicit ASLayersTableModel(ASLayersController *controller, QObject *parent = nullptr);

    void reload();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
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
    ASLayersController *m_controller;
};
