/*
 * Describes the library's two record types to the object store and supplies the migration step
 * that creates them. The same two functions feed both the declared schema and the version 1 step,
 * so the two agree.
 */
#include "KVTessakitModel.h"

#include "StoreMigration.h"

namespace KVTessakitModel {

namespace {

// The entities as version 1 made them. A later version adds its own step and leaves these alone.
StoreEntity kitEntityV1()
{
    using E = StoreEntity;
    return E(KitEntity)
        .text(Kit::UID, E::Indexed)
        .text(Kit::name, E::Folded)
        .text(Kit::filename, E::Indexed)
        .text(Kit::author, E::Folded | E::Indexed)
        .text(Kit::kitType, E::Indexed)
        .text(Kit::kitSize)
        .text(Kit::kitDescription, E::Folded)
        .text(Kit::tagString, E::Folded)
        .text(Kit::typeString)
        .text(Kit::subtypeString)
        .text(Kit::primaryColorString)
        .text(Kit::secondaryColorString);
}

StoreEntity objectEntityV1()
{
    using E = StoreEntity;
    // The Kit's to-many side, Kit::objects, is declared only here, as the inverse of this
    // relation; kitEntityV1 does not list it.
    return E(ObjectEntity)
        .text(Object::UID, E::Indexed)
        .text(Object::filename)
        .text(Object::name, E::Folded)
        .text(Object::type, E::Indexed)
        .text(Object::subtype)
        .text(Object::orientation)
        .text(Object::paperType)
        .text(Object::numberOfPictures)
        .text(Object::tagString, E::Folded)
        .text(Object::primaryColorName, E::Indexed)
        .text(Object::primaryColorValue)
        .text(Object::secondaryColorNames)
        .text(Object::secondaryColorValues)
        .toOne(Object::kit, KitEntity, Kit::objects);
}

}  // namespace

std::shared_ptr<const StoreSchema> schema()
{
    // A function-local static: the schema is built at the first call, and later callers share the
    // same constant object.
    static const std::shared_ptr<const StoreSchema> model = [] {
        auto s = std::make_shared<StoreSchema>(QStringLiteral("KVTessakitModel"));
        s->entity(kitEntityV1()).entity(objectEntityV1());
        s->migration(1, [](StoreMigration &m) {
            StoreError e = m.createEntity(kitEntityV1());
            // The first error ends the step: when Kit cannot be created, Object is not attempted
            // and Kit's error is returned.
            return e.ok() ? m.createEntity(objectEntityV1()) : e;
        });
        return s;
    }();
    return model;
}

}  // namespace KVTessakitModel
