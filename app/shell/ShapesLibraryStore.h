#pragma once
// The Shapes library's store: the read-only "Shapes Library" shipped beside the program (SQLite
// cannot open a file inside the program's compiled-in resources), with the records of every library
// (ASLibraryModel.h). The build draws it (tools/shapes); nothing here ever writes to it.
//
// Read-only all through: the store is opened read-only, so the base's writes are refused where they
// start, and none reaches the file: no default collection is made for a store without one, items
// without a thumbnail are shown without being deleted, and renaming, removing or adding changes
// nothing. A missing or unreadable file is reported once, and the library is empty.
//
// Items: a "type" of 9999 or more is a shape code (ASShapeCodeTable.h), made anew at every use by the
// shape maker (the edit area's new shapes in the current default style); without a maker, or for a
// code without a row, there is nothing. Types up to 9998 are the base's stored items.
#include "ASLibraryStore.h"
#include "ASShapeCodeTable.h"

class ShapesLibraryStore : public ASLibraryStore
{
public:
    static const QString FileName;  // "Shapes Library"

    ShapesLibraryStore();
    // The file, by default the one installed beside the program.
    explicit ShapesLibraryStore(const QString &path);

    QString libraryPath() const override;
    QString defaultCollectionName() const override;
    ObjectStore::Options storeOptions() const override;
    GraphicList graphicsForObject(const RecordPtr &object, const QSizeF &pageSize) override;

    void setShapeMaker(ASShapeCodeTable::ShapeMaker maker) { m_maker = std::move(maker); }

    // The installed file's place: "Shapes Library" among the program's shipped data files.
    static QString installedPath();

private:
    QString m_path;
    ASShapeCodeTable::ShapeMaker m_maker;
};
