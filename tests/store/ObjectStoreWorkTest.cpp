// The unit of work: records round trip through the file, deletes cascade, fetches see pending
// inserts and not pending deletes, rollback puts the records in memory back, transient records are
// never saved, and records deleted meanwhile answer nothing instead of failing.
#include "StoreTestSupport.h"

#include <QFileInfo>

using namespace StoreTest;

namespace {

// Adds nothing to StoreFixture; it only gives the tests below a suite name of their own.
// GoogleTest builds a new fixture object for each TEST_F, so no store or record travels from one
// test to the next through a member.
class ObjectStoreWork : public StoreFixture
{
};

// Writes a small graph of a kit, three objects and a detail through one store, then reads it back
// through another. What the second half checks can therefore only have come from the file.
TEST_F(ObjectStoreWork, AKitWithItsObjectsRoundTrips)
{
    {
        // The inner block ends the life of this store and of its records before the file is opened
        // again. Without it, the first store would still be alive while the second one reads.
        auto store = openStore();
        RecordPtr kit = addKit(*store, QStringLiteral("Spring Garden"), QStringLiteral("Anna"));
        kit->setValue(QStringLiteral("UID"), QStringLiteral("KIT-1"));
        RecordPtr rose = addObject(*store, kit, QStringLiteral("Rose"), 2);
        rose->setValue(QStringLiteral("tagString"), QStringLiteral("flower|red"));
        // The length must be given: the bytes hold a NUL after "PNG", and a QByteArray built from
        // the bare literal would stop there with 4 bytes instead of 6.
        rose->setValue(QStringLiteral("thumbnail"), QByteArray("\x89PNG\0\x01", 6));
        RecordPtr empty = addObject(*store, kit, QString(QLatin1String("")), -5);  // an empty text is not a missing one
        addObject(*store, kit, QStringLiteral("Leaf"), 1);
        RecordPtr detail = store->insert(QStringLiteral("Detail"));
        detail->setValue(QStringLiteral("weight"), 0.25);
        detail->setRelated(QStringLiteral("object"), rose);
        // An inserted record has the id 0 until a save gives it a row, and an id above 0
        // afterwards.
        EXPECT_EQ(kit->storeId(), 0);
        ASSERT_TRUE(store->save().ok());
        EXPECT_GT(kit->storeId(), 0);
        EXPECT_EQ(kit->state(), StoreRecord::State::Saved);
    }
    auto store = openStore();
    const StoreFetchResult kits = store->fetch({QStringLiteral("Kit")});
    ASSERT_EQ(kits.records.size(), 1);
    const RecordPtr kit = kits.records[0];
    EXPECT_EQ(kit->text(QStringLiteral("name")), QStringLiteral("Spring Garden"));
    EXPECT_EQ(kit->text(QStringLiteral("author")), QStringLiteral("Anna"));
    EXPECT_EQ(kit->text(QStringLiteral("UID")), QStringLiteral("KIT-1"));

    const QList<RecordPtr> objects = kit->relatedRecords(QStringLiteral("objects"));
    ASSERT_EQ(objects.size(), 3);
    // The objects come back in the order they were added, not by name or by index (2, -5, 1). Qt
    // compares a null QString as equal to an empty one, so this line cannot tell "" from a missing
    // name; the isValid() check that follows does.
    EXPECT_EQ(names(objects), (QStringList{QStringLiteral("Rose"), QString(), QStringLiteral("Leaf")}));
    EXPECT_TRUE(objects[1]->value(QStringLiteral("name")).isValid());  // "" came back as "", not as missing
    EXPECT_FALSE(objects[2]->value(QStringLiteral("tagString")).isValid());
    EXPECT_EQ(objects[1]->integer(QStringLiteral("index")), -5);
    EXPECT_EQ(objects[0]->bytes(QStringLiteral("thumbnail")), QByteArray("\x89PNG\0\x01", 6));
    for (const RecordPtr &object : objects)
        EXPECT_EQ(object->related(QStringLiteral("kit")), kit);  // one record per row

    // Only the detail's "object" was ever set. Asking the object for "detail" goes the other way,
    // so it shows that the inverse of a to-one relationship is answered too, and is null where no
    // detail points at the object.
    const RecordPtr detail = objects[0]->related(QStringLiteral("detail"));
    ASSERT_TRUE(detail);
    EXPECT_DOUBLE_EQ(detail->real(QStringLiteral("weight")), 0.25);
    EXPECT_EQ(detail->related(QStringLiteral("object")), objects[0]);
    EXPECT_FALSE(objects[2]->related(QStringLiteral("detail")));
}

// Two stores are open on one file. The first creates everything and then only watches, while the
// second deletes a kit whose objects it has not fetched. The last part shows how the first store
// copes with rows that vanished under its records.
TEST_F(ObjectStoreWork, DeletingAKitDeletesItsObjectsAndTheirDetails)
{
    auto store = openStore();
    RecordPtr spring = addKit(*store, QStringLiteral("Spring"));
    RecordPtr winter = addKit(*store, QStringLiteral("Winter"));
    RecordPtr rose = addObject(*store, spring, QStringLiteral("Rose"));
    addObject(*store, spring, QStringLiteral("Tulip"));
    addObject(*store, winter, QStringLiteral("Snow"));
    RecordPtr detail = store->insert(QStringLiteral("Detail"));
    detail->setRelated(QStringLiteral("object"), rose);
    ASSERT_TRUE(store->save().ok());

    // A second store, so that nothing of the first one's memory helps: only the file's cascade.
    {
        auto other = openStore();
        // QList::value(0) gives a null pointer when the list is empty, so a fetch that fails or
        // finds nothing stops at the assertion below instead of reading past the end.
        RecordPtr kit = other->fetch({QStringLiteral("Kit"), StorePredicate::equals(QStringLiteral("name"), QStringLiteral("Spring"))}).records.value(0);
        ASSERT_TRUE(kit);
        ASSERT_TRUE(other->remove(kit).ok());
        EXPECT_EQ(fetchNames(*other, QStringLiteral("Object")), QStringList{QStringLiteral("Snow")});  // pending already
        ASSERT_TRUE(other->save().ok());
    }
    // The counts ask the file by its path and through neither store. Rose and Tulip went with
    // Spring, which leaves Snow. The detail hung on Rose and not on the kit, so the count of 0
    // shows the cascade going two levels deep.
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT count(*) FROM Object")).toInt(), 1);
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT count(*) FROM Detail")).toInt(), 0);

    // In the first store, the records deleted meanwhile answer nothing instead of failing.
    EXPECT_EQ(fetchNames(*store, QStringLiteral("Kit")), QStringList{QStringLiteral("Winter")});
    EXPECT_EQ(fetchNames(*store, QStringLiteral("Object")), QStringList{QStringLiteral("Snow")});
    // The change is accepted although the row no longer exists. It is after the save that the
    // record must answer Gone.
    EXPECT_TRUE(spring->setValue(QStringLiteral("name"), QStringLiteral("Spring again")).ok());
    EXPECT_TRUE(store->save().ok());  // the row is gone: the change has nowhere to go
    EXPECT_EQ(spring->state(), StoreRecord::State::Gone);
    EXPECT_FALSE(spring->value(QStringLiteral("name")).isValid());
    // Still one kit, Winter: saving the change to a vanished row must not insert Spring again.
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT count(*) FROM Kit")).toInt(), 1);
}

// Here remove() has to act on records already in memory, before any save. What becomes of a record
// depends on whether it has a row: Spring and Rose have one and are marked deleted until the save,
// while Tulip and the detail were never written and are Gone at once.
TEST_F(ObjectStoreWork, TheCascadeReachesRecordsInMemoryAtOnce)
{
    auto store = openStore();
    RecordPtr spring = addKit(*store, QStringLiteral("Spring"));
    RecordPtr rose = addObject(*store, spring, QStringLiteral("Rose"));
    ASSERT_TRUE(store->save().ok());
    RecordPtr tulip = addObject(*store, spring, QStringLiteral("Tulip"));  // pending insert into the kit
    RecordPtr detail = store->insert(QStringLiteral("Detail"));
    // The detail is tied to Rose and not to the kit, so it can only be dropped if the cascade in
    // memory passes on from Rose.
    detail->setRelated(QStringLiteral("object"), rose);

    ASSERT_TRUE(store->remove(spring).ok());
    EXPECT_TRUE(spring->isDeleted());
    EXPECT_TRUE(rose->isDeleted());
    EXPECT_EQ(tulip->state(), StoreRecord::State::Gone);  // a pending insert is simply dropped
    EXPECT_EQ(detail->state(), StoreRecord::State::Gone);
    // Until the delete is saved, a deleted record still answers what it held.
    EXPECT_EQ(spring->text(QStringLiteral("name")), QStringLiteral("Spring"));
    // Between remove() and save() a deleted record can be read but not changed; setValue() answers
    // Invalid.
    EXPECT_EQ(rose->setValue(QStringLiteral("name"), QStringLiteral("x")).kind, StoreError::Invalid);
    EXPECT_TRUE(fetchNames(*store, QStringLiteral("Object")).isEmpty());

    ASSERT_TRUE(store->save().ok());
    EXPECT_EQ(spring->state(), StoreRecord::State::Gone);
    EXPECT_EQ(rose->state(), StoreRecord::State::Gone);
    // Once the delete is saved, the old values are no longer answered: the text is null and the
    // kit is a null pointer.
    EXPECT_TRUE(rose->text(QStringLiteral("name")).isNull());
    EXPECT_FALSE(rose->related(QStringLiteral("kit")));
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT count(*) FROM Object")).toInt(), 0);
}

// The cascade must follow the relationship as it stands in memory. When Spring is removed, the
// file still ties Rose to Spring, and only the pending change says Winter.
TEST_F(ObjectStoreWork, AnObjectMovedAwayFromADeletedKitStays)
{
    auto store = openStore();
    RecordPtr spring = addKit(*store, QStringLiteral("Spring"));
    RecordPtr winter = addKit(*store, QStringLiteral("Winter"));
    RecordPtr rose = addObject(*store, spring, QStringLiteral("Rose"));
    ASSERT_TRUE(store->save().ok());
    ASSERT_TRUE(rose->setRelated(QStringLiteral("kit"), winter).ok());
    ASSERT_TRUE(store->remove(spring).ok());
    EXPECT_FALSE(rose->isDeleted());
    // This save carries both Rose's move and Spring's delete. Were the kit's row deleted while
    // Rose's row still pointed at it, the file's own cascade would take Rose along, so the move
    // has to reach the file first.
    ASSERT_TRUE(store->save().ok());
    // A new store has no memory of the move, so finding Rose under Winter proves that the file
    // holds it.
    auto reopened = openStore();
    EXPECT_EQ(fetchNames(*reopened, QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("kit.name"), QStringLiteral("Winter"))),
              QStringList{QStringLiteral("Rose")});
}

// What a fetch sees of each kind of pending work, by the predicate it uses.
TEST_F(ObjectStoreWork, FetchesSeePendingInsertsAndChangesButNotPendingDeletes)
{
    // The saved starting point is Spring with Rose and Autumn with Oak. One piece of pending work
    // of each kind is then laid over it and left unsaved while the cases run.
    auto store = openStore();
    RecordPtr spring = addKit(*store, QStringLiteral("Spring"), QStringLiteral("Anna"));
    RecordPtr autumn = addKit(*store, QStringLiteral("Autumn"), QStringLiteral("Ben"));
    addObject(*store, spring, QStringLiteral("Rose"));
    RecordPtr oak = addObject(*store, autumn, QStringLiteral("Oak"));
    ASSERT_TRUE(store->save().ok());

    RecordPtr winter = addKit(*store, QStringLiteral("Winter"), QStringLiteral("Cleo"));  // pending insert
    RecordPtr snow = addObject(*store, winter, QStringLiteral("Snow"));                   // into a pending kit
    ASSERT_TRUE(store->remove(oak).ok());                                                  // pending delete
    ASSERT_TRUE(spring->setValue(QStringLiteral("author"), QStringLiteral("Dora")).ok());  // pending change

    struct Case {
        const char *what;
        QString entity;
        StorePredicate predicate;
        QStringList expected;
    };
    // Expected names are in store order, with pending inserts after the saved rows. Rose is found
    // through "dora" because its kit's author is now "Dora" in memory, while "Anna", which the
    // file still holds, finds nothing. A null record in isRecord() asks for objects without a kit;
    // Rose and Snow both have one, so that answer is empty.
    const Case cases[] = {
        {"every kit", QStringLiteral("Kit"), {}, {QStringLiteral("Spring"), QStringLiteral("Autumn"), QStringLiteral("Winter")}},
        {"the pending kit by name", QStringLiteral("Kit"), StorePredicate::equals(QStringLiteral("name"), QStringLiteral("Winter")), {QStringLiteral("Winter")}},
        {"every object", QStringLiteral("Object"), {}, {QStringLiteral("Rose"), QStringLiteral("Snow")}},
        {"the pending delete", QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("name"), QStringLiteral("Oak")), {}},
        {"through a pending relationship", QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("kit.author"), QStringLiteral("Cleo")), {QStringLiteral("Snow")}},
        {"the changed value", QStringLiteral("Object"), StorePredicate::containsIgnoringCase(QStringLiteral("kit.author"), QStringLiteral("dora")), {QStringLiteral("Rose")}},
        {"the value before the change", QStringLiteral("Kit"), StorePredicate::equals(QStringLiteral("author"), QStringLiteral("Anna")), {}},
        {"a pending kit as a record", QStringLiteral("Object"), StorePredicate::isRecord(QStringLiteral("kit"), winter), {QStringLiteral("Snow")}},
        {"objects of no kit", QStringLiteral("Object"), StorePredicate::isRecord(QStringLiteral("kit"), nullptr), {}},
    };
    // EXPECT_EQ lets the remaining cases run after a failure, and the streamed text says which one
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(fetchNames(*store, c.entity, c.predicate), c.expected) << c.what;
    // The pending records fetched are the very ones inserted.
    EXPECT_EQ(store->fetch({QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("name"), QStringLiteral("Snow"))}).records.value(0), snow);
    // The inverse works for a kit that has no row yet, listing an object that has none either.
    EXPECT_EQ(winter->relatedRecords(QStringLiteral("objects")), QList<RecordPtr>{snow});
    // Fetching wrote nothing.
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT count(*) FROM Kit")).toInt(), 2);
    // The fetches above matched "Dora" while the column still says "Anna", so pending values were
    // laid over the rows and not written early. The two kits counted just before are Spring and
    // Autumn, without Winter.
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT author FROM Kit WHERE name = 'Spring'")).toString(), QStringLiteral("Anna"));
    EXPECT_TRUE(store->hasChanges());

    ASSERT_TRUE(store->save().ok());
    // Rose and Snow remain: the save wrote Snow's insert and Oak's delete together.
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT count(*) FROM Object")).toInt(), 2);
    EXPECT_EQ(snow->related(QStringLiteral("kit")), winter);
    EXPECT_EQ(winter->relatedRecords(QStringLiteral("objects")), QList<RecordPtr>{snow});
}

// The object is inserted before the kit it will belong to, and neither has an id until the save.
// The save must therefore know the kit's id by the time it writes the reference, whatever the
// order of the inserts.
TEST_F(ObjectStoreWork, AnObjectInsertedBeforeItsKitIsRelatedOnSave)
{
    auto store = openStore();
    RecordPtr snow = addObject(*store, nullptr, QStringLiteral("Snow"));
    RecordPtr winter = addKit(*store, QStringLiteral("Winter"));
    ASSERT_TRUE(snow->setRelated(QStringLiteral("kit"), winter).ok());
    ASSERT_TRUE(store->save().ok());
    auto reopened = openStore();
    EXPECT_EQ(fetchNames(*reopened, QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("kit.name"), QStringLiteral("Winter"))),
              QStringList{QStringLiteral("Snow")});
}

// Gathers an insert, a changed attribute, a changed relationship and a delete, then undoes them
// with a single rollback().
TEST_F(ObjectStoreWork, RollbackPutsTheRecordsInMemoryBack)
{
    auto store = openStore();
    RecordPtr spring = addKit(*store, QStringLiteral("Spring"));
    RecordPtr autumn = addKit(*store, QStringLiteral("Autumn"));
    RecordPtr rose = addObject(*store, spring, QStringLiteral("Rose"));
    ASSERT_TRUE(store->save().ok());
    // Taken after the save, so it describes the file as committed. The same digest at the end
    // shows that neither the rollback nor the save with nothing pending altered a byte.
    const QByteArray before = fileDigest(filePath());

    RecordPtr winter = addKit(*store, QStringLiteral("Winter"));
    rose->setValue(QStringLiteral("name"), QStringLiteral("Wild Rose"));
    // Rose moves to Autumn before Spring is removed. The other way round, the cascade would mark
    // Rose deleted first, and there would be no move to undo.
    rose->setRelated(QStringLiteral("kit"), autumn);
    store->remove(spring);
    EXPECT_TRUE(store->hasChanges());

    store->rollback();
    EXPECT_FALSE(store->hasChanges());
    // An insert has no saved state to return to, so Winter is Gone; the records with rows get
    // their saved values and relationships back.
    EXPECT_EQ(winter->state(), StoreRecord::State::Gone);
    EXPECT_EQ(rose->text(QStringLiteral("name")), QStringLiteral("Rose"));
    EXPECT_EQ(rose->related(QStringLiteral("kit")), spring);
    EXPECT_FALSE(rose->hasChanges());
    EXPECT_FALSE(spring->isDeleted());
    EXPECT_EQ(fetchNames(*store, QStringLiteral("Kit")), (QStringList{QStringLiteral("Spring"), QStringLiteral("Autumn")}));
    EXPECT_TRUE(store->save().ok());
    EXPECT_EQ(fileDigest(filePath()), before);
}

// A transient record is made from the schema alone, by a static function and without a store. It
// takes attribute values like any other record but stays outside every relationship, fetch and
// save.
TEST_F(ObjectStoreWork, ATransientRecordIsNeverSaved)
{
    auto store = openStore();
    RecordPtr allKits = ObjectStore::makeTransientRecord(kitSchema(), QStringLiteral("Kit"));
    ASSERT_TRUE(allKits);
    EXPECT_EQ(allKits->state(), StoreRecord::State::Transient);
    EXPECT_TRUE(allKits->setValue(QStringLiteral("name"), QStringLiteral("All Kits")).ok());
    EXPECT_EQ(allKits->text(QStringLiteral("name")), QStringLiteral("All Kits"));
    addKit(*store, QStringLiteral("Spring"));
    RecordPtr rose = addObject(*store, nullptr, QStringLiteral("Rose"));

    // Each way of bringing the record into the store's work is refused with Invalid: removing it,
    // making it Rose's kit, and naming it in a predicate. Its own setRelated() is refused even
    // with a null target, and its inverse is simply empty.
    EXPECT_EQ(store->remove(allKits).kind, StoreError::Invalid);
    EXPECT_EQ(rose->setRelated(QStringLiteral("kit"), allKits).kind, StoreError::Invalid);
    EXPECT_EQ(allKits->setRelated(QStringLiteral("kit"), nullptr).kind, StoreError::Invalid);
    EXPECT_TRUE(allKits->relatedRecords(QStringLiteral("objects")).isEmpty());
    EXPECT_EQ(store->fetch({QStringLiteral("Object"), StorePredicate::isRecord(QStringLiteral("kit"), allKits)}).error.kind,
              StoreError::Invalid);
    // The refused calls leave nothing behind that could spoil a save: Spring and Rose are written,
    // and Spring stays the only kit.
    ASSERT_TRUE(store->save().ok());
    EXPECT_EQ(fetchNames(*store, QStringLiteral("Kit")), QStringList{QStringLiteral("Spring")});
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT count(*) FROM Kit")).toInt(), 1);
    EXPECT_EQ(allKits->state(), StoreRecord::State::Transient);
    // An entity name the schema does not know gives a null pointer, not a record.
    EXPECT_FALSE(ObjectStore::makeTransientRecord(kitSchema(), QStringLiteral("Nobody")));
}

TEST_F(ObjectStoreWork, ARelatedRecordDeletedMeanwhileAnswersNothing)
{
    {
        auto store = openStore();
        addObject(*store, addKit(*store, QStringLiteral("Spring")), QStringLiteral("Rose"));
        ASSERT_TRUE(store->save().ok());
    }
    auto store = openStore();
    RecordPtr rose = store->fetch({QStringLiteral("Object")}).records.value(0);
    ASSERT_TRUE(rose);
    // Another program deletes the kit; this store never loaded it.
    withConnection(filePath(), [](QSqlDatabase &db) {
        // SQLite keeps the foreign_keys setting per connection, so switching it off here leaves
        // the store's own connection as it was.
        QSqlQuery query(db);
        query.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));  // keeps the object row, as a careless writer would
        ASSERT_TRUE(query.exec(QStringLiteral("DELETE FROM Kit")));
    });
    // Rose's row still refers to a kit that no longer exists. The lookup answers null, and a key
    // path through the missing kit matches nothing; neither is reported as a failure.
    EXPECT_FALSE(rose->related(QStringLiteral("kit")));
    EXPECT_TRUE(store->fetch({QStringLiteral("Object"), StorePredicate::equals(QStringLiteral("kit.name"), QStringLiteral("Spring"))})
                    .records.isEmpty());
}

TEST_F(ObjectStoreWork, AFailedSaveKeepsThePendingWork)
{
    auto store = openStore(QString(), {false, 50});
    addKit(*store, QStringLiteral("Spring"));
    // The store saves from inside the lambda, while this second connection holds the lock. In
    // SQLite, BEGIN EXCLUSIVE keeps other connections from writing until the transaction ends, so
    // the save must come back with Busy.
    withConnection(filePath(), [&](QSqlDatabase &db) {
        QSqlQuery lock(db);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        const StoreError e = store->save();
        // EXPECT and not ASSERT: an ASSERT would leave the lambda here, and the ROLLBACK that
        // frees the file for the second save would be skipped.
        EXPECT_EQ(e.kind, StoreError::Busy) << e.message.toStdString();
        lock.exec(QStringLiteral("ROLLBACK"));
    });
    // The failed save must leave the insert pending, so that calling save() again is all a caller
    // needs to do.
    EXPECT_TRUE(store->hasChanges());
    ASSERT_TRUE(store->save().ok());
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT name FROM Kit")).toString(), QStringLiteral("Spring"));
}

// Values a record refuses, and what it keeps meanwhile.
TEST_F(ObjectStoreWork, WrongValuesAreRefused)
{
    auto store = openStore();
    RecordPtr kit = addKit(*store, QStringLiteral("Spring"));
    RecordPtr object = addObject(*store, kit, QStringLiteral("Rose"), 3);
    struct Case {
        const char *what;
        RecordPtr record;
        QString key;
        QVariant value;
    };
    // A record checks types and does not convert. QVariant could turn "4" into 4 or 5 into "5" by
    // itself, and 2.5 would lose its fraction as an integer; all of these are refused, as are
    // unknown keys and a relationship passed to setValue().
    const Case cases[] = {
        {"an unknown key", kit, QStringLiteral("colour"), QStringLiteral("red")},
        {"a relationship as an attribute", object, QStringLiteral("kit"), QStringLiteral("Spring")},
        {"a number for text", kit, QStringLiteral("name"), 5},
        {"bytes for text", kit, QStringLiteral("name"), QByteArray("Spring")},
        {"text for an integer", object, QStringLiteral("index"), QStringLiteral("4")},
        {"a real for an integer", object, QStringLiteral("index"), 2.5},
        {"text for bytes", object, QStringLiteral("thumbnail"), QStringLiteral("png")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.record->setValue(c.key, c.value).kind, StoreError::Invalid) << c.what;
    // Each refusal leaves the earlier value in place: the name is still "Spring" and the index
    // still 3.
    EXPECT_EQ(kit->text(QStringLiteral("name")), QStringLiteral("Spring"));
    EXPECT_EQ(object->integer(QStringLiteral("index")), 3);
    EXPECT_EQ(object->setRelated(QStringLiteral("kit"), object).kind, StoreError::Invalid);  // an Object is no Kit
    // The counterpart of setting "kit" through setValue(): an attribute cannot be set through
    // setRelated().
    EXPECT_EQ(object->setRelated(QStringLiteral("name"), kit).kind, StoreError::Invalid);
    EXPECT_TRUE(object->setValue(QStringLiteral("tagString"), QVariant()).ok());  // missing is always allowed
}

// Records are held by shared handles and can outlive the open store. What needs only memory goes
// on working after close(); what needs the store does not.
TEST_F(ObjectStoreWork, AClosedStoresRecordsKeepTheirValuesAndRefuseChanges)
{
    auto store = openStore();
    RecordPtr kit = addKit(*store, QStringLiteral("Spring"));
    RecordPtr rose = addObject(*store, kit, QStringLiteral("Rose"));
    ASSERT_TRUE(store->save().ok());
    RecordPtr pending = addKit(*store, QStringLiteral("Pending"));
    // Closing discards unsaved work and does not write it. Pending becomes Gone, and the count at
    // the end still finds only Spring.
    store->close();
    EXPECT_FALSE(store->isOpen());
    EXPECT_EQ(pending->state(), StoreRecord::State::Gone);
    EXPECT_EQ(kit->text(QStringLiteral("name")), QStringLiteral("Spring"));
    // The value itself would be acceptable, so the error is NotOpen and not Invalid.
    EXPECT_EQ(kit->setValue(QStringLiteral("name"), QStringLiteral("Autumn")).kind, StoreError::NotOpen);
    EXPECT_FALSE(rose->related(QStringLiteral("kit")));  // no store to look it up in
    EXPECT_EQ(store->fetch({QStringLiteral("Kit")}).error.kind, StoreError::NotOpen);
    EXPECT_EQ(scalar(filePath(), QStringLiteral("SELECT count(*) FROM Kit")).toInt(), 1);
}

// removeFiles() is static and works from the path alone, so no store is opened here.
TEST_F(ObjectStoreWork, RemoveFilesTakesTheSidecarsToo)
{
    const QString path = filePath(QStringLiteral("data"));
    // The empty suffix stands for the database file itself; the other three are the names SQLite
    // gives to its rollback journal, write-ahead log and shared memory file.
    for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
        // The QFile goes out of scope at the end of each turn, which closes it. No file is still
        // held open when the removal runs, which matters on systems that refuse to delete open
        // files.
        QFile file(path + QLatin1String(suffix));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(ObjectStore::removeFiles(path));
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(suffix))) << suffix;
    EXPECT_TRUE(ObjectStore::removeFiles(path));  // nothing there is fine
}

}  // namespace
