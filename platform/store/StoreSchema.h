#pragma once
// The schema of an object store: its entities as the program knows them now, and the numbered
// migrations that bring a store file from any earlier version to this one.
//
// - The schema's version is the number of its last migration; the file keeps its own in
//   PRAGMA user_version (0 for a new, empty file). Migrations are numbered 1, 2, … without gaps;
//   migration n brings a file from version n − 1 to n. At open the store runs every migration above
//   the file's version, in order, inside one transaction, and sets the file's version: all of them
//   happen or none.
// - Each migration describes its own step (StoreMigration): creating an entity as it stood then,
//   adding an attribute, or a statement written in the program. It does not read the current
//   entities, so an old step still means what it meant when it was written.
// - After the migrations, the file must have every table and column the current entities describe;
//   otherwise the store does not open (StoreError::Schema).
//
// A schema is built once, validated (validate()), and shared by the stores that use it and by their
// records.
#include "StoreEntity.h"
#include "StoreError.h"

#include <QList>
#include <QString>
#include <functional>

class StoreMigration;

class StoreSchema
{
public:
    using Step = std::function<StoreError(StoreMigration &)>;

    explicit StoreSchema(const QString &name = QString()) : m_name(name) {}

    StoreSchema &entity(const StoreEntity &entity);
    // The migration to version `version` (the next number after the last one added).
    StoreSchema &migration(int version, Step step);

    const QString &name() const { return m_name; }
    int version() const { return int(m_migrations.size()); }
    const QList<StoreEntity> &entities() const { return m_entities; }
    // The entity's index in entities(), or -1.
    int entityIndex(const QString &name) const;
    const StoreEntity *entityNamed(const QString &name) const;
    const Step &migrationTo(int version) const { return m_migrations[version - 1].step; }

    // Where an inverse leads: the entity whose to-one relationship it mirrors, and that relationship.
    struct Inverse {
        int entity = -1;
        int relationship = -1;
        StoreEntity::InverseKind kind = StoreEntity::InverseKind::ToMany;
        bool isValid() const { return entity >= 0; }
    };
    Inverse inverse(int entity, const QString &name) const;

    // The first problem found, or an empty text: names that are not identifiers or repeat (within an
    // entity, attributes, relationships and inverses share one space), relationships to unknown
    // entities, inverses that clash, migrations out of order.
    QString validate() const;

private:
    struct Migration {
        int version;
        Step step;
    };
    QString m_name;
    QList<StoreEntity> m_entities;
    QList<Migration> m_migrations;
    bool m_migrationsInOrder = true;
};
