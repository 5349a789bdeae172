#pragma once
// The object model of the library stores ("ASElementsModel"): the Favorites and the Shapes library
// keep the same four records.
//
//   Collection   "name"; its categories (to-many "categories", the inverse of Category.collection)
//   Category     "name"; "collection"; its objects (to-many "objects", the inverse of Object.category)
//   Object       "index" (position in its category, from 0, kept contiguous), "type" (ObjectType),
//                "thumbnail" (PNG data), "name" (an image file's name without extension),
//                "filePath" (a linked file), "category"; its bulk data (to-one "objectData", the
//                inverse of ObjectData.object)
//   ObjectData   "graphicData" (graphics pasteboard data), "imageData" (a copied file's bytes, or the
//                graphics' image files), "object"
//
// Deleting a record deletes every record that points at it: a collection takes its categories, a
// category its objects, an object its data.
//
// The names are written once, here, and used through these constants.
#include "StoreSchema.h"

#include <QString>
#include <memory>

namespace ASLibraryModel {

// The schema, built once; version 1 creates the four entities.
std::shared_ptr<const StoreSchema> schema();

inline const QString CollectionEntity = QStringLiteral("Collection");
inline const QString CategoryEntity = QStringLiteral("Category");
inline const QString ObjectEntity = QStringLiteral("Object");
inline const QString ObjectDataEntity = QStringLiteral("ObjectData");

namespace Collection {
inline const QString name = QStringLiteral("name");
inline const QString categories = QStringLiteral("categories");  // to-many, the inverse of Category.collection
}  // namespace Collection

namespace Category {
inline const QString name = QStringLiteral("name");
inline const QString collection = QStringLiteral("collection");  // to-one, the owning Collection
inline const QString objects = QStringLiteral("objects");        // to-many, the inverse of Object.category
}  // namespace Category

namespace Object {
inline const QString index = QStringLiteral("index");
inline const QString type = QStringLiteral("type");
inline const QString thumbnail = QStringLiteral("thumbnail");
inline const QString name = QStringLiteral("name");
inline const QString filePath = QStringLiteral("filePath");
inline const QString category = QStringLiteral("category");      // to-one, the owning Category
inline const QString objectData = QStringLiteral("objectData");  // to-one, the inverse of ObjectData.object
}  // namespace Object

namespace ObjectData {
inline const QString graphicData = QStringLiteral("graphicData");
inline const QString imageData = QStringLiteral("imageData");
inline const QString object = QStringLiteral("object");  // to-one, the owning Object
}  // namespace ObjectData

// The kinds of object ("type").
enum ObjectType : qint64 {
    CopiedImageFile = 0,  // the file's bytes in imageData (an EPS file as PDF)
    LinkedImageFile = 1,  // the file's path in filePath
    Graphics = 2,         // graphicData, with imageData when the graphics have image files
    FirstShape = 9999,    // the shipped shapes of the read-only Shapes library
};

}  // namespace ASLibraryModel
