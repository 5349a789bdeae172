// Class initialisation: every registered default with its kind, a registration that never reaches
// the user's file, and the folder tree of a fresh home with the clip-art and Elements moves.
#include "ASAppController.h"
#include "ASShellContext.h"
#include "AppContext.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Runs ASAppController's class initialisation against a temporary home and checks what it leaves
// in the preferences, in the shared contexts and on disk. SetUp() points the system support and
// bundle folders into that home but initialises nothing, because most tests must first lay out
// shipped and user files with makeFile() or mkpath(). A test then calls initialize(), or
// setupClipArtFolders() alone, and reads the results back through the same path helpers. The
// folder overrides and the standard UserDefaults outlive a single test, so they are set or reset
// before each one and withdrawn after it.
class ClassInitialisationTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        UserDefaults::resetStandardUserDefaults();
        // Only the paths are set here; a test that wants something shipped creates it below them.
        ASAppController::setSystemSupportFolder(homePath() + QStringLiteral("/system/Veltrane"));
        ASAppController::setBundleResourceFolder(homePath() + QStringLiteral("/bundle"));
    }
    void TearDown() override
    {
        // The overrides name paths inside this test's home, so they are withdrawn before the base
        // class ends its part and before a later test in the process could meet them.
        ASAppController::setSystemSupportFolder(QString());
        ASAppController::setBundleResourceFolder(QString());
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    // Makes the missing parent folders too, and replaces the content of a file that is already
    // there. The file is closed when the helper returns, so its bytes are readable by then. A
    // failed ASSERT leaves only this helper: the failure is recorded, but the calling test carries
    // on.
    void makeFile(const QString &path, const QByteArray &bytes = "x")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Must stay on the same root that SetUp() gives to setBundleResourceFolder(), or the staged
    // files would not be the ones the initialisation finds.
    QString bundle(const QString &name) const { return homePath() + QStringLiteral("/bundle/") + name; }
    QString userSupport(const QString &name = {}) const { return ASAppController::supportFolder() + QLatin1Char('/') + name; }
    // Being a member, the scope is in place before SetUp() runs and lasts until after TearDown().
    // GoogleTest builds a new fixture object for each test, so each one gets a scope of its own.
    ASApplicationContext::Scope m_contextScope;
};

// The table is the complete list in registration order. A default that is added, removed, moved or
// given another type needs the same change here.
TEST_F(ClassInitialisationTest, EveryRegisteredDefaultReadsBackWithItsKind)
{
    ASSERT_TRUE(ASAppController::initialize());
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    struct Kind {
        const char *key;
        QMetaType::Type type;
        QVariant value;
    };
    const QVariant yes(true), no(false);
    // Makes the variant a LongLong. A bare QVariant(300) would hold an Int and fail the type check
    // below, although the number is the same.
    const auto i = [](qint64 v) { return QVariant::fromValue(v); };
    // The kind matters even where the values look alike: "Table Font Size" is an integer zero,
    // "Last Checked For Updates" a floating-point one.
    const Kind table[] = {
        {"New Preferences", QMetaType::Bool, yes}, {"Second Launch", QMetaType::Bool, no},
        {"Table Font Size", QMetaType::LongLong, i(0)}, {"Update Frequency", QMetaType::LongLong, i(1)},
        {"Last Checked For Updates", QMetaType::Double, 0.0}, {"Display First Name First", QMetaType::Bool, yes},
        {"Contact Sort Field", QMetaType::LongLong, i(0)}, {"Draw Dynamic Guides", QMetaType::Bool, yes},
        {"Units Type", QMetaType::LongLong, i(0)}, {"Grid Spacing", QMetaType::Double, 9.0},
        {"Grid Guide Spacing", QMetaType::LongLong, i(8)}, {"Show Grid", QMetaType::Bool, no},
        {"Show Grid Below", QMetaType::Bool, no}, {"Snap To Grid", QMetaType::Bool, no},
        {"Draw Crop Marks", QMetaType::Bool, no}, {"Draw Label Outlines", QMetaType::Bool, yes},
        {"Crop To Labels", QMetaType::Bool, yes}, {"Bleed Size", QMetaType::LongLong, i(0)},
        {"Print Quality", QMetaType::LongLong, i(300)}, {"Image Quality", QMetaType::LongLong, i(150)},
        {"Preferred Printer", QMetaType::LongLong, i(0)}, {"My Person ID", QMetaType::QString, QString(QLatin1String(""))},
        {"My Logo", QMetaType::QByteArray, QByteArray("")}, {"My Signature", QMetaType::QByteArray, QByteArray("")},
        {"Show Columns", QMetaType::Bool, no}, {"Column 1 Width", QMetaType::Double, 140.0},
        {"Column 1 Width v2", QMetaType::Double, 200.0}, {"Column 2 Width", QMetaType::Double, 150.0},
        {"Show Unlock Info Sheet", QMetaType::Bool, yes}, {"Show Lock Info Sheet", QMetaType::Bool, yes},
        {"Confirm Delete Favorite", QMetaType::Bool, yes}, {"Confirm Delete Favorite Collection", QMetaType::Bool, yes},
        {"Confirm Delete Text Object", QMetaType::Bool, yes}, {"Confirm Delete Field", QMetaType::Bool, yes},
        {"Graphics Drawer Open", QMetaType::LongLong, i(-1)}, {"Graphics Drawer Width", QMetaType::Double, 211.0},
        {"Graphics Drawer Selection", QMetaType::LongLong, i(0)}, {"Fields Drawer Width", QMetaType::Double, 211.0},
        {"Fields Drawer Mode", QMetaType::LongLong, i(0)}, {"Scrapbook Drawer Width", QMetaType::Double, 211.0},
        {"Text Drawer Width", QMetaType::Double, 211.0}, {"Shape Document Index", QMetaType::LongLong, i(0)},
        {"Shape Cell Size", QMetaType::QString, QStringLiteral("{55, 55}")},
        {"Clip Art Cell Size", QMetaType::QString, QStringLiteral("{61, 81}")},
        {"Clip Art Search ALL Words", QMetaType::Bool, yes}, {"Clip Art Category Height", QMetaType::Double, 51.0},
        {"iPhoto Cell Size", QMetaType::QString, QStringLiteral("{61, 81}")},
        {"iPhoto Category Height", QMetaType::Double, 51.0},
        {"Mask Cell Size", QMetaType::QString, QStringLiteral("{61, 81}")},
        {"Scrapbook Cell Size", QMetaType::QString, QStringLiteral("{82, 82}")},
        {"Shapes Outline Height", QMetaType::Double, 0.0}, {"Favorites Outline Height", QMetaType::Double, 65.0},
        {"Shapes Collection Index", QMetaType::LongLong, i(0)}, {"Favorites Collection Index", QMetaType::LongLong, i(0)},
        {"Scrapbook Outline Height", QMetaType::Double, 130.0}, {"Scrapbook Collection Index", QMetaType::LongLong, i(0)},
        {"Ask To Use Paper Element", QMetaType::Bool, yes}, {"Print Country", QMetaType::LongLong, i(2)},
        {"Layout Sheet Size", QMetaType::QString, QStringLiteral("{734, 542}")},
        {"Layout Sheet Document List Width", QMetaType::Double, 200.0},
        {"Recent Layouts Array", QMetaType::QVariantList, QVariantList()},
        {"Layout Sheet Selected PaperCode", QMetaType::QString, QStringLiteral("5881")},
        {"AutoRecover Save Interval", QMetaType::LongLong, i(5)}, {"Show Contextual Inspector", QMetaType::Bool, yes},
        {"Standalone Inspector Location", QMetaType::QString, QStringLiteral("{-1, -1}")},
        {"Crop Constraint Type", QMetaType::LongLong, i(0)},
        {"Crop Constraint Custom Ratio", QMetaType::QString, QStringLiteral("{6, 4}")},
        {"Check For Version 1 Files", QMetaType::Bool, yes}, {"Smart Inspector Window Gap", QMetaType::LongLong, i(5)},
        {"Page Save Prompt", QMetaType::Bool, yes}, {"Notify User When File Is Added", QMetaType::Bool, yes},
        {"Album Table Height", QMetaType::Double, 75.0}, {"Tessakit Zoom Setting 1", QMetaType::Double, 0.4},
        {"Tessakit Zoom Setting 2", QMetaType::Double, 0.4}, {"Show Group HUD Window", QMetaType::Bool, yes},
    };
    QStringList expectedOrder;
    for (const Kind &k : table) {
        SCOPED_TRACE(k.key);
        const QVariant value = defaults.objectForKey(QLatin1String(k.key));
        // Checked apart from the value because QVariant compares numbers across types: a Double
        // 0.0 equals a LongLong 0, so the next line alone would let a changed kind through. A key
        // that is not registered gives an invalid variant and fails here.
        EXPECT_EQ(value.typeId(), int(k.type));
        EXPECT_EQ(value, k.value);
        expectedOrder.append(QLatin1String(k.key));
    }
    // The loop above only finds keys the table knows. Comparing the two whole lists also catches a
    // registered key that the table lacks, a duplicate and a changed order.
    QStringList order;
    for (const auto &[key, value] : ASAppController::registeredDefaultList())
        order.append(key);
    EXPECT_EQ(order, expectedOrder);  // the registration order, every key once
    EXPECT_EQ(appContext().ASImageDisplayDPI, 150.0);
    // Keys the neighbours read without registering them read as absent.
    for (const char *key : {"SkipWelcomeWindow", "SingleColumnPageTableKey", "Standalone Inspector Array", "NSColorPanelMode"})
        EXPECT_FALSE(defaults.objectForKey(QLatin1String(key)).isValid()) << key;
}

TEST_F(ClassInitialisationTest, ThePreferencesFileHoldsOnlyWhatTheUserChanged)
{
    ASSERT_TRUE(ASAppController::initialize());
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // 300 differs from the registered 150, so reading 300 back below proves that the value came
    // from the file.
    defaults.setInteger(300, QStringLiteral("Image Quality"));
    // Writes the change to disk before the second object opens the same file.
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults reread(defaults.filePath());  // the file alone, without a registration
    int stored = 0;
    // Asks for stored values only, over all the registered keys including the changed one, so the
    // sum must be exactly 1. A higher count would mean that registered defaults had leaked into
    // the file.
    for (const auto &[key, value] : ASAppController::registeredDefaultList())
        stored += reread.hasStoredValue(key) ? 1 : 0;
    EXPECT_EQ(stored, 1);
    EXPECT_EQ(reread.integerForKey(QStringLiteral("Image Quality")), 300);
    // The standard object answers {82, 82} for this key from its registration; this object has
    // none, and the file must not supply it.
    EXPECT_FALSE(reread.objectForKey(QStringLiteral("Scrapbook Cell Size")).isValid());
}

TEST_F(ClassInitialisationTest, AFreshHomeGetsTheFolderTree)
{
    ASSERT_TRUE(ASAppController::initialize());
    const QString support = appContext().ASApplicationSupportPath;
    for (const QString &folder : {ASAppController::cacheFolder(), appContext().ASTemporaryFilesPath, ASAppController::supportFolder(),
                                  support, support + QStringLiteral("/Templates"), support + QStringLiteral("/Elements")})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_FALSE(QFileInfo::exists(userSupport(QStringLiteral("Clip Art"))));  // nothing to move, none made
    EXPECT_TRUE(ASShellContext::current().ASUserClipArtPath.isEmpty());
    EXPECT_TRUE(ASShellContext::current().ASSystemClipArtPath.isEmpty());
    // Guards the user's real folders: the paths must be derived from the temporary home.
    EXPECT_TRUE(support.startsWith(homePath()));
}

// Each pair is "Clip Art" and "Clip Art alias", one pair in the system folder and one in the
// user's. Links are resolved, so the expected path names the target of a link and not the link
// itself.
TEST_F(ClassInitialisationTest, ALaterClipArtCandidateWinsWithinItsPair)
{
    struct Case {
        const char *name;
        // The flags say what is created on disk for the row. The plain system entry is a real
        // folder; the other three are links to folders elsewhere in the home.
        bool systemFolder, systemPlain, systemAlias, userPlain, userAlias;
        const char *expectedSystem;  // relative to the home, "" for none
        const char *expectedUser;
    } cases[] = {
        {"nothing", false, false, false, false, false, "", ""},
        {"user plain", false, false, false, true, false, "", "userclip"},
        {"user alias beats plain", false, false, false, true, true, "", "aliasedclip"},
        {"system ignored without its folder", false, false, false, false, false, "", ""},
        {"system plain and alias", true, true, true, false, false, "systemaliased", ""},
        {"system plain", true, true, false, false, false, "system/Veltrane/Clip Art", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty home, so that a link left by the row before cannot win.
        QDir(homePath()).removeRecursively();
        QDir().mkpath(homePath());
        // Taken after mkpath() because canonicalFilePath() is empty for a path that does not
        // exist. The canonical form is needed since the temporary folder may itself lie behind a
        // link, and the results are compared with links resolved.
        const QString home = QFileInfo(homePath()).canonicalFilePath();
        if (c.systemFolder)
            QDir().mkpath(homePath() + QStringLiteral("/system/Veltrane"));
        if (c.systemPlain)
            QDir().mkpath(homePath() + QStringLiteral("/system/Veltrane/Clip Art"));
        if (c.systemAlias) {
            QDir().mkpath(homePath() + QStringLiteral("/systemaliased"));
            QFile::link(homePath() + QStringLiteral("/systemaliased"), homePath() + QStringLiteral("/system/Veltrane/Clip Art alias"));
        }
        // QFile::link() does not create parent folders, so this one must exist before the user's
        // links are made.
        QDir().mkpath(ASAppController::supportFolder());
        if (c.userPlain) {
            QDir().mkpath(homePath() + QStringLiteral("/userclip"));
            QFile::link(homePath() + QStringLiteral("/userclip"), userSupport(QStringLiteral("Clip Art")));
        }
        if (c.userAlias) {
            QDir().mkpath(homePath() + QStringLiteral("/aliasedclip"));
            QFile::link(homePath() + QStringLiteral("/aliasedclip"), userSupport(QStringLiteral("Clip Art alias")));
        }
        ASAppController::setupClipArtFolders();
        // Found folders are expected with a closing slash: "userclip" becomes the home followed by
        // "/userclip/". An empty entry gives an empty string, not the home itself.
        const auto expected = [&](const char *relative) {
            return *relative ? home + QLatin1Char('/') + QLatin1String(relative) + QLatin1Char('/') : QString();
        };
        EXPECT_EQ(ASShellContext::current().ASSystemClipArtPath, expected(c.expectedSystem));
        // The context is not renewed between rows, so a row that expects no path also proves that
        // the path found by an earlier row was cleared.
        EXPECT_EQ(ASShellContext::current().ASUserClipArtPath, expected(c.expectedUser));
    }
}

TEST_F(ClassInitialisationTest, ShippedClipArtFoldersTheUserLacksAreMovedAndTheShippedFolderGoes)
{
    // Each file holds the name of its folder, so the content read back below shows which shipped
    // file arrived.
    for (const char *folder : {"Animals", "Flowers", "Frames"})
        makeFile(bundle(QStringLiteral("Clip Art/%1/one.pdf").arg(QLatin1String(folder))), folder);
    makeFile(bundle(QStringLiteral("Clip Art/ReadMe.txt")));
    makeFile(userSupport(QStringLiteral("Clip Art/Animals/mine.pdf")));
    makeFile(userSupport(QStringLiteral("Clip Art/Flowers/mine.pdf")));
    ASSERT_TRUE(ASAppController::initialize());

    EXPECT_TRUE(QFileInfo(userSupport(QStringLiteral("Clip Art/Frames/one.pdf"))).isFile());
    QFile moved(userSupport(QStringLiteral("Clip Art/Frames/one.pdf")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("Frames"));
    // The user's own folders are untouched, the plain file is not moved, the shipped folder is gone.
    EXPECT_TRUE(QFileInfo(userSupport(QStringLiteral("Clip Art/Animals/mine.pdf"))).isFile());
    EXPECT_FALSE(QFileInfo::exists(userSupport(QStringLiteral("Clip Art/Animals/one.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(userSupport(QStringLiteral("Clip Art/ReadMe.txt"))));
    // The shipped folder goes as a whole, including Animals and Flowers, which were not moved
    // because the user already had folders of those names.
    EXPECT_FALSE(QFileInfo::exists(bundle(QStringLiteral("Clip Art"))));
}

TEST_F(ClassInitialisationTest, AFailedClipArtMoveKeepsTheOriginals)
{
    makeFile(bundle(QStringLiteral("Clip Art/Frames/one.pdf")));
    makeFile(bundle(QStringLiteral("Clip Art/Shapes/two.pdf")));
    // A file where the user's clip-art folder must be: nothing can be copied into it.
    QDir().mkpath(ASAppController::supportFolder());
    makeFile(userSupport(QStringLiteral("Clip Art")));
    // The failed move must not fail the initialisation: it still returns true.
    ASSERT_TRUE(ASAppController::initialize());
    // Neither folder reached the user, so these are the only copies and must survive. Two folders
    // are staged so that a loss of either one shows.
    EXPECT_TRUE(QFileInfo(bundle(QStringLiteral("Clip Art/Frames/one.pdf"))).isFile());
    EXPECT_TRUE(QFileInfo(bundle(QStringLiteral("Clip Art/Shapes/two.pdf"))).isFile());
}

// The copy goes into a marker folder inside Elements, not into Elements itself: the shipped
// Papers/paper.jpg is expected at "Elements 1007i/Papers/paper.jpg".
TEST_F(ClassInitialisationTest, ElementsAreCopiedOnceUnderTheirMarker)
{
    struct Case {
        const char *name;
        // No row sets both plainFile and markerD: with a plain file at the Elements path, mkpath()
        // could not make the marker folder below it.
        bool plainFile, markerD, shipped;
        bool expectCopy;
    } cases[] = {
        {"fresh", false, false, true, true},
        {"a plain file is replaced by the folder", true, false, true, true},
        {"an existing 1007d prevents the copy", false, true, true, false},
        {"nothing shipped leaves no marker", false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(homePath()).removeRecursively();
        QDir().mkpath(homePath());
        // The standard object would otherwise carry over from the row before, whose home has just
        // been deleted.
        UserDefaults::resetStandardUserDefaults();
        const QString elements = ASAppController::applicationSupportFolder() + QStringLiteral("/Elements");
        if (c.plainFile)
            makeFile(elements);
        if (c.markerD)
            QDir().mkpath(elements + QStringLiteral("/Elements 1007d"));
        if (c.shipped)
            makeFile(bundle(QStringLiteral("Elements/Papers/paper.jpg")), "paper");
        ASSERT_TRUE(ASAppController::initialize());
        // Holds in every row: Elements must end as a folder even when nothing is shipped or a
        // plain file stood in its place.
        EXPECT_TRUE(QFileInfo(elements).isDir());
        EXPECT_EQ(QFileInfo(elements + QStringLiteral("/Elements 1007i/Papers/paper.jpg")).isFile(), c.expectCopy);
        // No half copy is ever left beside the marker.
        EXPECT_EQ(QDir(elements).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).filter(QStringLiteral("partial")).size(), 0);
    }
}

}  // namespace
