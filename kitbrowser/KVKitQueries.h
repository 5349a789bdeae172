#pragma once
// The kit browser's queries of the library store. Every value (search words, names, identifiers, file
// names) is a bound argument of a StorePredicate, never text of a query, so "%", "_", quotes and
// backslashes mean themselves. Operators:
//   matches                  exact equality (binary: case and diacritics count)
//   contains                 a literal, case-sensitive substring
//   contains ignoring case   a substring of the folded texts (SearchFolding.h: "résumé" ~ "Resume")
//
// Terms used by several queries:
//   last import   kit.filename (or filename for kits) matches one of the names of the preference
//                 "LastImportString" (joined by "|||"); left out when the preference is absent
//   graphics colour c   primaryColorName matches c, or (unless primary only) secondaryColorNames
//                 contains c
//   kits colour c       primaryColorString contains c, or (unless primary only) secondaryColorString
//                 contains c
//   image type t  "ALL TYPES" (localised) is no term; "   x" (three blanks) is type matches the
//                 localised "Embellishment" and subtype matches x; anything else type matches t
// Fetch errors give empty lists and are not reported. Main thread only.
#include "KVTessakitLibraryStore.h"
#include "StorePredicate.h"
#include "StoreRecordList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class KVKitQueries
{
public:
    explicit KVKitQueries(KVTessakitLibraryStore &library) : m_library(library) {}

    // Everything the graphics query filters by; empty texts and lists, a null kit and false flags
    // add no term.
    struct GraphicsFilter {
        bool lastImport = false;
        QString author;
        QString kitType;
        RecordPtr kit;
        QString imageType;
        QString primaryColor;
        bool matchPrimaryColor = false;
        QString orientation;
        QString paperStyle;
        QString numberOfPictures;
        QStringList words;
        QStringList secondaryColors;
    };
    // The graphics, sorted by type, subtype and name ignoring case; made into records when read.
    StoreRecordList objectsMatching(const GraphicsFilter &filter);
    StorePredicate graphicsPredicate(const GraphicsFilter &filter) const;

    // The image types of the graphics found (Algorithms of the image-type list): the distinct types
    // sorted, each embellishment subtype as "   subtype" after the localised "Embellishment".
    QStringList typesInKit(const RecordPtr &kit, const QString &author, const QString &kitType, const QString &color,
                           bool primaryColorOnly, bool lastImport);
    // The distinct kit types of every kit, sorted.
    QStringList typesOfKits();
    // One kit per author (the first by author, ignoring case), kept when the author contains every
    // word ignoring case.
    QList<RecordPtr> allAuthorsFilteredByWords(const QStringList &words);
    QList<RecordPtr> allAuthors() { return allAuthorsFilteredByWords({}); }
    // The kits of the author (matches), or else of the colour (the kits colour term); sorted by name.
    QList<RecordPtr> allKitsForAuthor(const QString &author, const QString &color, bool primaryColorOnly);

    // The kits search of the kits modes 1, 5, 9, 13, 16 (without the All Kits item and without the
    // list filters of those modes, which the caller applies): words, the mode's own term and the size.
    QList<RecordPtr> searchKits(int mode, const QStringList &words, const QString &author, const QString &color,
                                bool matchPrimaryColor, int kitSizeSelection);

    // Filters of fetched kit lists.
    static QList<RecordPtr> filterKitsByKitType(const QList<RecordPtr> &kits, const QString &kitType);
    static QList<RecordPtr> filterKitsByType(const QList<RecordPtr> &kits, const QString &type, const QString &subtype);
    // The list filtered by an image-type entry as the lists hold them ("ALL TYPES", "   subtype", a type).
    static QList<RecordPtr> filterKitsByImageTypeEntry(const QList<RecordPtr> &kits, const QString &entry);
    // The kits of the last import, in the order of its names.
    static QList<RecordPtr> lastImportKitsFromArray(const QList<RecordPtr> &kits);

    // Terms and texts.
    static QStringList lastImportNames();  // empty when the preference is absent
    static std::optional<StorePredicate> lastImportTerm(const QString &filenameKeyPath);
    static StorePredicate graphicsColorTerm(const QString &color, bool primaryOnly);
    static StorePredicate kitsColorTerm(const QString &color, bool primaryOnly);
    static std::optional<StorePredicate> imageTypeTerm(const QString &entry);
    // An image-type entry split into type and subtype ("   Flower" → Embellishment, Flower).
    static std::pair<QString, QString> splitImageTypeEntry(const QString &entry);
    static bool isSubtypeEntry(const QString &entry) { return entry.startsWith(QLatin1String("   ")); }
    // The kit-size texts of selections 1 to 4; empty for others.
    static QString kitSizeText(int selection);
    // The comparison every text list is sorted by: case-insensitive (folded), ties by code unit.
    static bool stringLessThan(const QString &a, const QString &b);
    static void sortStrings(QStringList &texts);

private:
    QList<RecordPtr> fetchKits(const StorePredicate &predicate);

    KVTessakitLibraryStore &m_library;
};
