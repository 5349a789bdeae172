#pragma once
// The collection list of a library as Qt's item model: the controller's collections at the top
// level, the categories of a collection with two or more of them as its children. Every answer comes
// from the controller (its outline data-source operations), so the list always shows what the
// controller holds; a rename typed into a row goes back to it.
#include "ObjectStore.h"

#include <QAbstractItemModel>

class ASLibraryController;

class ASLibraryControllerOutlineModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    ASLibraryControllerOutlineModel(ASLibraryController *controller, QObject *parent);

    // The controller is going: the model answers nothing from now on.
    void detach();
    // The controller's records changed: every view asks again.
    void reload();
    RecordPtr recordForIndex(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    ASLibraryController *m_controller;
};
