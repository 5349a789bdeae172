#pragma once
// One key of a fetch's order. Text ignoring case compares the case-folded texts (Unicode folding, so
// "émile" and "Émile" tie, unlike SQLite's NOCASE, which folds ASCII only); integer compares the
// values as integers (a text value by its leading number). A missing value sorts before every other.
// Records that tie on every key keep the store's order: saved records by their key, then pending
// inserts in the order they were made.
#include <QString>

struct StoreSortDescriptor {
    enum class Comparison { TextIgnoringCase, Integer };

    QString keyPath;
    bool ascending = true;
    Comparison comparison = Comparison::TextIgnoringCase;

    static StoreSortDescriptor textIgnoringCase(const QString &keyPath, bool ascending = true)
    {
        return {keyPath, ascending, Comparison::TextIgnoringCase};
    }
    static StoreSortDescriptor integer(const QString &keyPath, bool ascending = true)
    {
        return {keyPath, ascending, Comparison::Integer};
    }
};
