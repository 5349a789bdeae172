/*
 * Opens the shapes library read-only and answers each item either with a new graphic made from its
 * type code or, for lower types, with the base store's stored graphics.
 */
#include "ShapesLibraryStore.h"

#include "ASAppController.h"
#include "ASLibraryModel.h"
#include "LocalizedString.h"
#include "PathUtilities.h"

#include <QDir>

const QString ShapesLibraryStore::FileName = QStringLiteral("Shapes Library");

// The path is fixed at construction; libraryPath only hands it back.
ShapesLibraryStore::ShapesLibraryStore() : m_path(installedPath()) {}

ShapesLibraryStore::ShapesLibraryStore(const QString &path) : m_path(path) {}

QString ShapesLibraryStore::installedPath()
{
    // Named even when it is missing, so the opening error says where it was looked for.
    return QDir::cleanPath(stringByAppendingPathComponent(ASAppController::bundleResourceFolder(), FileName));
}

QString ShapesLibraryStore::libraryPath() const
{
    return m_path;
}

QString ShapesLibraryStore::defaultCollectionName() const
{
    return LocalizedString(QStringLiteral("Basic Shapes"), QStringLiteral("Library drawer"));
}

ObjectStore::Options ShapesLibraryStore::storeOptions() const
{
    ObjectStore::Options options;
    options.readOnly = true;
    return options;
}

GraphicList ShapesLibraryStore::graphicsForObject(const RecordPtr &object, const QSizeF &pageSize)
{
    if (!object)
        return {};
    const qint64 type = object->integer(ASLibraryModel::Object::type);
    // Type 9998 still goes to the base, while 9999 is looked up as a shape code; pageSize matters
    // only to the base.
    if (type < ASLibraryModel::FirstShape)
        return ASLibraryStore::graphicsForObject(object, pageSize);
    GraphicPtr shape = ASShapeCodeTable::shapeForCode(type, m_maker);
    // A null shape becomes an empty list, so callers never receive a list holding a null pointer.
    return shape ? GraphicList{shape} : GraphicList{};
}
