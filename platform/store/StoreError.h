#pragma once
// The one error value of the object store: what kind of failure it was and a message for people.
// Every operation of ObjectStore that can fail answers one; a default-made error means success.
//
// The kinds are what callers decide on. Only Damaged says the file itself is beyond use (SQLite calls
// it malformed, or not a database at all); Busy says another connection holds a lock and the file is
// fine. A caller that may replace a store file does so for Damaged and nothing else.
#include <QString>

struct StoreError {
    enum Kind {
        None,
        Damaged,       // SQLite reports the file damaged or not a database
        Busy,          // another connection holds a lock the operation needed
        NewerVersion,  // the file's schema version is later than the program knows
        ReadOnly,      // a write to a store opened read-only, or to a file that cannot be written
        NotOpen,       // the store has no open file
        CannotOpen,    // the file or its folder cannot be opened or created
        Schema,        // the file lacks a table or column of the schema, or a migration failed
        Invalid,       // a wrong request: unknown entity or key, a value of the wrong kind, a transient record
        Constraint,    // the file refused a change (a relationship to a record that is gone)
        Other,
    };

    Kind kind = None;
    QString message;

    bool ok() const { return kind == None; }
    static StoreError make(Kind kind, const QString &message) { return StoreError{kind, message}; }
    // "message" with "context: " before it; an error without context keeps its message.
    StoreError within(const QString &context) const;
    // The kind's name ("Damaged", "Busy", …), for messages and test output.
    static QString kindName(Kind kind);
};
