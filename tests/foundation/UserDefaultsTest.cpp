/*
 * Checks a preferences store that answers from stored values first and registered ones second, and
 * keeps the stored ones in a property list file. Values are reduced to a small set of kinds when
 * set, then written when the event loop runs, on synchronize() or at destruction. The tests look
 * at the result both through the object and by parsing the file directly, since a second object on
 * the same path could be answered from shared memory. Where a restart matters, the file is copied
 * to a path not yet opened. The rest covers other writers, failed saves, damaged files and the
 * shared instance.
 */
#include "UserDefaults.h"

#include "NotificationCenter.h"
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "TempHome.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointF>
#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>

namespace {

class UserDefaultsTest : public TempHomeTest
{
protected:
    // A different folder gives a second file below the same test home, used where the process must
    // not have opened the path before.
    QString prefsPath(const QString &folder = QStringLiteral("prefs")) const
    {
        return homePath() + QLatin1Char('/') + folder + QStringLiteral("/Preferences.plist");
    }

    // What is on disk, read without going through QSettings (which shares state within the process).
    static QVariantMap fileContents(const QString &path)
    {
        PropertyList::Error error;
        // Parses the file anew on each call. A root that is not a dictionary turns into an empty
        // map, so comparisons with expected content fail instead of crashing.
        const QVariant root = PropertyList::readFile(path, &error);
        EXPECT_FALSE(error.isError()) << error.toString().toStdString();
        return root.toMap();
    }

    // Returns void because ASSERT_TRUE needs that. A failure here ends this helper but not the
    // test that called it.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // Tests plant files before any UserDefaults has had a reason to create the folder.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so the comparison in the caller fails with
        // a readable difference.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(UserDefaultsTest, StoredValueWinsOverRegisteredWhichWinsOverNothing)
{
    UserDefaults defaults(prefsPath());
    defaults.registerDefaults({{"Image Quality", 150}, {"Show Grid", false}});
    defaults.registerDefaults({{"Image Quality", 200}, {"Units Type", 1}});  // merges, later wins
    // Two keys from the first call and two from the second, with Image Quality in both, make
    // three.
    EXPECT_EQ(defaults.registeredDefaults().size(), 3);

    EXPECT_EQ(defaults.integerForKey("Image Quality"), 200);
    EXPECT_FALSE(defaults.hasStoredValue("Image Quality"));
    EXPECT_FALSE(defaults.objectForKey("Never Registered").isValid());

    defaults.setInteger(300, "Image Quality");
    EXPECT_TRUE(defaults.hasStoredValue("Image Quality"));
    EXPECT_EQ(defaults.integerForKey("Image Quality"), 300);

    defaults.removeObjectForKey("Image Quality");
    // Removing takes away the stored value alone. The registered 200 was hidden by the 300, not
    // replaced, and shows again.
    EXPECT_FALSE(defaults.hasStoredValue("Image Quality"));
    EXPECT_EQ(defaults.integerForKey("Image Quality"), 200);

    // Storing the invalid value is a removal too.
    defaults.setBool(true, "Show Grid");
    // The call returns true, unlike one with a value that cannot be stored. After it the key reads
    // false, which is the registered value and not the true stored just before.
    EXPECT_TRUE(defaults.setObject(QVariant(), "Show Grid"));
    EXPECT_FALSE(defaults.boolForKey("Show Grid"));
    EXPECT_FALSE(defaults.hasStoredValue("Show Grid"));
}

TEST_F(UserDefaultsTest, TypedReadersConvertTheWayThePlatformDoes)
{
    struct Case {
        const char *name;
        QVariant stored;
        int integer;
        double real;
        bool flag;
        const char *string;  // nullptr: a null string
    };
    // Text is read as far as it starts with a number, so 2.5cm gives 2 and 2.5. Its boolean
    // follows the integer part or a word such as YES, which makes the text 0.5 false, while the
    // real number 0.25 is true because it is not zero. Integers too large for an int stop at
    // INT_MAX, though the double keeps the full size. Data and arrays are not converted.
    const Case cases[] = {
        {"number with a unit", QStringLiteral("300 dpi"), 300, 300, true, "300 dpi"},
        {"YES", QStringLiteral("YES"), 0, 0, true, "YES"},
        {"true", QStringLiteral("true"), 0, 0, true, "true"},
        {"NO", QStringLiteral("NO"), 0, 0, false, "NO"},
        {"signed with space", QStringLiteral("  -5"), -5, -5, true, "  -5"},
        {"real text", QStringLiteral("2.5cm"), 2, 2.5, true, "2.5cm"},
        {"zero point five text", QStringLiteral("0.5"), 0, 0.5, false, "0.5"},
        {"overflowing integer text", QStringLiteral("99999999999"), INT_MAX, 99999999999.0, true, "99999999999"},
        {"integer", 7, 7, 7, true, "7"},
        {"negative integer", -3, -3, -3, true, "-3"},
        {"real", 2.75, 2, 2.75, true, "2.75"},
        {"real zero", 0.0, 0, 0, false, "0"},
        {"small real", 0.25, 0, 0.25, true, "0.25"},
        {"true boolean", true, 1, 1, true, "1"},
        {"false boolean", false, 0, 0, false, "0"},
        {"data", QByteArray("12"), 0, 0, false, nullptr},
        {"array", QVariantList{1}, 0, 0, false, nullptr},
    };
    UserDefaults defaults(prefsPath());
    for (const Case &c : cases) {
        // The rows share one key, so each has to replace the value and the kind left by the row
        // before.
        ASSERT_TRUE(defaults.setObject(c.stored, "k")) << c.name;
        EXPECT_EQ(defaults.integerForKey("k"), c.integer) << c.name;
        EXPECT_DOUBLE_EQ(defaults.doubleForKey("k"), c.real) << c.name;
        EXPECT_FLOAT_EQ(defaults.floatForKey("k"), float(c.real)) << c.name;
        EXPECT_EQ(defaults.boolForKey("k"), c.flag) << c.name;
        EXPECT_EQ(defaults.stringForKey("k").toStdString(), c.string ? c.string : "") << c.name;
        // Needed beside the line above, because toStdString() turns a null string and an empty one
        // into the same text.
        EXPECT_EQ(defaults.stringForKey("k").isNull(), c.string == nullptr) << c.name;
    }
    // Missing keys read as the empty value of each type.
    EXPECT_EQ(defaults.integerForKey("missing"), 0);
    EXPECT_FALSE(defaults.boolForKey("missing"));
    EXPECT_TRUE(defaults.stringForKey("missing").isNull());
}

TEST_F(UserDefaultsTest, ContainerReadersAnswerOnlyTheirKind)
{
    UserDefaults defaults(prefsPath());
    defaults.setObject(QStringList{"a", "b"}, "strings");
    defaults.setObject(QVariantList{QStringLiteral("a"), 2}, "mixed");
    defaults.setObject(QVariant::fromValue(PlistDictionary{{"XLoc", 10.5}, {"ToolTag", 3}}), "ordered");
    // The length is passed explicitly, so the array holds exactly these two bytes.
    defaults.setObject(QByteArray("\x01\x02", 2), "data");

    EXPECT_EQ(defaults.stringArrayForKey("strings"), (QStringList{"a", "b"}));
    EXPECT_EQ(defaults.arrayForKey("strings").size(), 2);
    // One element that is not a string empties the whole result; the strings are not picked out of
    // a mixed list.
    EXPECT_TRUE(defaults.stringArrayForKey("mixed").isEmpty());
    EXPECT_EQ(defaults.arrayForKey("mixed").size(), 2);
    // An ordered dictionary went in, yet the plain map reader finds it, because it was converted
    // when it was set.
    EXPECT_EQ(defaults.dictionaryForKey("ordered").value("ToolTag").toInt(), 3);
    EXPECT_EQ(defaults.dataForKey("data"), QByteArray("\x01\x02", 2));

    // A stored value of another kind reads like a missing one: empty list, empty map, null data.
    EXPECT_TRUE(defaults.arrayForKey("data").isEmpty());
    EXPECT_TRUE(defaults.dictionaryForKey("strings").isEmpty());
    EXPECT_TRUE(defaults.dataForKey("strings").isNull());
}

// One sample of each kind, already in the form the store gives back: integers as qint64,
// containers as QVariantList and QVariantMap. That lets the tests demand identical types and not
// just equal values.
QVariantMap everyKind()
{
    return {
        {"string", QStringLiteral("Fotoalbum \u00e9\u4e2d")},
        {"data", QByteArray("\x00\xff", 2)},
        {"integer", qint64(-42)},
        {"large integer", qint64(1) << 40},
        {"real", 0.1},
        {"boolean", true},
        {"date", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10), Qt::UTC)},
        {"array", QVariantList{QStringLiteral("x"), qint64(1), false}},
        {"dictionary", QVariantMap{{"ToolTag", qint64(3)}, {"XLoc", 12.5}, {"Nested", QVariantMap{{"k", QStringLiteral("v")}}}}},
    };
}

// Equal values of equal kinds at every level.
void expectSameKinds(const QVariant &actual, const QVariant &expected, const std::string &where)
{
    // Types are compared first, because QVariant finds numbers of different types equal: a qint64
    // 1 and an int 1 would pass the comparison at the end.
    ASSERT_EQ(actual.metaType(), expected.metaType()) << where;
    if (expected.metaType().id() == QMetaType::QVariantMap) {
        const QVariantMap a = actual.toMap(), e = expected.toMap();
        // A map lists its keys in sorted order, so comparing the two lists also shows missing or
        // extra keys.
        ASSERT_EQ(a.keys(), e.keys()) << where;
        // Containers are walked instead of compared whole, since that comparison would overlook a
        // changed number type deep inside. The path grows along the way, as in
        // file/dictionary/Nested/k.
        for (const QString &key : e.keys())
            expectSameKinds(a.value(key), e.value(key), where + "/" + key.toStdString());
    } else if (expected.metaType().id() == QMetaType::QVariantList) {
        const QVariantList a = actual.toList(), e = expected.toList();
        // Stops here when the sizes differ, which keeps the index in the loop below within both
        // lists.
        ASSERT_EQ(a.size(), e.size()) << where;
        for (qsizetype i = 0; i < e.size(); ++i)
            expectSameKinds(a.at(i), e.at(i), where + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(actual, expected) << where;
    }
}

TEST_F(UserDefaultsTest, EveryKindKeepsItsKindOnDiskAndBack)
{
    const QVariantMap values = everyKind();
    {
        UserDefaults defaults(prefsPath());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ASSERT_TRUE(defaults.setObject(it.value(), it.key())) << it.key().toStdString();
        // Before the file is involved, the values already read in their stored form.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            expectSameKinds(defaults.objectForKey(it.key()), it.value(), "in memory " + it.key().toStdString());
        ASSERT_TRUE(defaults.synchronize());
    }
    // Checks the written file itself. Looking only through UserDefaults could hide a wrong kind on
    // disk that is converted back on reading.
    expectSameKinds(fileContents(prefsPath()), values, "file");

    // A file this process never opened, as after a restart.
    const QString copy = prefsPath(QStringLiteral("restarted"));
    // QFile::copy does not create folders.
    QDir().mkpath(QFileInfo(copy).absolutePath());
    ASSERT_TRUE(QFile::copy(prefsPath(), copy));
    UserDefaults restarted(copy);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        expectSameKinds(restarted.objectForKey(it.key()), it.value(), "restarted " + it.key().toStdString());
}

TEST_F(UserDefaultsTest, ValuesAreStoredInOneFormWhateverWasPassed)
{
    UserDefaults defaults(prefsPath());
    defaults.setInteger(5, "int");
    defaults.setObject(QVariant::fromValue(short(-2)), "short");
    // The value is 2 to the power of 63, one more than a qint64 can hold. It has to stay unsigned,
    // or it would turn negative.
    defaults.setObject(QVariant::fromValue(quint64(1) << 63), "huge unsigned");
    defaults.setFloat(0.1f, "float");
    defaults.setObject(QStringList{"a"}, "string list");
    defaults.setObject(QVariantHash{{"k", 1}}, "hash");
    // The insertion order b, a is lost here: the stored form is a QVariantMap, which sorts its
    // keys.
    defaults.setObject(QVariant::fromValue(PlistDictionary{{"b", 1}, {"a", 2}}), "ordered");
    // The conversion has to reach into containers: the unsigned 1, two levels down, comes back as
    // a qint64.
    defaults.setObject(QVariantList{QVariantMap{{"x", 1u}}}, "nested");

    EXPECT_EQ(defaults.objectForKey("int").metaType().id(), QMetaType::LongLong);
    EXPECT_EQ(defaults.objectForKey("short"), QVariant::fromValue(qint64(-2)));
    EXPECT_EQ(defaults.objectForKey("huge unsigned").metaType().id(), QMetaType::ULongLong);
    EXPECT_EQ(defaults.objectForKey("float").metaType().id(), QMetaType::Double);
    // Widening a float to a double loses nothing, so narrowing it again gives exactly the same
    // float.
    EXPECT_EQ(defaults.floatForKey("float"), 0.1f);
    expectSameKinds(defaults.objectForKey("string list"), QVariantList{QStringLiteral("a")}, "string list");
    expectSameKinds(defaults.objectForKey("hash"), QVariantMap{{"k", qint64(1)}}, "hash");
    expectSameKinds(defaults.objectForKey("ordered"), QVariantMap{{"a", qint64(2)}, {"b", qint64(1)}}, "ordered");
    expectSameKinds(defaults.objectForKey("nested"), QVariantList{QVariantMap{{"x", qint64(1)}}}, "nested");
}

TEST_F(UserDefaultsTest, KeysRoundTripExactly)
{
    // QSettings would read these as groups, fold the separators or refuse the empty key.
    const QStringList keys{
        "AutoRecover Save Interval", "Width/Height", "/leading", "trailing/", "a//b", "back\\slash",
        "50% off", "%2F", "%", "", "Äpfel und Birnen", "General", "a/b\\c%d",
    };
    {
        UserDefaults defaults(prefsPath());
        // The index serves as the value, so that two keys folded into one show up as a wrong
        // number.
        for (qsizetype i = 0; i < keys.size(); ++i)
            ASSERT_TRUE(defaults.setObject(qint64(i), keys.at(i)));
        // A separate loop, run after all keys are set; checking right after each set would miss a
        // later key overwriting an earlier one.
        for (qsizetype i = 0; i < keys.size(); ++i)
            EXPECT_EQ(defaults.integerForKey(keys.at(i)), i) << keys.at(i).toStdString();
        ASSERT_TRUE(defaults.synchronize());
    }
    // The file's map returns its keys sorted, so the expected list has to be sorted too. It must
    // hold the plain keys, with no trace of any escaping.
    QStringList sorted = keys;
    sorted.sort();
    EXPECT_EQ(fileContents(prefsPath()).keys(), sorted);

    const QString copy = prefsPath(QStringLiteral("restarted"));
    QDir().mkpath(QFileInfo(copy).absolutePath());
    ASSERT_TRUE(QFile::copy(prefsPath(), copy));
    UserDefaults restarted(copy);
    for (qsizetype i = 0; i < keys.size(); ++i)
        EXPECT_EQ(restarted.integerForKey(keys.at(i)), i) << keys.at(i).toStdString();
    // Removing one of the slashed keys removes only it.
    restarted.removeObjectForKey("a//b");
    EXPECT_FALSE(restarted.hasStoredValue("a//b"));
    // Shares the beginning a/ with the removed key. If slashes were treated as group separators, a
    // removal could take this key along.
    EXPECT_TRUE(restarted.hasStoredValue("a/b\\c%d"));
    EXPECT_TRUE(restarted.hasStoredValue("Width/Height"));
}

TEST_F(UserDefaultsTest, AnotherWriterIsSeenAfterSynchronize)
{
    UserDefaults defaults(prefsPath());
    defaults.setString(QStringLiteral("mine"), "Author Name");
    ASSERT_TRUE(defaults.synchronize());

    // Another process rewrites the file.
    ASSERT_TRUE(PropertyList::writeXmlFile(prefsPath(), QVariantMap{{"Author Name", QStringLiteral("theirs, longer")},
                                                                    {"Units Type", qint64(2)}}));
    // Nothing of ours is waiting to be written, so this call just has to pick up what the other
    // writer left.
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_EQ(defaults.stringForKey("Author Name"), QStringLiteral("theirs, longer"));
    EXPECT_EQ(defaults.integerForKey("Units Type"), 2);

    // Changes are merged key by key: ours do not wipe theirs.
    defaults.setBool(true, "Show Grid");
    // Saving must add our change to the current content of the file. Writing out just what this
    // object had set would lose Units Type.
    ASSERT_TRUE(defaults.synchronize());
    const QVariantMap onDisk = fileContents(prefsPath());
    EXPECT_EQ(onDisk.value("Units Type"), QVariant(qint64(2)));
    EXPECT_EQ(onDisk.value("Show Grid"), QVariant(true));
}

TEST_F(UserDefaultsTest, ChangesAreWrittenSoonAndOnDestruction)
{
    {
        UserDefaults defaults(prefsPath());
        defaults.setInteger(9, "Grid Guide Spacing");
        // Without an explicit synchronize: the write is queued on the event loop.
        QCoreApplication::sendPostedEvents();
        // Reads the disk and not the object, which would return 9 even if nothing had been
        // written.
        EXPECT_EQ(fileContents(prefsPath()).value("Grid Guide Spacing"), QVariant(qint64(9)));
        // No events are delivered after this, so the destructor is what has to write it. The new
        // number tells that write from the earlier one.
        defaults.setInteger(10, "Grid Guide Spacing");
    }
    EXPECT_EQ(fileContents(prefsPath()).value("Grid Guide Spacing"), QVariant(qint64(10)));
}

TEST_F(UserDefaultsTest, SavingWritesBesideAndRenames)
{
    UserDefaults defaults(prefsPath());
    defaults.setInteger(1, "a");
    ASSERT_TRUE(defaults.synchronize());
    // The word struct is required, because stat is also the name of the function called below.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(prefsPath()).constData(), &before), 0);

    // A different value, so that the second synchronize has something to write.
    defaults.setInteger(2, "a");
    ASSERT_TRUE(defaults.synchronize());
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(prefsPath()).constData(), &after), 0);
    // A new file took the old one's place: writing in place would keep the inode, and a crash half
    // way would leave half a file.
    EXPECT_NE(before.st_ino, after.st_ino);
    // Nothing is left behind beside it (no temporary file, no lock).
    EXPECT_EQ(QDir(QFileInfo(prefsPath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Preferences.plist"});
}

TEST_F(UserDefaultsTest, AFailedSaveIsReportedAndRetried)
{
    // The folder cannot be made while a plain file holds its name.
    const QString blocker = homePath() + QStringLiteral("/blocked");
    // A plain file takes the name of the parent folder, so creating the folder fails whatever
    // rights the user running the test has.
    writeFile(blocker, "not a folder");
    const QString path = blocker + QStringLiteral("/Preferences.plist");
    UserDefaults defaults(path);
    defaults.setInteger(4, "Bleed Size");
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(defaults.integerForKey("Bleed Size"), 4);  // still held

    ASSERT_TRUE(QFile::remove(blocker));
    ASSERT_TRUE(QDir().mkpath(blocker));
    // Nothing has been set since the failure, so this succeeds in writing the value only if the
    // failed save kept it marked as unsaved.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(fileContents(path).value("Bleed Size"), QVariant(qint64(4)));
}

TEST_F(UserDefaultsTest, ValuesAPropertyListCannotHoldAreRefused)
{
    UserDefaults defaults(prefsPath());
    // Each refusal below is checked against this value: it must neither be replaced nor removed.
    defaults.setString(QStringLiteral("kept"), "k");
    int notifications = 0;
    // Connected after the first set, so the count starts at zero for the refused values.
    QObject::connect(&defaults, &UserDefaults::valueChanged, [&](const QString &) { ++notifications; });
    // An invalid value on its own means removal and is accepted, but inside a list or map it is
    // refused. One bad element rejects its whole container: the 1 beside the colour is not stored
    // either. The last row is a date type that holds no date.
    const QVariant refused[] = {
        QColor(Qt::red),
        QPointF(1, 2),
        QVariantList{1, QColor(Qt::red)},
        QVariantList{QVariant()},
        QVariantMap{{"x", QVariant()}},
        QDateTime(),
    };
    for (const QVariant &value : refused) {
        EXPECT_FALSE(defaults.setObject(value, "k")) << value.metaType().name();
        EXPECT_EQ(defaults.stringForKey("k"), QStringLiteral("kept"));
    }
    // A refused value changes nothing, so nothing may be announced.
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(defaults.synchronize());
}

TEST_F(UserDefaultsTest, ChangesAreAnnouncedBySignalAndNotification)
{
    UserDefaults defaults(prefsPath());
    QStringList signalled;
    QObject::connect(&defaults, &UserDefaults::valueChanged, [&](const QString &key) { signalled << key; });
    QList<QVariantMap> posted;
    // Just an address to identify the observer by; its value is not used.
    int observer = 0;
    // Passing &defaults as the sender keeps out changes made to other instances, such as the
    // shared one.
    NotificationCenter::defaultCenter().addObserver(&observer, UserDefaults::DidChangeNotification, &defaults,
                                                    [&](const Notification &n) {
                                                        EXPECT_EQ(n.objectAs<UserDefaults>(), &defaults);
                                                        posted << n.userInfo();
                                                    });
    defaults.setBool(true, "Snap To Grid");
    defaults.setBool(true, "Snap To Grid");  // a set is a change even when the value is the same
    defaults.removeObjectForKey("Snap To Grid");
    defaults.removeObjectForKey("Snap To Grid");  // nothing stored: nothing to announce
    defaults.registerDefaults({{"Show Grid", true}});  // registration is not a change
    // The closure refers to locals of this test, while the centre lives on after it.
    NotificationCenter::defaultCenter().removeObserver(&observer);

    EXPECT_EQ(signalled, (QStringList{"Snap To Grid", "Snap To Grid", "Snap To Grid"}));
    // Two sets and one removal, the same three changes that the signal reported.
    ASSERT_EQ(posted.size(), 3);
    EXPECT_EQ(posted.first(), (QVariantMap{{"key", QStringLiteral("Snap To Grid")}}));
    EXPECT_EQ(UserDefaults::DidChangeNotification, QStringLiteral("UserDefaultsDidChangeNotification"));
}

TEST_F(UserDefaultsTest, ADamagedFileIsSetAsideAndStartupGoesOn)
{
    // Four ways to be unusable: XML cut off in the middle, bytes that are no property list, a
    // sound list whose root is an array, and a different text format. The binary row passes its
    // length of 17 because it starts with a zero byte.
    const QByteArray damaged[] = {
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Units Type</key><integer>2",
        QByteArray("\x00\x01\x02 binary junk \xff", 17),
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>not a dictionary</string></array></plist>",
        "{ \"Units Type\" = 2; }",  // old-style text is not what this file holds
    };
    for (const QByteArray &content : damaged) {
        // Printed as hex, since one row is not readable text.
        SCOPED_TRACE(content.toHex().toStdString());
        writeFile(prefsPath(), content);
        // Setting the damaged file aside has to replace an earlier one of that name. A rename that
        // refuses to overwrite would leave the old content here.
        writeFile(prefsPath() + QStringLiteral(".corrupt"), "an older damaged file");
        {
            UserDefaults defaults(prefsPath());
            defaults.registerDefaults({{"Units Type", 0}});
            // The registered value answers, including for the first row, whose text breaks off
            // right after a 2 for this very key.
            EXPECT_EQ(defaults.integerForKey("Units Type"), 0);
            EXPECT_FALSE(defaults.hasStoredValue("Units Type"));
            defaults.setInteger(1, "Units Type");
            EXPECT_TRUE(defaults.synchronize());
        }
        // The damaged bytes are kept exactly as they were, and the later save went to the normal
        // path without touching them.
        EXPECT_EQ(readBytes(prefsPath() + QStringLiteral(".corrupt")), content);
        EXPECT_EQ(fileContents(prefsPath()), (QVariantMap{{"Units Type", qint64(1)}}));
    }
}

TEST_F(UserDefaultsTest, AnEmptyFileIsNoDamage)
{
    // Creates a file of zero bytes, which is treated like one without any values and not moved
    // aside.
    writeFile(prefsPath(), QByteArray());
    UserDefaults defaults(prefsPath());
    EXPECT_FALSE(defaults.hasStoredValue("x"));
    EXPECT_FALSE(QFile::exists(prefsPath() + QStringLiteral(".corrupt")));
}

TEST_F(UserDefaultsTest, StandardDefaultsLiveInTheConfigFolderAndResetReopens)
{
    // Built from the environment variable as it is at this moment, because the test home decides
    // where it points.
    const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Albumora/Preferences.plist");
    EXPECT_EQ(UserDefaults::standardFilePath(), expected);
    UserDefaults &shared = UserDefaults::standardUserDefaults();
    EXPECT_EQ(&shared, &UserDefaults::standardUserDefaults());
    EXPECT_EQ(shared.filePath(), expected);
    shared.registerDefaults({{"Print Quality", 300}});
    // Differs from the registered 300, so that the final check can tell a value read from the file
    // from a registered one.
    shared.setInteger(600, "Print Quality");

    // Reset writes and drops the instance, registration included; the next one reads the file.
    UserDefaults::resetStandardUserDefaults();
    // No synchronize came before, so the reset itself must have saved the value. The reference
    // taken above is no longer valid from here on, which is why the checks below use a new one.
    EXPECT_EQ(fileContents(expected).value("Print Quality"), QVariant(qint64(600)));
    UserDefaults &reopened = UserDefaults::standardUserDefaults();
    EXPECT_TRUE(reopened.registeredDefaults().isEmpty());
    EXPECT_EQ(reopened.integerForKey("Print Quality"), 600);
}

TEST_F(UserDefaultsTest, EachTestHomeStartsWithFreshStandardDefaults)
{
    // The fixture's home replaced the one of the whole run: nothing from other tests is visible.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().hasStoredValue("Print Quality"));
    // The path has to follow the current home. One worked out once and kept would still point into
    // the home of an earlier test.
    EXPECT_TRUE(UserDefaults::standardFilePath().startsWith(homePath()));
}

}  // namespace
