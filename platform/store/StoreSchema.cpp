/*
 * Collects entities and migrations through chained calls, then answers lookups by searching the
 * entities in the order they were added. The building calls report no mistakes; validate() finds
 * them afterwards, so it belongs between building a schema and using it. Inverses are not stored
 * on the entity they are read from: inverse() finds them by searching the relationships that point
 * at it.
 */
#include "StoreSchema.h"

#include <QSet>

StoreSchema &StoreSchema::entity(const StoreEntity &entity)
{
    m_entities.append(entity);
    return *this;
}

StoreSchema &StoreSchema::migration(int version, Step step)
{
    // With two migrations added the next must be 3; a 4, a repeated 2 or an empty step clears the
    // flag, and nothing sets it again. The step has to be tested before it is moved into the list.
    if (version != int(m_migrations.size()) + 1 || !step)
        m_migrationsInOrder = false;
    m_migrations.append(Migration{version, std::move(step)});
    return *this;
}

int StoreSchema::entityIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_entities.size(); ++i)
        if (m_entities[i].name() == name)
            return int(i);
    return -1;
}

const StoreEntity *StoreSchema::entityNamed(const QString &name) const
{
    const int index = entityIndex(name);
    // The pointer leads into m_entities, so it must not be kept across a later call of entity().
    return index < 0 ? nullptr : &m_entities[index];
}

// Finds the relationship, in any entity including this one, that targets this entity and gives its
// inverse the asked name. The first match wins; validate() rejects a schema where two would match.
// When nothing matches, the result has entity -1 and isValid() is false.
StoreSchema::Inverse StoreSchema::inverse(int entity, const QString &name) const
{
    if (entity < 0 || entity >= m_entities.size() || name.isEmpty())
        return {};
    const QString &target = m_entities[entity].name();
    for (qsizetype e = 0; e < m_entities.size(); ++e) {
        const QList<StoreEntity::Relationship> &relationships = m_entities[e].relationships();
        for (qsizetype r = 0; r < relationships.size(); ++r)
            if (relationships[r].target == target && relationships[r].inverse == name)
                return Inverse{int(e), int(r), relationships[r].inverseKind};
    }
    return {};
}

QString StoreSchema::validate() const
{
    if (!m_migrationsInOrder)
        return QStringLiteral("the migrations of %1 are not numbered 1, 2, … in order").arg(m_name);
    if (m_entities.isEmpty())
        return QStringLiteral("%1 has no entities").arg(m_name);
    // All entity names are gathered before any relationship is checked, so a relationship may
    // point at an entity added later or at its own.
    QSet<QString> entityNames;
    for (const StoreEntity &entity : m_entities) {
        if (!StoreEntity::isValidName(entity.name()))
            return QStringLiteral("\"%1\" cannot name an entity").arg(entity.name());
        if (entityNames.contains(entity.name()))
            return QStringLiteral("two entities are named %1").arg(entity.name());
        entityNames.insert(entity.name());
    }
    // Per entity, one space of names: attributes, relationships and the inverses others give it.
    QList<QSet<QString>> names(m_entities.size());
    for (qsizetype e = 0; e < m_entities.size(); ++e) {
        const StoreEntity &entity = m_entities[e];
        for (const StoreEntity::Attribute &attribute : entity.attributes()) {
            if (!StoreEntity::isValidName(attribute.name))
                return QStringLiteral("\"%1\" cannot name an attribute of %2").arg(attribute.name, entity.name());
            if (attribute.folded() && attribute.type != StoreEntity::Type::Text)
                return QStringLiteral("%1.%2 is folded but holds no text").arg(entity.name(), attribute.name);
            if (names[e].contains(attribute.name))
                return QStringLiteral("%1 has two keys named %2").arg(entity.name(), attribute.name);
            names[e].insert(attribute.name);
        }
        for (const StoreEntity::Relationship &relationship : entity.relationships()) {
            if (!StoreEntity::isValidName(relationship.name))
                return QStringLiteral("\"%1\" cannot name a relationship of %2").arg(relationship.name, entity.name());
            if (!entityNames.contains(relationship.target))
                return QStringLiteral("%1.%2 points at the unknown entity %3")
                    .arg(entity.name(), relationship.name, relationship.target);
            if (names[e].contains(relationship.name))
                return QStringLiteral("%1 has two keys named %2").arg(entity.name(), relationship.name);
            names[e].insert(relationship.name);
        }
    }
    // Inverses need a second pass: each adds a name to its target, whose own attributes and
    // relationships must all be known by then. In a single pass, a clash with an entity further
    // down the list would be reported against the wrong key.
    for (const StoreEntity &entity : m_entities) {
        for (const StoreEntity::Relationship &relationship : entity.relationships()) {
            if (relationship.inverse.isEmpty())
                continue;
            if (!StoreEntity::isValidName(relationship.inverse))
                return QStringLiteral("\"%1\" cannot name an inverse").arg(relationship.inverse);
            // Cannot be -1, since the first pass has already returned for a relationship to an
            // unknown entity.
            const int target = entityIndex(relationship.target);
            if (names[target].contains(relationship.inverse))
                return QStringLiteral("%1 has two keys named %2").arg(relationship.target, relationship.inverse);
            // Recording the inverse makes a second one of the same name on the same target clash
            // as well.
            names[target].insert(relationship.inverse);
        }
    }
    return QString();
}
