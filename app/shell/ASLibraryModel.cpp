/*
 * Builds the one schema that the library stores are opened with. Four small functions each
 * describe a kind of record, and schema() joins them with the migration step that creates them.
 * Each toOne() call also names the inverse on the other record, so setting an object's category is
 * enough to list it there.
 */
#include "ASLibraryModel.h"

#include "StoreMigration.h"

namespace ASLibraryModel {

namespace {
// Version 1 of each entity. Later versions add migrations; these stay as they were written.
StoreEntity collectionEntity()
{
    return StoreEntity(CollectionEntity).text(Collection::name);
}

StoreEntity categoryEntity()
{
    return StoreEntity(CategoryEntity).text(Category::name).toOne(Category::collection, CollectionEntity, Collection::categories);
}

StoreEntity objectEntity()
{
    return StoreEntity(ObjectEntity)
        .integer(Object::index, StoreEntity::Indexed)
        .integer(Object::type)
        .bytes(Object::thumbnail)
        .text(Object::name)
        .text(Object::filePath)
        .toOne(Object::category, CategoryEntity, Category::objects);
}

StoreEntity objectDataEntity()
{
    // InverseKind::ToOne makes Object.objectData a single record instead of a list, which is how
    // it is read back with related().
    return StoreEntity(ObjectDataEntity)
        .bytes(ObjectData::graphicData)
        .bytes(ObjectData::imageData)
        .toOne(ObjectData::object, ObjectEntity, Object::objectData, StoreEntity::InverseKind::ToOne);
}
}  // namespace

std::shared_ptr<const StoreSchema> schema()
{
    // Built by the first call and shared as const from then on.
    static const std::shared_ptr<const StoreSchema> model = [] {
        auto made = std::make_shared<StoreSchema>(QStringLiteral("ASElementsModel"));
        made->entity(collectionEntity()).entity(categoryEntity()).entity(objectEntity()).entity(objectDataEntity());
        // The first entity that cannot be created ends the step with its error.
        made->migration(1, [](StoreMigration &step) {
            for (const StoreEntity &entity : {collectionEntity(), categoryEntity(), objectEntity(), objectDataEntity()})
                if (StoreError error = step.createEntity(entity); !error.ok())
                    return error;
            return StoreError();
        });
        return made;
    }();
    return model;
}

}  // namespace ASLibraryModel
