// Lists made into records only when read (fetchList), with and without a prepared sort order, must
// answer exactly what fetch answers; a prepared order must never outlive a change of the rows, by this
// store or by another connection. Distinct values come each once, in first-seen order, exactly.
#include "StoreTestSupport.h"

using namespace StoreTest;

namespace {

// Starts each test with two kits and eight objects already saved, so the file holds the rows and
// no work is pending. The tests lean on the exact count of 8, on the order of insertion and on the
// spellings below, so a row added or moved here changes the lists they expect.
class StoreRecordLists : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        m_store = openStore();
        RecordPtr a = addKit(*m_store, QStringLiteral("Bravo"), QStringLiteral("Zoë"));
        RecordPtr b = addKit(*m_store, QStringLiteral("alpha"), QStringLiteral("émile"));
        // Names that tie ignoring case, one missing type, numbers that sort differently as text.
        const struct {
            const char *name;
            const char *type;
            // Compared as integers the indexes run 1, 2, 2, 3, 9, 10, 20, 100; compared as text
            // they would run 1, 10, 100, 2, 2, 20, 3, 9.
            qint64 index;
            // 0 puts the object in the kit "Bravo", anything else in "alpha".
            int kit;
        } rows[] = {
            {"rose", "Paper", 10, 0},  {"Rose", "paper", 9, 1},   {"ÉLAN", "Embellishment", 2, 0},
            {"élan", nullptr, 100, 1}, {"Aster", "Paper", 1, 0},  {"zinnia", "Quick Page", 20, 1},
            {"aster", "PAPER", 3, 1},  {"Lily", "Embellishment", 2, 0},
        };
        // The rows are inserted in table order, which is the store order that the tied names and
        // the first-seen order of the distinct values rest on.
        for (const auto &row : rows) {
            RecordPtr object = addObject(*m_store, row.kit == 0 ? a : b, QString::fromUtf8(row.name), row.index);
            // A null type is not written at all, so that record has a missing value and not an
            // empty text.
            if (row.type)
                object->setValue(QStringLiteral("type"), QString::fromLatin1(row.type));
        }
        // Without this save a second connection would see no rows, and the pending inserts would
        // keep a prepared sort order from being in force.
        ASSERT_TRUE(m_store->save().ok());
    }

    static QStringList listNames(const StoreRecordList &list)
    {
        QStringList names;
        for (qsizetype i = 0; i < list.size(); ++i)
            names.append(list.at(i) ? list.at(i)->text(QStringLiteral("name")) : QStringLiteral("<none>"));
        return names;
    }

    // Belongs to the derived fixture, so it is destroyed before the base's temporary folder, and
    // the store is gone before its file is removed.
    std::unique_ptr<ObjectStore> m_store;
};

// One sort order and filter to try. It states no expected names, because the test takes them from
// fetch.
struct OrderCase {
    const char *name;
    QList<StoreSortDescriptor> sorts;
    StorePredicate predicate;
};

// GoogleTest finds this by argument lookup and prints the case's name in messages in place of the
// raw bytes of the struct.
void PrintTo(const OrderCase &c, std::ostream *os)
{
    *os << c.name;
}

class ListOrder : public StoreRecordLists, public ::testing::WithParamInterface<OrderCase>
{
};

// Uses fetch as the reference and asks fetchList for the same request three times: with no
// prepared order, with one, and with an unsaved insert. The sequence matters, since the first list
// has to be read before prepareSortOrder is called.
TEST_P(ListOrder, IsTheFetchOrderColdPreparedAndWithPendingWork)
{
    const OrderCase &c = GetParam();
    const StoreFetchRequest request{QStringLiteral("Object"), c.predicate, c.sorts};
    const QStringList expected = fetchNames(*m_store, QStringLiteral("Object"), c.predicate, c.sorts);
    // Two empty lists would compare equal, so a filter that matches nothing would make the checks
    // below prove nothing.
    ASSERT_FALSE(expected.isEmpty());

    const StoreRecordList cold = m_store->fetchList(request);
    ASSERT_TRUE(cold.error().ok()) << cold.error().message.toStdString();
    EXPECT_EQ(listNames(cold), expected) << "sorted from the rows' values";

    ASSERT_TRUE(m_store->prepareSortOrder(QStringLiteral("Object"), c.sorts).ok());
    EXPECT_EQ(listNames(m_store->fetchList(request)), expected) << "sorted by the prepared ranks";

    // Pending work: the list is made of records at once and still sorts the same.
    RecordPtr extra = addKit(*m_store, QStringLiteral("pending"));
    // The pending record is a kit without objects, so the expected object names stay the same
    // although the store now has unsaved work.
    EXPECT_EQ(listNames(m_store->fetchList(request)), expected) << "with pending work";
    m_store->rollback();
}

using S = StoreSortDescriptor;
const QString Name = QStringLiteral("name"), Type = QStringLiteral("type"), Index = QStringLiteral("index");
// The closing lambda turns the case's name into the test's name, so names have to be unique and
// made of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Sorts, ListOrder,
    ::testing::Values(OrderCase{"NameIgnoringCaseTiesKeepStoreOrder", {S::textIgnoringCase(Name)}, StorePredicate()},
                      OrderCase{"TypeThenNameMissingFirst", {S::textIgnoringCase(Type), S::textIgnoringCase(Name)}, StorePredicate()},
                      OrderCase{"DescendingTypeMissingLast", {S::textIgnoringCase(Type, false), S::textIgnoringCase(Name)}, StorePredicate()},
                      OrderCase{"IntegerIndexThenName", {S::integer(Index), S::textIgnoringCase(Name)}, StorePredicate()},
                      OrderCase{"ThroughTheKitsName", {S::textIgnoringCase(QStringLiteral("kit.name")), S::textIgnoringCase(Name, false)}, StorePredicate()},
                      OrderCase{"FilteredByAFoldedWord", {S::textIgnoringCase(Type), S::textIgnoringCase(Name)},
                                StorePredicate::containsIgnoringCase(Name, QStringLiteral("elan")) || StorePredicate::containsIgnoringCase(Name, QStringLiteral("ROSE"))}),
    [](const ::testing::TestParamInfo<OrderCase> &info) { return std::string(info.param.name); });

// Follows madeCount() from 0 to 1 across the first read, then checks that reading again, or
// fetching the same row, gives the same record object and no second copy.
TEST_F(StoreRecordLists, RecordsAreMadeOnlyWhenRead)
{
    const StoreRecordList list = m_store->fetchList({QStringLiteral("Object"), StorePredicate(), {S::textIgnoringCase(Name)}});
    ASSERT_EQ(list.size(), 8);
    // The size is already known here although no record has been made, so size() can't be counted
    // from the made records.
    EXPECT_EQ(list.madeCount(), 0);
    const RecordPtr first = list.at(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(list.madeCount(), 1);
    EXPECT_EQ(list.at(0), first) << "the same record object every time";
    // The store's one record object per row: a fetch hands out the same one.
    const StoreFetchResult fetched = m_store->fetch({QStringLiteral("Object"), StorePredicate::equals(Name, first->text(Name))});
    // first() may not be called on an empty list, so the test stops here if the fetch found
    // nothing.
    ASSERT_FALSE(fetched.records.isEmpty());
    EXPECT_EQ(fetched.records.first(), first);
    // The valid positions are 0 to 7. One step outside at either end answers a null record.
    EXPECT_FALSE(list.at(-1));
    EXPECT_FALSE(list.at(8));
}

// The list keeps its eight positions while a row disappears from the file behind it; the position
// of that row then answers null and its neighbours still work.
TEST_F(StoreRecordLists, ARowDeletedAfterTheFetchAnswersNothing)
{
    const StoreRecordList list = m_store->fetchList({QStringLiteral("Object"), StorePredicate(), {S::textIgnoringCase(Name)}});
    ASSERT_EQ(list.size(), 8);
    // The order is aster, aster, lily, rose, rose, zinnia, then the two spellings of élan, so this
    // is the lower-case "élan". Only its name is kept, so the test holds no record of the row.
    const QString lastName = fetchNames(*m_store, QStringLiteral("Object"), {}, {S::textIgnoringCase(Name)}).last();
    withConnection(filePath(), [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("DELETE FROM \"Object\" WHERE name = ?"));
        query.addBindValue(lastName);
        // A failed ASSERT in here leaves only the lambda, and the test goes on after
        // withConnection.
        ASSERT_TRUE(query.exec());
    });
    // Position 7 is read for the first time only now, after the delete, so the answer has to come
    // from the file as it is and not from a record made earlier.
    EXPECT_FALSE(list.at(7)) << "its row is gone";
    EXPECT_TRUE(list.at(0));
    EXPECT_EQ(list.size(), 8) << "the list itself does not change";
}

// Prepares the same order twice and ends it in two ways, first by a save of this store and then by
// a commit on a second connection. After each, hasSortOrder must say no and the new list must show
// the new order.
TEST_F(StoreRecordLists, APreparedOrderEndsWithASaveHereOrACommitElsewhere)
{
    const QList<StoreSortDescriptor> sorts{S::textIgnoringCase(Name)};
    const StoreFetchRequest request{QStringLiteral("Object"), StorePredicate(), sorts};
    ASSERT_TRUE(m_store->prepareSortOrder(QStringLiteral("Object"), sorts).ok());
    EXPECT_TRUE(m_store->hasSortOrder(QStringLiteral("Object"), sorts));

    // This store renames a graphic: its old rank must not place it.
    RecordPtr zinnia = m_store->fetch({QStringLiteral("Object"), StorePredicate::equals(Name, QStringLiteral("zinnia"))}).records.value(0);
    ASSERT_TRUE(zinnia);
    // By its old rank this row would come sixth, after two asters, a lily and two roses. "acacia"
    // sorts before "aster", so a stale rank would show at once in the first name.
    zinnia->setValue(Name, QStringLiteral("Acacia"));
    ASSERT_TRUE(m_store->save().ok());
    EXPECT_FALSE(m_store->hasSortOrder(QStringLiteral("Object"), sorts));
    EXPECT_EQ(listNames(m_store->fetchList(request)).first(), QStringLiteral("Acacia"));

    // Another connection adds and renames rows behind the store's back.
    ASSERT_TRUE(m_store->prepareSortOrder(QStringLiteral("Object"), sorts).ok());
    withConnection(filePath(), [](QSqlDatabase &db) {
        QSqlQuery query(db);
        // SQL that goes past the store has to fill name__folded by hand, in step with name.
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO \"Object\" (name, name__folded) VALUES ('Aardvark', 'aardvark')")));
        ASSERT_TRUE(query.exec(QStringLiteral("UPDATE \"Object\" SET name = 'Zebra', name__folded = 'zebra' WHERE name = 'Acacia'")));
    });
    EXPECT_FALSE(m_store->hasSortOrder(QStringLiteral("Object"), sorts));
    const QStringList names = listNames(m_store->fetchList(request));
    // There are nine rows now: aardvark, aster, aster, lily, rose, rose, zebra and the two élans.
    // The last three therefore start at position 6.
    EXPECT_EQ(names, fetchNames(*m_store, QStringLiteral("Object"), {}, sorts));
    EXPECT_EQ(names.first(), QStringLiteral("Aardvark"));
    // Case folding keeps the accents: "élan" sorts after "zebra".
    EXPECT_EQ(names.mid(names.size() - 3), (QStringList{QStringLiteral("Zebra"), QStringLiteral("ÉLAN"), QStringLiteral("élan")}));
}

// An unknown entity or key is an error of kind Invalid. Pending work is not an error: preparing
// answers ok, yet no order is in force afterwards.
TEST_F(StoreRecordLists, PreparingIsRefusedForUnknownEntitiesAndKeysAndWaitsOutPendingWork)
{
    EXPECT_EQ(m_store->prepareSortOrder(QStringLiteral("Nothing"), {S::textIgnoringCase(Name)}).kind, StoreError::Invalid);
    EXPECT_EQ(m_store->prepareSortOrder(QStringLiteral("Object"), {S::textIgnoringCase(QStringLiteral("colour"))}).kind, StoreError::Invalid);
    addKit(*m_store, QStringLiteral("pending"));
    EXPECT_TRUE(m_store->prepareSortOrder(QStringLiteral("Object"), {S::textIgnoringCase(Name)}).ok());
    EXPECT_FALSE(m_store->hasSortOrder(QStringLiteral("Object"), {S::textIgnoringCase(Name)}))
        << "the file's rows are not what a fetch sees while work is pending";
}

// Distinct means exactly equal, case included, and each value keeps the place of its first row.
// The second half asks for pairs of values, one of them read through the kit.
TEST_F(StoreRecordLists, DistinctValuesComeOnceInFirstSeenOrderComparedExactly)
{
    const StoreValuesResult all = m_store->fetchDistinctValues({QStringLiteral("Object")}, {Type});
    ASSERT_TRUE(all.error.ok()) << all.error.message.toStdString();
    // A missing type comes back as an invalid variant and is spelled "<missing>" here, so it can't
    // be mistaken for an empty text.
    QStringList types;
    for (const QVariantList &row : all.rows)
        types.append(row.value(0).isValid() ? row.value(0).toString() : QStringLiteral("<missing>"));
    // Eight rows give six values: the second "Paper" (Aster) and the second "Embellishment" (Lily)
    // add nothing, while "Paper", "paper" and "PAPER" count as three.
    EXPECT_EQ(types, (QStringList{QStringLiteral("Paper"), QStringLiteral("paper"), QStringLiteral("Embellishment"),
                                  QStringLiteral("<missing>"), QStringLiteral("Quick Page"), QStringLiteral("PAPER")}));

    // Pairs, through a relationship, filtered, with a pending change counted.
    RecordPtr lily = m_store->fetch({QStringLiteral("Object"), StorePredicate::equals(Name, QStringLiteral("Lily"))}).records.value(0);
    ASSERT_TRUE(lily);
    // Left unsaved on purpose. Bravo's saved rows give only the pairs with Paper and
    // Embellishment, so the third pair expected below can come only from this pending change.
    lily->setValue(Type, QStringLiteral("Quick Page"));
    const StoreValuesResult pairs = m_store->fetchDistinctValues(
        {QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("kit.name"), QStringLiteral("Bravo"))},
        {QStringLiteral("kit.author"), Type});
    ASSERT_TRUE(pairs.error.ok());
    QStringList seen;
    for (const QVariantList &row : pairs.rows)
        seen.append(row.value(0).toString() + QLatin1Char('/') + row.value(1).toString());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Zoë/Paper"), QStringLiteral("Zoë/Embellishment"), QStringLiteral("Zoë/Quick Page")}));
    m_store->rollback();

    // Asking for no keys at all is refused, and so is a key that names the relationship itself and
    // not a value reached through it.
    EXPECT_EQ(m_store->fetchDistinctValues({QStringLiteral("Object")}, {}).error.kind, StoreError::Invalid);
    EXPECT_EQ(m_store->fetchDistinctValues({QStringLiteral("Object")}, {QStringLiteral("kit")}).error.kind, StoreError::Invalid);
}

}  // namespace
