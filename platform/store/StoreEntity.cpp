/*
 * Builds the description of one table and looks things up in it. The builders append in call order
 * and return the entity, so calls chain; a position in these lists is also the index of a record's
 * value or link. Names are not checked on the way in.
 */
#include "StoreEntity.h"

StoreEntity &StoreEntity::attribute(const QString &name, Type type, int flags)
{
    m_attributes.append(Attribute{name, type, flags});
    return *this;
}

StoreEntity &StoreEntity::toOne(const QString &name, const QString &target, const QString &inverse,
                                InverseKind inverseKind)
{
    m_relationships.append(Relationship{name, target, inverse, inverseKind});
    return *this;
}

int StoreEntity::attributeIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_attributes.size(); ++i)
        if (m_attributes[i].name == name)
            return int(i);
    return -1;
}

int StoreEntity::relationshipIndex(const QString &name) const
{
    for (qsizetype i = 0; i < m_relationships.size(); ++i)
        if (m_relationships[i].name == name)
            return int(i);
    return -1;
}

bool StoreEntity::isValidName(const QString &name)
{
    // A name ending like a shadow column could collide with the one foldedColumn() makes.
    if (name.isEmpty() || name.size() > 64 || name == QLatin1String("id") || name.endsWith(QLatin1String("__folded")))
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // Digits and underscores may only follow the first character: Kit_2 passes, 2Kit and _Kit
        // do not.
        if (!(letter || (i > 0 && (digit || c == '_'))))
            return false;
    }
    return true;
}
