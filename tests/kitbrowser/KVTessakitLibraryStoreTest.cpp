// The kit library store in a sandboxed home: a new library makes its package and store at the exported
// path; kits and their graphics round trip and go together; the All Kits item leads lists of two or
// more; only a damaged store is replaced, a locked or later one is left alone with one alert.
#include "Alert.h"
#include "KVLibraryPath.h"
#include "KVTessakitLibraryStore.h"
#include "KVTessakitModel.h"
#include "TempHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

namespace {

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;

void lockedWhile(const std::function<void()> &work);

// Shared fixture for the store tests. Each test works in the temporary home from TempHomeTest; the
// static helpers add unsaved records, read names back and compare the store file byte for byte.
class KitLibraryStore : public TempHomeTest
{
protected:
    // Only inserts into the store, so the caller must call saveChanges() before the kit can be
    // seen from another store. The file name is derived from the name: "Spring" gives
    // "Spring.tessakit".
    static RecordPtr addKit(ObjectStore &store, const QString &name, const QStringList &graphics = {})
    {
        RecordPtr kit = store.insert(KVTessakitModel::KitEntity);
        kit->setValue(K::name, name);
        kit->setValue(K::filename, name + QStringLiteral(".tessakit"));
        for (const QString &graphic : graphics) {
            RecordPtr object = store.insert(KVTessakitModel::ObjectEntity);
            object->setValue(O::name, graphic);
            // Only the graphic's side of the relation is set. The round trip test reads it back
            // from the kit through K::objects, so it also covers the inverse.
            object->setRelated(O::kit, kit);
        }
        return kit;
    }

    // Used on graphics as well as kits, so it relies on both entities keeping their name under the
    // same key.
    static QStringList names(const QList<RecordPtr> &records)
    {
        QStringList list;
        for (const RecordPtr &record : records)
            list.append(record->text(K::name));
        return list;
    }

    // A file that can't be opened gives an empty digest, so two equal digests don't prove that the
    // file is there; KeptStore checks that separately.
    static QByteArray digest(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }

    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves this helper, not the
    // calling test. The bytes are flushed when the QFile goes out of scope, before the caller
    // opens the store.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The first value turns read-only mode off, so a store opened with these options may still be
    // created or replaced.
    static constexpr ObjectStore::Options quick{false, 50};  // a lock is given up on at once
};

TEST_F(KitLibraryStore, ANewLibraryMakesThePackageAndTheStoreAtTheExportedPath)
{
    const QString package = homePath() + QStringLiteral("/.local/share/Veltrane/Tessakit Library.tessakitlib");
    EXPECT_EQ(KVLibraryPath(), package);
    EXPECT_EQ(KVTessakitLibraryStore::libraryPath(), package + QStringLiteral("/data"));
    // Checked before a library exists: asking for the paths must not create the package.
    EXPECT_FALSE(QFileInfo::exists(package));

    ScriptedAlerts alerts;
    KVTessakitLibraryStore library;
    ASSERT_TRUE(library.store());
    EXPECT_TRUE(QFileInfo(package + QStringLiteral("/Kits")).isDir());
    EXPECT_TRUE(QFileInfo(package + QStringLiteral("/data")).isFile());
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_TRUE(library.allKits().isEmpty());
    // The file holds the model: another store opens it read-only at the same version.
    ObjectStore reader;
    EXPECT_TRUE(reader.open(package + QStringLiteral("/data"), KVTessakitModel::schema(), {true, 50}).ok());
}

TEST_F(KitLibraryStore, KitsAndTheirGraphicsRoundTripAndGoTogether)
{
    {
        // The inner scope destroys this library before the next one opens, so the kits read below
        // come from the file and not from records in memory.
        KVTessakitLibraryStore library;
        addKit(*library.store(), QStringLiteral("Spring"), {QStringLiteral("Rose"), QStringLiteral("Tulip")});
        addKit(*library.store(), QStringLiteral("Winter"), {QStringLiteral("Snow")});
        ASSERT_TRUE(library.saveChanges());
    }
    KVTessakitLibraryStore library;  // a second controller's store on the same package
    const QList<RecordPtr> kits = library.allKits();
    ASSERT_EQ(names(kits), (QStringList{QStringLiteral("Spring"), QStringLiteral("Winter")}));
    EXPECT_EQ(names(kits[0]->relatedRecords(K::objects)), (QStringList{QStringLiteral("Rose"), QStringLiteral("Tulip")}));
    // Removing Spring must take Rose and Tulip with it, while Winter's graphic stays. The fetch
    // covers every graphic, so an orphan left without a kit would show up too.
    ASSERT_TRUE(library.store()->remove(kits[0]).ok());
    ASSERT_TRUE(library.saveChanges());
    const StoreFetchResult objects = library.store()->fetch({KVTessakitModel::ObjectEntity});
    EXPECT_EQ(names(objects.records), QStringList{QStringLiteral("Snow")});
}

TEST_F(KitLibraryStore, TheAllKitsItemLeadsListsOfTwoOrMore)
{
    KVTessakitLibraryStore library;
    const RecordPtr a = addKit(*library.store(), QStringLiteral("A"));
    const RecordPtr b = addKit(*library.store(), QStringLiteral("B"));
    const RecordPtr item = library.allKitsItem();
    EXPECT_EQ(item, library.allKitsItem());  // made once
    EXPECT_EQ(item->text(K::filename), QStringLiteral("allkits"));
    EXPECT_EQ(item->text(K::name), QStringLiteral("All Kits"));
    EXPECT_FALSE(item->text(K::UID).isEmpty());
    EXPECT_TRUE(KVTessakitLibraryStore::isAllKitsItem(item));
    EXPECT_FALSE(KVTessakitLibraryStore::isAllKitsItem(a));

    // No kits give an empty list and one kit stands alone; from two kits on the item is put in
    // front, so two kits give three entries.
    const std::pair<QList<RecordPtr>, QList<RecordPtr>> cases[] = {
        {{}, {}},
        {{a}, {a}},
        {{a, b}, {item, a, b}},
    };
    for (const auto &[kits, listed] : cases)
        EXPECT_EQ(library.kitsListForBrowsing(kits), listed) << kits.size() << " kits";
    // This call has no minimum count: even a single kit gets the item in front, unlike
    // kitsListForBrowsing().
    EXPECT_EQ(library.insertAllKitsItemInKitsArray({a}), (QList<RecordPtr>{item, a}));

    ASSERT_TRUE(library.saveChanges());
    EXPECT_EQ(names(library.allKits()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));  // never saved
    EXPECT_EQ(item->state(), StoreRecord::State::Transient);
}

TEST_F(KitLibraryStore, CombinedStringsJoinWithBars)
{
    // A list of n texts gives n - 1 bars, and empty texts keep their place: two null strings still
    // give one bar.
    const std::pair<QStringList, QString> cases[] = {
        {{}, QString(QLatin1String(""))},
        {{QStringLiteral("Red")}, QStringLiteral("Red")},
        {{QStringLiteral("Red"), QStringLiteral("Gold")}, QStringLiteral("Red|Gold")},
        {{QString(), QString()}, QStringLiteral("|")},
    };
    for (const auto &[texts, combined] : cases) {
        EXPECT_EQ(KVTessakitLibraryStore::combinedStringFromArray(texts), combined);
        // QString's == treats null and empty as equal, so the comparison above can't catch a null
        // result.
        EXPECT_FALSE(KVTessakitLibraryStore::combinedStringFromArray(texts).isNull());  // stored as text, never NULL
    }
}

TEST_F(KitLibraryStore, KitsSortIgnoringCaseAndTheRebuildRunsOnce)
{
    KVTessakitLibraryStore library;
    // Added out of order, and with mixed case: a plain character code sort would put Delta before
    // beta.
    for (const QString &name : {QStringLiteral("beta"), QStringLiteral("Émile"), QStringLiteral("Alpha"), QStringLiteral("Delta")})
        addKit(*library.store(), name);
    ASSERT_TRUE(library.saveChanges());
    int passes = 0;
    QStringList seen;
    // The hook drops the first kit so that its effect can be seen: it is handed four sorted kits
    // and returns three.
    library.setVerifyKits([&](const QList<RecordPtr> &kits) {
        ++passes;
        seen = names(kits);
        return kits.mid(1);
    });
    // Setting the hook only marks the pass as pending; the first listing runs it.
    EXPECT_TRUE(library.isVerifyKitsPending());
    // Alpha is missing because the list returned is the hook's result, not the fetched one.
    EXPECT_EQ(names(library.allKits()), (QStringList{QStringLiteral("beta"), QStringLiteral("Delta"), QStringLiteral("Émile")}));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Delta"), QStringLiteral("Émile")}));
    // All four are back: the pass isn't run again, and leaving Alpha out of the hook's result did
    // not delete its record.
    EXPECT_EQ(names(library.allKitsSortedBy(K::filename)).size(), 4);
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(library.isVerifyKitsPending());
    EXPECT_TRUE(library.allKitsSortedBy(QStringLiteral("noSuchAttribute")).isEmpty());  // a fetch error: nothing
}

TEST_F(KitLibraryStore, ADamagedStoreIsMadeAgainAndTheKitFoldersStay)
{
    // Makes the folders without a store, so that the damaged file can be put in place before any
    // library opens it.
    ASSERT_TRUE(KVTessakitLibraryStore::createLibraryFolders());
    const QString kitFolder = KVLibraryPath() + QStringLiteral("/Kits/Spring.tessakit");
    ASSERT_TRUE(QDir().mkpath(kitFolder + QStringLiteral("/Images")));
    // A run of one repeated byte can't start with SQLite's file header, so the file is rejected as
    // no database. An empty file would not do, since SQLite takes that for a new database.
    writeFile(KVTessakitLibraryStore::libraryPath(), QByteArray(4096, '\x5a'));

    ScriptedAlerts alerts;
    KVTessakitLibraryStore library(quick);
    library.setVerifyKits([](const QList<RecordPtr> &kits) { return kits; });
    ASSERT_TRUE(library.store());
    EXPECT_TRUE(alerts.shown().isEmpty());
    EXPECT_TRUE(library.allKits().isEmpty());
    EXPECT_TRUE(QFileInfo(kitFolder + QStringLiteral("/Images")).isDir());
    // The replacement must be writable, not just open.
    addKit(*library.store(), QStringLiteral("Spring"));
    EXPECT_TRUE(library.saveChanges());
}

// Stores that must be left exactly as they are: one alert, no store, nothing deleted or written.
struct KeptCase {
    // Becomes the end of the test's name, so it must be unique and hold only characters that
    // GoogleTest allows there.
    const char *name;
    std::function<void(const std::function<void()> &open)> around;  // runs open() in the case's conditions
    // A piece of the alert's informative text that tells this case from the others.
    const char *reason;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KeptCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const KeptCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already has a test base class.
class KeptStore : public KitLibraryStore, public ::testing::WithParamInterface<KeptCase>
{
};

TEST_P(KeptStore, IsLeftAloneWithOneAlert)
{
    {
        KVTessakitLibraryStore library;
        addKit(*library.store(), QStringLiteral("Spring"));
        ASSERT_TRUE(library.saveChanges());
    }
    const QString path = KVTessakitLibraryStore::libraryPath();
    ScriptedAlerts alerts;
    // Built before the case's conditions apply, so the test relies on the store being opened at
    // the first store() call and not in the constructor.
    KVTessakitLibraryStore library(quick);
    QByteArray before;
    GetParam().around([&] {
        // Taken inside the conditions because LaterVersion itself writes to the file; a digest
        // from before that would never match.
        before = digest(path);
        EXPECT_FALSE(library.store());
        EXPECT_TRUE(library.allKits().isEmpty());
        // Three calls in a row meet the store that won't open, yet only one alert may be counted
        // below.
        EXPECT_FALSE(library.saveChanges());
        EXPECT_EQ(digest(path), before);
    });
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("The Tessakit Library could not be opened."));
    EXPECT_TRUE(alerts.shown()[0].informativeText.contains(QString::fromLatin1(GetParam().reason)))
        << alerts.shown()[0].informativeText.toStdString();
    // Damaged is the kind that leads to replacement, so neither case may be reported as such.
    EXPECT_NE(library.openError().kind, StoreError::Damaged);
    EXPECT_EQ(digest(path), before);
    EXPECT_TRUE(QFileInfo::exists(path));
}

// Runs work() while a second connection holds an exclusive lock on the store file, then releases
// it. The store must already exist with its folder.
void lockedWhile(const std::function<void()> &work)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
        db.setDatabaseName(KVTessakitLibraryStore::libraryPath());
        ASSERT_TRUE(db.open());
        QSqlQuery lock(db);
        // EXCLUSIVE takes the lock at once; a plain BEGIN would wait for the first statement and
        // leave the file free during work().
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        work();
        lock.exec(QStringLiteral("ROLLBACK"));
    }
    // Must come after the inner scope: Qt requires every QSqlDatabase and QSqlQuery on a
    // connection to be gone before it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
}

void setVersion(int version)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("version"));
        db.setDatabaseName(KVTessakitLibraryStore::libraryPath());
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("version"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, KeptStore,
    ::testing::Values(KeptCase{"Locked", [](const std::function<void()> &open) { lockedWhile(open); }, "locked"},
                      KeptCase{"LaterVersion",
                               [](const std::function<void()> &open) {
                                   // Must stay above the model's own version for this case to mean
                                   // a later store. It isn't put back, so the digest taken after
                                   // it still holds at the end of the test.
                                   setVersion(9);
                                   open();
                               },
                               "later version"}),
    [](const ::testing::TestParamInfo<KeptCase> &info) { return std::string(info.param.name); });

TEST_F(KitLibraryStore, AFailedSaveRollsBackAndIsPresentedOnce)
{
    ScriptedAlerts alerts;
    KVTessakitLibraryStore library(quick);
    // Opens the store before the lock is taken, so that the failure comes from saving and not from
    // opening.
    ASSERT_TRUE(library.store());
    const RecordPtr kit = addKit(*library.store(), QStringLiteral("Spring"), {QStringLiteral("Rose")});
    lockedWhile([&] { EXPECT_FALSE(library.saveChanges()); });
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("The Tessakit Library could not be saved."));
    EXPECT_FALSE(library.store()->hasChanges());
    // The kit had never been saved, so rolling back leaves no earlier state to return to, and the
    // record held here is Gone.
    EXPECT_EQ(kit->state(), StoreRecord::State::Gone);
    EXPECT_TRUE(library.allKits().isEmpty());
    EXPECT_TRUE(library.saveChanges());  // nothing left to save, nothing to present
    EXPECT_EQ(alerts.shown().size(), 1);
}

}  // namespace
