#pragma once
// The object model of the kit library store, "KVTessakitModel": one Kit record per imported kit and
// one Object record per graphic of a kit. Every attribute holds text; lists are joined by "|".
// An Object belongs to its Kit (Object.kit, inverse Kit.objects): deleting a Kit deletes its Objects.
//
// The names of entities and attributes are written once, here, and used through these constants.
// Attributes searched "ignoring case" by the browser's queries (names, authors, tags, descriptions)
// are kept folded; identifiers, file names, types and colour names are indexed.
#include "StoreSchema.h"

#include <QString>
#include <memory>

namespace KVTessakitModel {

// The schema, built once; version 1 creates both entities.
std::shared_ptr<const StoreSchema> schema();

inline const QString KitEntity = QStringLiteral("Kit");
inline const QString ObjectEntity = QStringLiteral("Object");

namespace Kit {
inline const QString UID = QStringLiteral("UID");
inline const QString name = QStringLiteral("name");
inline const QString filename = QStringLiteral("filename");
inline const QString author = QStringLiteral("author");
inline const QString kitType = QStringLiteral("kitType");
inline const QString kitSize = QStringLiteral("kitSize");
inline const QString kitDescription = QStringLiteral("kitDescription");
inline const QString tagString = QStringLiteral("tagString");
inline const QString objects = QStringLiteral("objects");  // to-many, the inverse of Object.kit
inline const QString typeString = QStringLiteral("typeString");
inline const QString subtypeString = QStringLiteral("subtypeString");
inline const QString primaryColorString = QStringLiteral("primaryColorString");
inline const QString secondaryColorString = QStringLiteral("secondaryColorString");
}  // namespace Kit

namespace Object {
inline const QString UID = QStringLiteral("UID");
inline const QString filename = QStringLiteral("filename");
inline const QString name = QStringLiteral("name");
inline const QString type = QStringLiteral("type");
inline const QString subtype = QStringLiteral("subtype");
inline const QString orientation = QStringLiteral("orientation");
inline const QString paperType = QStringLiteral("paperType");
inline const QString numberOfPictures = QStringLiteral("numberOfPictures");
inline const QString tagString = QStringLiteral("tagString");
inline const QString primaryColorName = QStringLiteral("primaryColorName");
inline const QString primaryColorValue = QStringLiteral("primaryColorValue");
inline const QString secondaryColorNames = QStringLiteral("secondaryColorNames");
inline const QString secondaryColorValues = QStringLiteral("secondaryColorValues");
inline const QString kit = QStringLiteral("kit");  // to-one, the owning Kit
}  // namespace Object

}  // namespace KVTessakitModel
