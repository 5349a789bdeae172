#pragma once
// The condition of a fetch: a small tree whose leaves compare one key path with one value. Values are
// always bound to the statement as parameters, never written into its text, so a value can hold any
// character ("%", "_", quotes, backslashes) and means only itself.
//
// Leaves, over a key path ("name", or through to-one relationships "kit.author"):
//   equals(k, v)                 the value is exactly v: binary comparison, no wildcards, no case
//                                folding; a null v matches a missing value (NULL) and nothing else.
//                                v is converted to the attribute's kind; one that does not convert
//                                makes the fetch fail with StoreError::Invalid.
//   contains(k, t)               the text holds t as a literal, case-sensitive substring.
//   containsIgnoringCase(k, t)   the folded text holds the folded t (SearchFolding.h); only for folded
//                                attributes.
//   isRecord(k, r)               the to-one relationship at k points at record r (null r: at none).
// A missing value (NULL) contains nothing. An empty t is contained in every text that is not missing.
// Branches: conjunction (AND; none means every record) and disjunction (OR; none means no record).
// all() matches every record.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class StoreRecord;

class StorePredicate
{
public:
    enum class Kind { All, Equals, Contains, ContainsIgnoringCase, IsRecord, And, Or };

    StorePredicate() = default;  // all()
    static StorePredicate all() { return StorePredicate(); }
    static StorePredicate equals(const QString &keyPath, const QVariant &value);
    static StorePredicate contains(const QString &keyPath, const QString &text);
    static StorePredicate containsIgnoringCase(const QString &keyPath, const QString &text);
    static StorePredicate isRecord(const QString &keyPath, const std::shared_ptr<StoreRecord> &record);
    static StorePredicate conjunction(const QList<StorePredicate> &terms);
    static StorePredicate disjunction(const QList<StorePredicate> &terms);

    Kind kind() const { return m_kind; }
    const QString &keyPath() const { return m_keyPath; }
    const QVariant &value() const { return m_value; }
    const std::shared_ptr<StoreRecord> &record() const { return m_record; }
    const QList<StorePredicate> &terms() const { return m_terms; }

private:
    Kind m_kind = Kind::All;
    QString m_keyPath;
    QVariant m_value;
    std::shared_ptr<StoreRecord> m_record;
    QList<StorePredicate> m_terms;
};

// a && b, a || b: shorthand for the two branches.
StorePredicate operator&&(const StorePredicate &a, const StorePredicate &b);
StorePredicate operator||(const StorePredicate &a, const StorePredicate &b);
