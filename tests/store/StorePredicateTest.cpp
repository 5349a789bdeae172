// Predicates and sorts: every value is bound, so wildcard and quoting characters mean themselves;
// "ignoring case" folds diacritics too; key paths go through to-one relationships; text sorts ignore
// case by Unicode's rules and integers sort as numbers.
#include "StoreTestSupport.h"

#include "SearchFolding.h"

using namespace StoreTest;

namespace {

// Gives the predicate tests a store that already holds one kit with an object for each of the
// names below. LiteralSearch inherits from it and so searches the same data.
class StorePredicates : public StoreFixture
{
protected:
    // GoogleTest calls only this override, so it has to run the base class's SetUp() itself, and
    // does so before opening the store.
    void SetUp() override
    {
        StoreFixture::SetUp();
        m_store = openStore();
        // The accented author is what the key path test later finds by the plain word "angstrom".
        RecordPtr kit = addKit(*m_store, QStringLiteral("Émile's Garden"), QStringLiteral("Zoë Ångström"));
        for (const QString &name : m_names)
            addObject(*m_store, kit, name);
        // Saving leaves the tests with rows in the file and nothing pending. If this assertion
        // fails, GoogleTest skips the test body, so no test runs on half-built data.
        ASSERT_TRUE(m_store->save().ok());
    }

    // The names come in near pairs that a wrong search would mix up: "100%" with "100 percent",
    // "a_b" with "axb", "C:\kits" with "C:kits", "Élan" with "elan". Their order is also the order
    // expected of unsorted fetches, so a name added or moved here changes the expected lists
    // below.
    const QStringList m_names{QStringLiteral("100%"),  QStringLiteral("100 percent"), QStringLiteral("a_b"),
                              QStringLiteral("axb"),   QStringLiteral("it's"),        QStringLiteral("say \"hi\""),
                              QStringLiteral("C:\\kits"), QStringLiteral("C:kits"),   QStringLiteral("Élan"),
                              QStringLiteral("elan"),  QStringLiteral("Résumé"),      QStringLiteral("*"),
                              QStringLiteral("Rose")};
    std::unique_ptr<ObjectStore> m_store;
};

// One row of the literal search. The name becomes part of the test's own name, so it must be
// unique and made of letters, digits and underscores only.
struct LiteralCase {
    const char *name;
    StorePredicate::Kind kind;
    QString text;
    QStringList expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LiteralCase. Without it, a failure would print the struct as raw bytes.
void PrintTo(const LiteralCase &c, std::ostream *os)
{
    *os << c.name;
}

// Joins the saved names of StorePredicates with GetParam(). Each row runs as a test of its own,
// with its own SetUp() and store.
class LiteralSearch : public StorePredicates, public ::testing::WithParamInterface<LiteralCase>
{
};

TEST_P(LiteralSearch, FindsExactlyTheRecordsThatHoldTheText)
{
    const LiteralCase &c = GetParam();
    const QString key = QStringLiteral("name");
    // Whatever is neither Equals nor Contains ends up as containsIgnoringCase, so a row of a
    // further kind would need its own branch here.
    const StorePredicate predicate = c.kind == StorePredicate::Kind::Equals     ? StorePredicate::equals(key, c.text)
                                     : c.kind == StorePredicate::Kind::Contains ? StorePredicate::contains(key, c.text)
                                                                                : StorePredicate::containsIgnoringCase(key, c.text);
    // Compares the whole list, so a surplus match, a missing one and a changed order all fail.
    EXPECT_EQ(fetchNames(*m_store, QStringLiteral("Object"), predicate), c.expected);
}

using K = StorePredicate::Kind;
// As a wildcard, the underscore in "a_b" would find "axb" too. "lan" is in both "Élan" and "elan",
// but "El" is in neither: one begins with an accented capital, the other with a small letter.
// Folding lifts both limits, so "e" finds five names, among them "Élan" and "Résumé". The quote
// case would match every row if its text were pasted into the SQL; bound as a value, it equals no
// name. The empty text is contained in all thirteen names.
INSTANTIATE_TEST_SUITE_P(
    Values, LiteralSearch,
    ::testing::Values(
        LiteralCase{"PercentIsNoWildcard", K::Contains, QStringLiteral("%"), {QStringLiteral("100%")}},
        LiteralCase{"PercentAloneMatchesNothing", K::Equals, QStringLiteral("%"), {}},
        LiteralCase{"UnderscoreIsNoWildcard", K::Equals, QStringLiteral("a_b"), {QStringLiteral("a_b")}},
        LiteralCase{"UnderscoreContained", K::ContainsIgnoringCase, QStringLiteral("_"), {QStringLiteral("a_b")}},
        LiteralCase{"AsteriskIsNoWildcard", K::Equals, QStringLiteral("*"), {QStringLiteral("*")}},
        LiteralCase{"SingleQuote", K::Contains, QStringLiteral("'"), {QStringLiteral("it's")}},
        LiteralCase{"DoubleQuotes", K::ContainsIgnoringCase, QStringLiteral("\"HI\""), {QStringLiteral("say \"hi\"")}},
        LiteralCase{"Backslash", K::Contains, QStringLiteral("\\"), {QStringLiteral("C:\\kits")}},
        LiteralCase{"BackslashBeforeALetter", K::Equals, QStringLiteral("C:\\kits"), {QStringLiteral("C:\\kits")}},
        LiteralCase{"QuoteThatWouldEndAString", K::Equals, QStringLiteral("' OR '1'='1"), {}},
        LiteralCase{"EqualityIsCaseSensitive", K::Equals, QStringLiteral("rose"), {}},
        LiteralCase{"ContainsIsCaseSensitive", K::Contains, QStringLiteral("lan"), {QStringLiteral("Élan"), QStringLiteral("elan")}},
        LiteralCase{"ContainsKeepsDiacritics", K::Contains, QStringLiteral("El"), {}},
        LiteralCase{"CapitalWithAccentFoundByPlainLetter", K::ContainsIgnoringCase, QStringLiteral("e"),
                    {QStringLiteral("100 percent"), QStringLiteral("Élan"), QStringLiteral("elan"), QStringLiteral("Résumé"),
                     QStringLiteral("Rose")}},
        LiteralCase{"WordFoundWithoutItsAccents", K::ContainsIgnoringCase, QStringLiteral("RESUME"), {QStringLiteral("Résumé")}},
        LiteralCase{"AccentedWordFindsPlainOne", K::ContainsIgnoringCase, QStringLiteral("élan"), {QStringLiteral("Élan"), QStringLiteral("elan")}},
        LiteralCase{"EmptyTextIsInEveryValue", K::Contains, QString(), {QStringLiteral("100%"), QStringLiteral("100 percent"),
                    QStringLiteral("a_b"), QStringLiteral("axb"), QStringLiteral("it's"), QStringLiteral("say \"hi\""),
                    QStringLiteral("C:\\kits"), QStringLiteral("C:kits"), QStringLiteral("Élan"), QStringLiteral("elan"),
                    QStringLiteral("Résumé"), QStringLiteral("*"), QStringLiteral("Rose")}}),
    [](const ::testing::TestParamInfo<LiteralCase> &info) { return std::string(info.param.name); });

// Adds a second kit with one object and a detail, so that paths of one step (kit.author) and of
// two steps (object.kit.name) have a record to find and others to leave out.
TEST_F(StorePredicates, KeyPathsGoThroughToOneRelationships)
{
    RecordPtr plain = addKit(*m_store, QStringLiteral("Plain"), QStringLiteral("Bo"));
    RecordPtr leaf = addObject(*m_store, plain, QStringLiteral("Leaf"));
    RecordPtr detail = m_store->insert(QStringLiteral("Detail"));
    detail->setRelated(QStringLiteral("object"), leaf);
    ASSERT_TRUE(m_store->save().ok());
    EXPECT_EQ(fetchNames(*m_store, QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("kit.author"), QStringLiteral("Bo"))),
              QStringList{QStringLiteral("Leaf")});
    // The path alone matches all thirteen objects of the first kit, since "angstrom" is the folded
    // form of its author's surname. The second term narrows that to Rose.
    EXPECT_EQ(fetchNames(*m_store, QStringLiteral("Object"),
                         StorePredicate::containsIgnoringCase(QStringLiteral("kit.author"), QStringLiteral("angstrom"))
                             && StorePredicate::equals(QStringLiteral("name"), QStringLiteral("Rose"))),
              QStringList{QStringLiteral("Rose")});
    // The fetch is compared with the record inserted above, not with a copy of its values: within
    // one store, a row is answered by the record already in memory.
    const StoreFetchResult details = m_store->fetch(
        {QStringLiteral("Detail"), StorePredicate::equals(QStringLiteral("object.kit.name"), QStringLiteral("Plain"))});
    ASSERT_TRUE(details.error.ok()) << details.error.message.toStdString();
    EXPECT_EQ(details.records, QList<RecordPtr>{detail});
}

// The && and || here are overloads that build a larger predicate. Unlike the built-in operators
// they evaluate both sides, but they keep the usual precedence, so an "or" inside an "and" needs
// its parentheses.
TEST_F(StorePredicates, BranchesCombineTerms)
{
    const QString key = QStringLiteral("name");
    const StorePredicate rose = StorePredicate::equals(key, QStringLiteral("Rose"));
    const StorePredicate elan = StorePredicate::containsIgnoringCase(key, QStringLiteral("elan"));
    struct Case {
        const char *what;
        StorePredicate predicate;
        QStringList expected;
    };
    // In "nested", the "or" gives "Élan", "elan" and "Rose", and the case-sensitive "e" then drops
    // "Élan", which has only the accented capital. An empty "or" has no term that could hold and
    // matches nothing; an empty "and" has none that could fail and matches everything. An invalid
    // QVariant equals a missing value, yet a missing value does not contain even the empty text.
    const Case cases[] = {
        {"or", rose || elan, {QStringLiteral("Élan"), QStringLiteral("elan"), QStringLiteral("Rose")}},
        {"and", elan && StorePredicate::contains(key, QStringLiteral("É")), {QStringLiteral("Élan")}},
        {"nested", (rose || elan) && StorePredicate::contains(key, QStringLiteral("e")), {QStringLiteral("elan"), QStringLiteral("Rose")}},
        {"empty or is nothing", StorePredicate::disjunction({}), {}},
        {"empty and is everything", StorePredicate::conjunction({}) && rose, {QStringLiteral("Rose")}},
        {"a missing value", StorePredicate::equals(QStringLiteral("tagString"), QVariant()) && rose, {QStringLiteral("Rose")}},
        {"a missing value contains nothing", StorePredicate::contains(QStringLiteral("tagString"), QString()), {}},
        {"an integer", StorePredicate::equals(QStringLiteral("index"), 0) && rose, {QStringLiteral("Rose")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fetchNames(*m_store, QStringLiteral("Object"), c.predicate), c.expected) << c.what;
}

TEST_F(StorePredicates, RequestsThatCannotBeAnsweredAreErrors)
{
    struct Case {
        const char *what;
        QString entity;
        StorePredicate predicate;
    };
    // None of these is a search without results: the schema or the types rule each one out.
    // "objects.name" would pass through a to-many relationship, which a key path cannot do. The
    // last case joins an acceptable term with a bad one, so a single bad term is enough to refuse
    // the whole request.
    const Case cases[] = {
        {"an unknown entity", QStringLiteral("Nobody"), {}},
        {"an unknown key", QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("colour"), QStringLiteral("red"))},
        {"an unknown step", QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("owner.name"), QStringLiteral("x"))},
        {"a step through an attribute", QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("name.kit"), QStringLiteral("x"))},
        {"an inverse in a key path", QStringLiteral("Kit"), StorePredicate::equals(QStringLiteral("objects.name"), QStringLiteral("x"))},
        {"a folded search of an unfolded attribute", QStringLiteral("Object"),
         StorePredicate::containsIgnoringCase(QStringLiteral("type"), QStringLiteral("x"))},
        {"contains on an integer", QStringLiteral("Object"), StorePredicate::contains(QStringLiteral("index"), QStringLiteral("1"))},
        {"text for an integer", QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("index"), QStringLiteral("1"))},
        {"a relationship compared with a value", QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("kit"), 1)},
        {"a record of the wrong entity", QStringLiteral("Detail"), StorePredicate::isRecord(QStringLiteral("object"), nullptr)
                                                                     && StorePredicate::isRecord(QStringLiteral("object.kit"),
                                                                                                 ObjectStore::makeTransientRecord(kitSchema(), QStringLiteral("Object")))},
    };
    for (const Case &c : cases) {
        // The error is checked as well as the list, because an empty list alone is also the proper
        // answer when nothing matches.
        const StoreFetchResult result = m_store->fetch({c.entity, c.predicate});
        EXPECT_EQ(result.error.kind, StoreError::Invalid) << c.what;
        EXPECT_TRUE(result.records.isEmpty()) << c.what;
    }
    // Sort keys are held to the same rules: an unknown attribute, a relationship with no attribute
    // after it, an unknown attribute behind a good step, and a step through an attribute. The
    // empty predicate matches everything, so only the sort can be at fault.
    for (const QString &key : {QStringLiteral("colour"), QStringLiteral("kit"), QStringLiteral("kit.colour"), QStringLiteral("name.kit")}) {
        const StoreFetchResult result = m_store->fetch({QStringLiteral("Object"), {}, {StoreSortDescriptor::textIgnoringCase(key)}});
        EXPECT_EQ(result.error.kind, StoreError::Invalid) << "sorting by " << key.toStdString();
        EXPECT_TRUE(result.records.isEmpty());
    }
}

// Derives from StoreFixture and not from StorePredicates, so the thirteen names saved there do not
// turn up in the sorted lists.
class StoreSorts : public StoreFixture
{
};

TEST_F(StoreSorts, TextIgnoresCaseByUnicodeAndIntegersSortAsNumbers)
{
    auto store = openStore();
    RecordPtr kit = addKit(*store, QStringLiteral("K"));
    // The indexes would fall in another order as text, where "10" and "100" come before "2". The
    // names differ only by case within "Apple" and "apple" and within "É" and "é", which makes the
    // ties.
    const std::pair<QString, qint64> rows[] = {
        {QStringLiteral("banana"), 10}, {QStringLiteral("É"), 9},         {QStringLiteral("Apple"), 100},
        {QStringLiteral("é"), -1},      {QStringLiteral("apple"), 2},     {QStringLiteral("Zebra"), 3},
    };
    for (const auto &[name, index] : rows)
        addObject(*store, kit, name, index);
    // addObject() takes a QString, so the name is set to an invalid QVariant afterwards to make it
    // missing and not merely empty.
    addObject(*store, kit, QString(), 0)->setValue(QStringLiteral("name"), QVariant());  // a missing name
    ASSERT_TRUE(store->save().ok());
    addObject(*store, kit, QStringLiteral("APPLE"), 1);  // a pending insert ties after the saved ones

    using S = StoreSortDescriptor;
    struct Case {
        const char *what;
        QList<StoreSortDescriptor> sorts;
        QStringList expected;
    };
    // A missing name reads as a null QString, which is how the unnamed object shows up in the
    // expected lists.
    const QString none;
    // A missing name sorts before every text, and so comes last when descending. Descending turns
    // the keys round but not the ties: "Apple", "apple", "APPLE" keep their store order both ways.
    // By integer, the order follows -1, 0, 1, 2, 3, 9, 10, 100. With two keys, the descending
    // index settles the ties: 100, 2, 1 for the apples, and 9, -1 for "É" and "é".
    const Case cases[] = {
        // "É" and "é" tie (kept in store order), after every ASCII letter; NOCASE would part them.
        {"text ignoring case", {S::textIgnoringCase(QStringLiteral("name"))},
         {none, QStringLiteral("Apple"), QStringLiteral("apple"), QStringLiteral("APPLE"), QStringLiteral("banana"),
          QStringLiteral("Zebra"), QStringLiteral("É"), QStringLiteral("é")}},
        {"descending", {S::textIgnoringCase(QStringLiteral("name"), false)},
         {QStringLiteral("É"), QStringLiteral("é"), QStringLiteral("Zebra"), QStringLiteral("banana"), QStringLiteral("Apple"),
          QStringLiteral("apple"), QStringLiteral("APPLE"), none}},
        {"integers", {S::integer(QStringLiteral("index"))},
         {QStringLiteral("é"), none, QStringLiteral("APPLE"), QStringLiteral("apple"), QStringLiteral("Zebra"), QStringLiteral("É"),
          QStringLiteral("banana"), QStringLiteral("Apple")}},
        {"two keys", {S::textIgnoringCase(QStringLiteral("name")), S::integer(QStringLiteral("index"), false)},
         {none, QStringLiteral("Apple"), QStringLiteral("apple"), QStringLiteral("APPLE"), QStringLiteral("banana"),
          QStringLiteral("Zebra"), QStringLiteral("É"), QStringLiteral("é")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fetchNames(*store, QStringLiteral("Object"), {}, c.sorts), c.expected) << c.what;
}

// The kits and objects are inserted against the expected order, so store order cannot pass for a
// sorted result. "second" comes before "first" because its kit is "A kit". The object without a
// kit has no name at the end of the path and sorts first, like a missing value.
TEST_F(StoreSorts, AKeyPathSortsByTheRelatedRecord)
{
    auto store = openStore();
    RecordPtr b = addKit(*store, QStringLiteral("b kit"));
    RecordPtr a = addKit(*store, QStringLiteral("A kit"));
    addObject(*store, b, QStringLiteral("first"));
    addObject(*store, a, QStringLiteral("second"));
    addObject(*store, nullptr, QStringLiteral("kitless"));
    ASSERT_TRUE(store->save().ok());
    EXPECT_EQ(fetchNames(*store, QStringLiteral("Object"), {}, {StoreSortDescriptor::textIgnoringCase(QStringLiteral("kit.name"))}),
              (QStringList{QStringLiteral("kitless"), QStringLiteral("second"), QStringLiteral("first")}));
}

// A plain TEST, since the folding is a function of its text alone and needs no store.
TEST(SearchFolding, FoldsCaseAndDiacritics)
{
    // Each pair is a text and its folded form. Accents go whether they are part of the letter or
    // follow it as a combining character, Greek is folded like Latin, and signs such as "%", "_"
    // and quotes stay, so a folded search can still look for them.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Élan"), QStringLiteral("elan")},
        {QStringLiteral("RÉSUMÉ"), QStringLiteral("resume")},
        {QStringLiteral("Zoë Ångström"), QStringLiteral("zoe angstrom")},
        {QStringLiteral("Ça"), QStringLiteral("ca")},
        {QStringLiteral("ØRE"), QStringLiteral("øre")},  // no decomposition: only the case goes
        {QStringLiteral("e\u0301"), QStringLiteral("e")},  // a combining accent already apart
        {QStringLiteral("ΆΛΦΑ"), QStringLiteral("αλφα")},
        {QStringLiteral("100% \"A_b\""), QStringLiteral("100% \"a_b\"")},
        {QString(QLatin1String("")), QString(QLatin1String(""))},
    };
    for (const auto &[text, folded] : cases)
        EXPECT_EQ(foldedForSearch(text), folded) << text.toStdString();
    // Needs a check of its own, because EXPECT_EQ takes a null QString and an empty one as equal.
    // A null text stays null, which keeps a missing value distinct from an empty one after
    // folding.
    EXPECT_TRUE(foldedForSearch(QString()).isNull());
}

}  // namespace
