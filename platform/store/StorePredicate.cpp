/*
 * Builds the nodes of a condition tree. Each factory starts from a default predicate and fills in
 * the kind and the fields that kind needs; the rest keep their defaults. Branches hold their terms
 * by value, so a combined predicate is complete in itself.
 */
#include "StorePredicate.h"

StorePredicate StorePredicate::equals(const QString &keyPath, const QVariant &value)
{
    StorePredicate p;
    p.m_kind = Kind::Equals;
    p.m_keyPath = keyPath;
    p.m_value = value;
    return p;
}

StorePredicate StorePredicate::contains(const QString &keyPath, const QString &text)
{
    StorePredicate p;
    p.m_kind = Kind::Contains;
    p.m_keyPath = keyPath;
    // A null text is replaced by a non-null string, so the stored value of a text search is never
    // a null one.
    p.m_value = text.isNull() ? QString(QLatin1String("")) : text;
    return p;
}

StorePredicate StorePredicate::containsIgnoringCase(const QString &keyPath, const QString &text)
{
    // Goes through contains() to share its handling of a null text; just the kind differs.
    StorePredicate p = contains(keyPath, text);
    p.m_kind = Kind::ContainsIgnoringCase;
    return p;
}

StorePredicate StorePredicate::isRecord(const QString &keyPath, const std::shared_ptr<StoreRecord> &record)
{
    StorePredicate p;
    p.m_kind = Kind::IsRecord;
    p.m_keyPath = keyPath;
    p.m_record = record;
    return p;
}

StorePredicate StorePredicate::conjunction(const QList<StorePredicate> &terms)
{
    StorePredicate p;
    p.m_kind = Kind::And;
    p.m_terms = terms;
    return p;
}

StorePredicate StorePredicate::disjunction(const QList<StorePredicate> &terms)
{
    StorePredicate p;
    p.m_kind = Kind::Or;
    p.m_terms = terms;
    return p;
}

StorePredicate operator&&(const StorePredicate &a, const StorePredicate &b)
{
    // Each operator adds a level: a && b && c becomes And(And(a, b), c), not one branch with three
    // terms.
    return StorePredicate::conjunction({a, b});
}

StorePredicate operator||(const StorePredicate &a, const StorePredicate &b)
{
    return StorePredicate::disjunction({a, b});
}
