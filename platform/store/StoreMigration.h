#pragma once
// What one migration step of a StoreSchema may do to the store file, inside the transaction that
// runs every pending step. Each call answers an error; a step answers the first one it meets, and
// then nothing of the whole upgrade stays in the file.
//
// Statements given to execute() are the program's own text; values always go in as bound parameters.
// Entity and attribute descriptions given here are checked like a schema's names before they are
// written into a statement.
#include "StoreEntity.h"
#include "StoreError.h"

#include <QString>
#include <QVariantList>

class ObjectStorePrivate;

class StoreMigration
{
public:
    // The version the file had before this step, and the one this step brings it to.
    int fromVersion() const { return m_to - 1; }
    int toVersion() const { return m_to; }

    // Creates the entity's table as described (its attributes, folded shadow columns, to-one
    // foreign keys with ON DELETE CASCADE) and its indexes.
    StoreError createEntity(const StoreEntity &entity);
    // Adds an attribute to an existing table, with its (empty) shadow column when it is folded and its
    // index when it is indexed. Existing records have no value for it.
    StoreError addAttribute(const QString &entity, const StoreEntity::Attribute &attribute);
    // Folds a text attribute's values into its shadow column, adding the column when it is missing:
    // after a step has changed values with execute(), or to make an attribute folded.
    StoreError foldAttribute(const QString &entity, const QString &attribute);
    // Runs one statement of the program's own, with values bound in order.
    StoreError execute(const QString &statement, const QVariantList &values = {});

private:
    friend class ObjectStorePrivate;
    StoreMigration(ObjectStorePrivate *store, int to) : m_store(store), m_to(to) {}

    ObjectStorePrivate *m_store;
    int m_to;
};
