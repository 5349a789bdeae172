#pragma once
// The description of one entity of an object store: its name, its attributes and its to-one
// relationships. Each entity is one table of the store file, named like the entity, with an integer
// key "id" that the store assigns, one column per attribute, and one foreign-key column per to-one
// relationship, named like the relationship.
//
// - Attribute kinds: Text (QString; a null text is stored as NULL), Integer (qint64), Real (double),
//   Bytes (QByteArray).
// - Indexed attributes get an index. Folded text attributes get a shadow column, kept by the store,
//   that holds the text folded for searching (SearchFolding.h); only they can be searched ignoring
//   case and diacritics.
// - A to-one relationship points at one record of its target entity, or at none. It is a foreign key
//   with ON DELETE CASCADE: the record is deleted with its target. Its inverse, named here, belongs to
//   the target entity: a to-many inverse lists every record whose relationship points at the target,
//   a to-one inverse the first of them. Inverses are answered by queries, never stored.
//
// Names are identifiers ([A-Za-z][A-Za-z0-9_]*, at most 64 characters, not "id" and not ending in
// "__folded") and unique within the entity; StoreSchema::validate checks them, so the store can write
// them into SQL text, quoted, and nothing from outside ever becomes part of a statement.
#include <QList>
#include <QString>

class StoreEntity
{
public:
    enum class Type { Text, Integer, Real, Bytes };
    enum Flag { NoFlags = 0, Indexed = 1, Folded = 2 };

    struct Attribute {
        QString name;
        Type type = Type::Text;
        int flags = NoFlags;
        bool indexed() const { return flags & Indexed; }
        bool folded() const { return flags & Folded; }
        QString foldedColumn() const { return name + QStringLiteral("__folded"); }
    };

    enum class InverseKind { ToMany, ToOne };
    struct Relationship {
        QString name;
        QString target;       // the entity pointed at
        QString inverse;      // the inverse's name on the target; may be empty
        InverseKind inverseKind = InverseKind::ToMany;
    };

    explicit StoreEntity(const QString &name = QString()) : m_name(name) {}

    // Builders: StoreEntity("Kit").text("name", StoreEntity::Folded).integer("index") …
    StoreEntity &text(const QString &name, int flags = NoFlags) { return attribute(name, Type::Text, flags); }
    StoreEntity &integer(const QString &name, int flags = NoFlags) { return attribute(name, Type::Integer, flags); }
    StoreEntity &real(const QString &name, int flags = NoFlags) { return attribute(name, Type::Real, flags); }
    StoreEntity &bytes(const QString &name, int flags = NoFlags) { return attribute(name, Type::Bytes, flags); }
    StoreEntity &attribute(const QString &name, Type type, int flags = NoFlags);
    StoreEntity &toOne(const QString &name, const QString &target, const QString &inverse = QString(),
                       InverseKind inverseKind = InverseKind::ToMany);

    const QString &name() const { return m_name; }
    const QList<Attribute> &attributes() const { return m_attributes; }
    const QList<Relationship> &relationships() const { return m_relationships; }
    // -1 when there is none of that name.
    int attributeIndex(const QString &name) const;
    int relationshipIndex(const QString &name) const;

    // An identifier the store may quote into SQL (see above).
    static bool isValidName(const QString &name);

private:
    QString m_name;
    QList<Attribute> m_attributes;
    QList<Relationship> m_relationships;
};
