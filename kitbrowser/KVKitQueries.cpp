/*
 * Turns the browser's choices (words, colours, types, author, last import) into predicates, runs
 * them on the library store and orders the results. The term functions each build one condition,
 * which graphicsPredicate, typesInKit and searchKits combine; nullopt means that the choice sets
 * no condition. Graphics reach the fields of their kit through key paths beginning with "kit.".
 * The filter functions at the end work on kits already fetched and do not ask the store. Where a
 * method here queries the store itself, a missing store or failed fetch gives an empty answer,
 * which a caller cannot tell from no match.
 */
#include "KVKitQueries.h"

#include "KVBrowserModes.h"
#include "KVTessakitModel.h"
#include "KVTessakitStrings.h"
#include "ObjectStore.h"
#include "SearchFolding.h"
#include "UserDefaults.h"

#include <QSet>

#include <algorithm>

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;
using P = StorePredicate;

namespace {

// Key and separator must equal what the importer writes; with another separator a whole batch
// would read as one file name.
const QString LastImportKey = QStringLiteral("LastImportString");
const QString LastImportSeparator = QStringLiteral("|||");

// Folds both texts the same way, for the author search that is done in memory and not by a store
// predicate.
bool containsFolded(const QString &text, const QString &word)
{
    return foldedForSearch(text).contains(foldedForSearch(word));
}

}  // namespace

// ---- terms ----

QStringList KVKitQueries::lastImportNames()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Tells a default that was never set from one stored as an empty text: the latter would split
    // into one empty name, not into an empty list.
    if (!defaults.objectForKey(LastImportKey).isValid())
        return {};
    // "A.tessakit|||B.tessakit" gives the two names "A.tessakit" and "B.tessakit", in the order
    // stored.
    return defaults.stringForKey(LastImportKey).split(LastImportSeparator);
}

// Builds a condition that is met by any one of the last batch's file names. The key path is a
// parameter because a graphic reaches the file name through its kit. Nullopt means that no import
// was recorded, and callers then leave the condition out.
std::optional<StorePredicate> KVKitQueries::lastImportTerm(const QString &filenameKeyPath)
{
    if (!UserDefaults::standardUserDefaults().objectForKey(LastImportKey).isValid())
        return std::nullopt;
    // The list is never empty here, since split answers at least one part.
    QList<StorePredicate> names;
    for (const QString &name : lastImportNames())
        names.append(P::equals(filenameKeyPath, name));
    return P::disjunction(names);
}

StorePredicate KVKitQueries::graphicsColorTerm(const QString &color, bool primaryOnly)
{
    const StorePredicate primary = P::equals(O::primaryColorName, color);
    // The conditional binds more loosely than ||, so this reads as primaryOnly ? primary :
    // (primary || secondary).
    return primaryOnly ? primary : primary || P::contains(O::secondaryColorNames, color);
}

StorePredicate KVKitQueries::kitsColorTerm(const QString &color, bool primaryOnly)
{
    // A kit is matched with contains on its primary colours too, where a single graphic needs
    // equality.
    const StorePredicate primary = P::contains(K::primaryColorString, color);
    return primaryOnly ? primary : primary || P::contains(K::secondaryColorString, color);
}

// An entry is either a type or, indented by three spaces, a subtype of embellishment; mid(3) takes
// off the indent that typesInKit puts on. "   Flower" gives the embellishment type with "Flower",
// and "Paper" gives "Paper" with an empty subtype.
std::pair<QString, QString> KVKitQueries::splitImageTypeEntry(const QString &entry)
{
    if (isSubtypeEntry(entry))
        return {KVTessakitStrings::embellishment(), entry.mid(3)};
    return {entry, QString()};
}

std::optional<StorePredicate> KVKitQueries::imageTypeTerm(const QString &entry)
{
    // Both entries stand for every type, so no condition is made.
    if (entry.isEmpty() || entry == KVTessakitStrings::allTypes())
        return std::nullopt;
    const auto [type, subtype] = splitImageTypeEntry(entry);
    if (isSubtypeEntry(entry))
        return P::equals(O::type, type) && P::equals(O::subtype, subtype);
    return P::equals(O::type, type);
}

// Maps the index of a size choice to the stored text. These texts are compared by equality, so
// they must match the stored ones to the letter; 0 and any number outside 1 to 4 give an empty
// text, which searchKits takes as any size.
QString KVKitQueries::kitSizeText(int selection)
{
    switch (selection) {
    case 1: return QStringLiteral("12x12 inches");
    case 2: return QStringLiteral("8.5x11 inches");
    case 3: return QStringLiteral("4x6 inches");
    case 4: return QStringLiteral("Other");
    default: return QString();
    }
}

bool KVKitQueries::stringLessThan(const QString &a, const QString &b)
{
    // Case counts only between texts that are otherwise equal: "apple" comes before "Rose", and
    // "Rose" before "rose". The second comparison gives such pairs a fixed order whatever order
    // they arrived in.
    const int folded = a.toCaseFolded().compare(b.toCaseFolded());
    return folded != 0 ? folded < 0 : a < b;
}

void KVKitQueries::sortStrings(QStringList &texts)
{
    std::stable_sort(texts.begin(), texts.end(), stringLessThan);
}

// ---- graphics ----

StorePredicate KVKitQueries::graphicsPredicate(const GraphicsFilter &f) const
{
    // Each field that is set adds one term, and a graphic must meet all of them; an empty field
    // adds none.
    QList<StorePredicate> terms;
    if (f.lastImport)
        if (std::optional<StorePredicate> term = lastImportTerm(QStringLiteral("kit.") + K::filename))
            terms.append(*term);
    if (!f.author.isEmpty())
        terms.append(P::equals(QStringLiteral("kit.") + K::author, f.author));
    if (!f.kitType.isEmpty())
        terms.append(P::equals(QStringLiteral("kit.") + K::kitType, f.kitType));
    // The kit is matched by its UID text, not by the identity of the record passed in.
    if (f.kit)
        terms.append(P::equals(QStringLiteral("kit.") + K::UID, f.kit->text(K::UID)));
    if (std::optional<StorePredicate> type = imageTypeTerm(f.imageType))
        terms.append(*type);
    if (!f.primaryColor.isEmpty())
        terms.append(graphicsColorTerm(f.primaryColor, f.matchPrimaryColor));
    if (!f.orientation.isEmpty())
        terms.append(P::equals(O::orientation, f.orientation));
    if (!f.paperStyle.isEmpty())
        terms.append(P::equals(O::paperType, f.paperStyle));
    if (!f.numberOfPictures.isEmpty())
        terms.append(P::equals(O::numberOfPictures, f.numberOfPictures));
    if (!f.words.isEmpty()) {
        QList<StorePredicate> words;
        // Each word may be found in the name or in the tags, independently of the others: for
        // "red" and "rose", a graphic named "Rose" and tagged "red" matches.
        for (const QString &word : f.words)
            words.append(P::containsIgnoringCase(O::name, word) || P::containsIgnoringCase(O::tagString, word));
        terms.append(P::conjunction(words));
    }
    if (!f.secondaryColors.isEmpty()) {
        QList<StorePredicate> colors;
        // With matchPrimaryColor on, primaryColor alone decides the primary colour, so the further
        // colours are sought among the secondary ones only. Otherwise each may be the primary or a
        // secondary colour.
        for (const QString &color : f.secondaryColors)
            colors.append(f.matchPrimaryColor ? P::contains(O::secondaryColorNames, color) : graphicsColorTerm(color, false));
        terms.append(P::conjunction(colors));
    }
    return P::conjunction(terms);
}

StoreRecordList KVKitQueries::objectsMatching(const GraphicsFilter &filter)
{
    ObjectStore *store = m_library.store();
    if (!store)
        return StoreRecordList();
    // Sorted by type, then subtype, then name, so that graphics of one type lie next to each
    // other.
    StoreRecordList list = store->fetchList({KVTessakitModel::ObjectEntity, graphicsPredicate(filter),
                                             {StoreSortDescriptor::textIgnoringCase(O::type),
                                              StoreSortDescriptor::textIgnoringCase(O::subtype),
                                              StoreSortDescriptor::textIgnoringCase(O::name)}});
    return list.error().ok() ? list : StoreRecordList();
}

// Lists the image types found under the current choice, with the subtypes of embellishment
// indented below it. Without a kit just one condition counts, the first that is set of last
// import, author, kit type and colour.
QStringList KVKitQueries::typesInKit(const RecordPtr &kit, const QString &author, const QString &kitType,
                                     const QString &color, bool primaryColorOnly, bool lastImport)
{
    ObjectStore *store = m_library.store();
    if (!store)
        return {};
    const QString kitPath = QStringLiteral("kit.");
    StorePredicate predicate;
    if (!kit) {
        if (lastImport) {
            // When no import was recorded the predicate stays as constructed; author, kit type and
            // colour are not tried in its place.
            if (std::optional<StorePredicate> term = lastImportTerm(kitPath + K::filename))
                predicate = *term;
        } else if (!author.isEmpty()) {
            predicate = P::equals(kitPath + K::author, author);
        } else if (!kitType.isEmpty()) {
            predicate = P::equals(kitPath + K::kitType, kitType);
        } else if (!color.isEmpty()) {
            predicate = graphicsColorTerm(color, primaryColorOnly);
        }
    } else {
        // With a kit given, the UID does the narrowing and lastImport is not looked at. A set
        // author adds no condition but keeps kitType and colour from being applied; after it,
        // kitType goes before colour.
        const StorePredicate identifier = P::equals(kitPath + K::UID, kit->text(K::UID));
        if (!author.isEmpty())
            predicate = identifier;
        else if (!kitType.isEmpty())
            predicate = identifier && P::equals(kitPath + K::kitType, kitType);
        else if (color.isEmpty())
            predicate = identifier;
        else
            predicate = identifier && graphicsColorTerm(color, primaryColorOnly);
    }
    // Distinct pairs are fetched, so a type with three subtypes comes back as three rows, which
    // the loop below folds into one entry.
    const StoreValuesResult values = store->fetchDistinctValues({KVTessakitModel::ObjectEntity, predicate}, {O::type, O::subtype});
    if (!values.error.ok())
        return {};
    const QString embellishment = KVTessakitStrings::embellishment();
    QStringList types, subtypes;
    for (const QVariantList &row : values.rows) {
        const QString type = row.value(0).toString();
        const QString subtype = row.value(1).toString();
        if (!types.contains(type))
            types.append(type);
        // Only subtypes of embellishment are kept, because an indented entry does not name its
        // parent: splitImageTypeEntry assigns each one to embellishment.
        if (type == embellishment && !subtype.isEmpty() && !subtypes.contains(subtype))
            subtypes.append(subtype);
    }
    sortStrings(types);
    sortStrings(subtypes);
    // Looked up after sorting and before the indented entries go in, since their leading spaces
    // would sort them away from their type. If embellishment is at 1, its sorted subtypes are
    // inserted at 2, 3 and so on.
    const qsizetype at = types.indexOf(embellishment);
    if (at >= 0)
        for (qsizetype i = 0; i < subtypes.size(); ++i)
            types.insert(at + 1 + i, QStringLiteral("   ") + subtypes[i]);
    return types;
}

// ---- kits ----

QList<RecordPtr> KVKitQueries::fetchKits(const StorePredicate &predicate)
{
    ObjectStore *store = m_library.store();
    if (!store)
        return {};
    const StoreFetchResult result =
        store->fetch({KVTessakitModel::KitEntity, predicate, {StoreSortDescriptor::textIgnoringCase(K::name)}});
    return result.error.ok() ? result.records : QList<RecordPtr>();
}

QStringList KVKitQueries::typesOfKits()
{
    QStringList types;
    for (const RecordPtr &kit : m_library.allKits()) {
        const QString type = kit->text(K::kitType);
        if (!types.contains(type))
            types.append(type);
    }
    sortStrings(types);
    return types;
}

// Answers one kit for each author, to stand for that author. The kits arrive sorted by author, so
// the answer is in that order, and the first kit met is the one kept.
QList<RecordPtr> KVKitQueries::allAuthorsFilteredByWords(const QStringList &words)
{
    QList<RecordPtr> kept;
    QSet<QString> authors;
    for (const RecordPtr &kit : m_library.allKitsSortedBy(K::author)) {
        const QString author = kit->text(K::author);
        if (authors.contains(author))
            continue;
        // Every word has to occur in the author's name; without words this stays true and each
        // author is kept.
        bool all = true;
        for (const QString &word : words)
            all = all && containsFolded(author, word);
        if (!all)
            continue;
        authors.insert(author);
        kept.append(kit);
    }
    return kept;
}

QList<RecordPtr> KVKitQueries::allKitsForAuthor(const QString &author, const QString &color, bool primaryColorOnly)
{
    // The author takes precedence; the colour is used only when no author is given.
    if (!author.isEmpty())
        return fetchKits(P::equals(K::author, author));
    return fetchKits(kitsColorTerm(color, primaryColorOnly));
}

// Finds kits by words and size, limited in mode 5 to one author and in mode 16 to one colour.
// Every word must be found, but each may be found in a different field of the kit.
QList<RecordPtr> KVKitQueries::searchKits(int mode, const QStringList &words, const QString &author, const QString &color,
                                          bool matchPrimaryColor, int kitSizeSelection)
{
    QList<StorePredicate> terms;
    // withAuthor is false in mode 5: the author is already fixed there, so a word from the
    // author's name would match every kit of that author.
    auto anyText = [](const QString &word, bool withAuthor) {
        QList<StorePredicate> texts{P::containsIgnoringCase(K::name, word)};
        if (withAuthor)
            texts.append(P::containsIgnoringCase(K::author, word));
        texts.append(P::containsIgnoringCase(K::tagString, word));
        texts.append(P::containsIgnoringCase(K::kitDescription, word));
        return P::disjunction(texts);
    };
    if (!words.isEmpty()) {
        QList<StorePredicate> perWord;
        for (const QString &word : words) {
            // The author or colour condition is repeated for each word, which changes nothing once
            // the words are joined by "and". Unlike in the branches without words, it is added
            // even when author or colour is empty.
            if (mode == 5)
                perWord.append(P::equals(K::author, author) && anyText(word, false));
            else if (mode == 16)
                perWord.append(kitsColorTerm(color, matchPrimaryColor) && anyText(word, true));
            else
                perWord.append(anyText(word, true));
        }
        terms.append(P::conjunction(perWord));
    } else if (mode == 5 && !author.isEmpty()) {
        terms.append(P::equals(K::author, author));
    } else if (mode == 16 && !color.isEmpty()) {
        terms.append(kitsColorTerm(color, matchPrimaryColor));
    }
    // The size narrows the result in every mode, with or without words.
    if (const QString size = kitSizeText(kitSizeSelection); !size.isEmpty())
        terms.append(P::equals(K::kitSize, size));
    return fetchKits(P::conjunction(terms));
}

QList<RecordPtr> KVKitQueries::filterKitsByKitType(const QList<RecordPtr> &kits, const QString &kitType)
{
    QList<RecordPtr> kept;
    for (const RecordPtr &kit : kits)
        if (kit->text(K::kitType) == kitType)
            kept.append(kit);
    return kept;
}

QList<RecordPtr> KVKitQueries::filterKitsByType(const QList<RecordPtr> &kits, const QString &type, const QString &subtype)
{
    QList<RecordPtr> kept;
    // contains() looks for a part of the text and heeds case, so "Card" also finds a kit whose
    // types hold "Cards". Type and subtype are sought in separate texts, and an empty subtype is
    // not checked.
    for (const RecordPtr &kit : kits)
        if (kit->text(K::typeString).contains(type) && (subtype.isEmpty() || kit->text(K::subtypeString).contains(subtype)))
            kept.append(kit);
    return kept;
}

QList<RecordPtr> KVKitQueries::filterKitsByImageTypeEntry(const QList<RecordPtr> &kits, const QString &entry)
{
    if (entry == KVTessakitStrings::allTypes())
        return kits;
    const auto [type, subtype] = splitImageTypeEntry(entry);
    return filterKitsByType(kits, type, subtype);
}

QList<RecordPtr> KVKitQueries::lastImportKitsFromArray(const QList<RecordPtr> &kits)
{
    QList<RecordPtr> kept;
    // The names form the outer loop, so the answer follows the stored import order and not that of
    // kits: names B, A with kits A, B give B, A. A name without a kit in the list is passed over.
    for (const QString &name : lastImportNames())
        for (const RecordPtr &kit : kits)
            if (kit->text(K::filename) == name)
                kept.append(kit);
    return kept;
}
