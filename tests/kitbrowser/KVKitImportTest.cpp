// Importing kit files into the library: one record per kit however often it comes, the batch's names
// and its one notice, the colours and subtypes collected, the rebuild after folders came and went by
// hand, identifiers compared exactly, a failed copy that leaves the old kit as it was, and the progress
// sheet as it is painted while kits are indexed.
#include "KitBrowserFixture.h"

#include "KVKitQueries.h"
#include "KVTessakitModel.h"
#include "OpenPanel.h"
#include "Workspace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>

namespace {

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;
using namespace KitSpecs;

class KitImport : public KitBrowserTest
{
};

// What a progress sheet showed each time it was painted: its message and how full its bar was, in
// hundredths (-1 for a bar without value), each change once.
class PaintedProgress : public QObject
{
public:
    // Installed on the application because the test has no pointer to the sheet, which the
    // controller puts up during the import. The filter sees the events of all widgets, so
    // eventFilter has to pick out the right ones.
    PaintedProgress() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintedProgress() override { QCoreApplication::instance()->removeEventFilter(this); }

    // In the order painted. A pair is dropped if it equals the one just before it; the same pair
    // may return after a different one.
    QList<std::pair<QString, int>> steps;

    // The fills painted under the message.
    QList<int> fills(const QString &message) const
    {
        QList<int> list;
        for (const auto &[text, fill] : steps)
            if (text == message)
                list.append(fill);
        return list;
    }

protected:
    // Picks out paint events of a progress bar whose window is a progress dialog. What is recorded
    // is thus the state at a real repaint, and a value set but not painted goes unnoticed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *bar = qobject_cast<QProgressBar *>(watched);
        auto *sheet = bar ? qobject_cast<QProgressDialog *>(bar->window()) : nullptr;
        if (event->type() == QEvent::Paint && sheet) {
            const int span = bar->maximum() - bar->minimum();
            // A bar whose minimum equals its maximum is a busy indicator without value; it is
            // recorded as -1, which also avoids dividing by zero. Otherwise 2 steps of 5 give 40,
            // and 2 of 3 give 67 after rounding.
            const std::pair<QString, int> step{sheet->labelText(), span == 0 ? -1 : qRound(100.0 * (bar->value() - bar->minimum()) / span)};
            // Widgets repaint for many reasons, so an unchanged state is not recorded again. The
            // empty check must come first, as last() needs an element.
            if (steps.isEmpty() || steps.last() != step)
                steps.append(step);
        }
        // False lets the event go on to its widget; true would swallow the paint.
        return false;
    }
};

TEST_F(KitImport, TheSameKitTwiceLeavesOneRecordInTheSecondFolder)
{
    KVTessakitController &c = start();
    const QString path = writeKit(fiveKits()[0]);
    ScriptedAlerts alerts;
    c.importTessakits({path});
    c.importTessakits({path});
    const QList<RecordPtr> kits = c.allKits();
    ASSERT_EQ(kits.size(), 1);
    // The folder on disk has to be the one the surviving record names, so neither an orphaned
    // folder nor a dangling record is left.
    EXPECT_EQ(kitFolders(), QStringList{kits[0]->text(K::filename)});
    EXPECT_NE(kits[0]->text(K::filename), QStringLiteral("Autumn Leaves.tessakit"));  // the unique name
    // The first import's folder went to the trash under its plain name, which is why the second
    // copy has a different one.
    EXPECT_EQ(QDir(trashFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Autumn Leaves.tessakit")});
    EXPECT_EQ(c.mode(), 1);
    EXPECT_TRUE(c.showLastImport());
    EXPECT_EQ(c.breadcrumbLabels(), (QStringList{QStringLiteral("W"), QStringLiteral("Last Import")}));
}

TEST_F(KitImport, ABatchOfThreeSavesItsNamesAndShowsOnePluralNotice)
{
    KVTessakitController &c = start();
    const auto kits = fiveKits();
    const QStringList paths{writeKit(kits[0]), writeKit(kits[1]), writeKit(kits[2])};
    ScriptedAlerts alerts;
    c.importTessakits(paths);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].messageText,
              QStringLiteral("The kits were successfully imported. WARNING: please back up your original kit files."));
    // File names with their extension, in the order of the paths passed in, joined by three bars.
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(QStringLiteral("LastImportString")),
              QStringLiteral("Autumn Leaves.tessakit|||Beach Day.tessakit|||Candy.tessakit"));
    EXPECT_EQ(c.kitsArray().size(), 4);  // the All Kits item first
    // The label leaves out the All Kits item: four entries in the list, three counted.
    EXPECT_EQ(c.outlets().itemCountFieldK->text(), QStringLiteral("3 items"));
}

TEST_F(KitImport, AnUnreadableFileIsNamedAndTheOthersImport)
{
    KVTessakitController &c = start();
    const QString broken = homePath() + QStringLiteral("/Incoming/Broken.tessakit");
    // An empty folder with the kit extension: it looks like a kit by name but has nothing in it to
    // read.
    QDir().mkpath(broken);
    const QString good = writeKit(fiveKits()[3]);
    ScriptedAlerts alerts;
    // The broken one goes first, so an import that stopped at the first failure would miss Denim.
    c.importTessakits({broken, good});
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("Some of the kits could not be imported."));
    EXPECT_TRUE(alerts.shown()[0].informativeText.contains(QStringLiteral("Broken.tessakit")));
    EXPECT_EQ(names(c.allKits()), QStringList{QStringLiteral("Denim")});
}

TEST_F(KitImport, ColoursAndSubtypesAreStoredAndCollected)
{
    KVTessakitController &c = start();
    // Two papers share a primary colour, one has two secondary colours, and the embellishment has
    // an empty subtype, so that collecting has duplicates and gaps to deal with.
    auto spec = kit(QStringLiteral("Mixed"), QStringLiteral("Ann"),
                    {paper(QStringLiteral("Plain"), QStringLiteral("AOBlueColor")),
                     paper(QStringLiteral("Bright"), QStringLiteral("AOBlueColor"),
                           {QStringLiteral("AORedColor"), QStringLiteral("AOGoldColor")}),
                     embellishment(QStringLiteral("Bare"), QString(), QStringLiteral("AOPinkColor"))});
    importAll({spec});
    // value(0) gives a null pointer for an empty list, so a failed import ends at the assertion
    // below instead of in an index out of range.
    const RecordPtr kitRecord = c.allKits().value(0);
    ASSERT_TRUE(kitRecord);
    // Keyed by name, so the checks don't depend on the order in which the related records come.
    QMap<QString, RecordPtr> objects;
    for (const RecordPtr &o : kitRecord->relatedRecords(K::objects))
        objects[o->text(O::name)] = o;
    // QString compares null and empty as equal, so these checks accept either.
    EXPECT_EQ(objects[QStringLiteral("Plain")]->text(O::secondaryColorNames), QString(""));
    EXPECT_EQ(objects[QStringLiteral("Plain")]->text(O::secondaryColorValues), QString(""));
    EXPECT_EQ(objects[QStringLiteral("Bright")]->text(O::secondaryColorNames), QStringLiteral("Red|Gold"));
    // Two colours need one separator; the values themselves are not compared.
    EXPECT_EQ(objects[QStringLiteral("Bright")]->text(O::secondaryColorValues).count(QLatin1Char('|')), 1);
    EXPECT_EQ(objects[QStringLiteral("Bare")]->text(O::subtype), QString(""));
    // Each type appears once although two papers were imported. The primary colours behave alike:
    // Blue, Blue, Pink becomes "Blue|Pink".
    EXPECT_EQ(kitRecord->text(K::typeString), QStringLiteral("Paper|Embellishment"));
    EXPECT_EQ(kitRecord->text(K::subtypeString), QString(""));  // the empty subtype is not collected
    EXPECT_EQ(kitRecord->text(K::primaryColorString), QStringLiteral("Blue|Pink"));
    EXPECT_EQ(kitRecord->text(K::secondaryColorString), QStringLiteral("Red|Gold"));
    EXPECT_EQ(kitRecord->text(K::kitType), QStringLiteral("Complete Kit"));
    EXPECT_EQ(kitRecord->text(K::kitSize), QStringLiteral("12x12 inches"));
}

TEST_F(KitImport, TheRebuildIndexesFoldersAddedByHandAndDropsThoseRemoved)
{
    {
        KVTessakitController &c = start();
        importAll({fiveKits()[0], fiveKits()[1]});
        ASSERT_EQ(c.allKits().size(), 2);
    }
    // The folders change between the two starts, behind the library's back: one recorded kit loses
    // its folder and one folder arrives without a record.
    ASSERT_TRUE(QDir(kitsFolder() + QStringLiteral("/Beach Day.tessakit")).removeRecursively());
    QString error;
    ASSERT_TRUE(TessakitGenerator::generate(kitsFolder() + QStringLiteral("/By Hand.tessakit"), fiveKits()[3], &error));

    KVTessakitController &c = start();
    ScriptedAlerts alerts;
    c.homeTableSelectionDidChange(0);  // Kits: the first listing runs the rebuild
    // The kit added by hand is listed as Denim, the name inside the kit, not as "By Hand", the
    // name of its folder.
    EXPECT_EQ(names(c.kitsArray()), (QStringList{QStringLiteral("All Kits"), QStringLiteral("Autumn Leaves"),
                                                 QStringLiteral("Denim")}));
    EXPECT_TRUE(alerts.shown().isEmpty());
}

TEST_F(KitImport, AnIdentifierLikeAPatternReplacesOnlyItself)
{
    KVTessakitController &c = start();
    auto kits = fiveKits();
    // Read as a wildcard, this identifier would match every kit, and importing Candy would take
    // the other two with it.
    kits[2].info.UUID = QStringLiteral("*");
    importAll({kits[0], kits[1]});
    importAll({kits[2]});
    importAll({kits[2]});  // again: replaces only the kit whose identifier is "*"
    EXPECT_EQ(names(c.allKits()), (QStringList{QStringLiteral("Autumn Leaves"), QStringLiteral("Beach Day"),
                                               QStringLiteral("Candy")}));
    // The folders are counted as well as the records: the second import of Candy must not leave
    // its earlier folder behind.
    EXPECT_EQ(kitFolders().size(), 3);
}

TEST_F(KitImport, ACopyFailingHalfWayLeavesTheOldKitIntact)
{
    KVTessakitController &c = start();
    auto spec = fiveKits()[0];
    importAll({spec});
    const QStringList before = kitFolders();
    const int graphics = int(c.allKits().value(0)->relatedRecords(K::objects).size());

    // Set after the first import, so that the second copy alone runs into the limits.
    c.importer().setCopyLimits({qint64(1) << 30, 600});  // runs out part of the way through the pictures
    ScriptedAlerts alerts;
    // The same spec under another file name, so it would replace the existing kit if the copy
    // succeeded.
    c.importTessakits({writeKit(spec, QStringLiteral("Again"))});
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown()[0].messageText, QStringLiteral("The kit could not be imported."));
    EXPECT_EQ(kitFolders(), before);  // the partial copy went, the old folder stayed
    ASSERT_EQ(c.allKits().size(), 1);
    EXPECT_EQ(int(c.allKits()[0]->relatedRecords(K::objects).size()), graphics);
    // The old folder may go to the trash only after the new copy is complete; here that point is
    // not reached, so not even the trash folder exists.
    EXPECT_FALSE(QFileInfo::exists(trashFolder()));
}

TEST_F(KitImport, TheAddSegmentOpensAPanelThatChoosesKitFoldersAsFiles)
{
    KVTessakitController &c = start();
    const QString path = writeKit(fiveKits()[4]);
    ScriptedOpenPanels panels;
    // The answer is queued before the action, since the panel asks for it as soon as it opens.
    panels.answer({path});
    ScriptedAlerts alerts;
    c.plusMinusAction(0);
    ASSERT_EQ(panels.shown().size(), 1);
    // Kits are folders on disk. Treated as packages they can be picked like files, even though
    // choosing directories is off.
    EXPECT_TRUE(panels.shown()[0].isPackage(path));
    EXPECT_FALSE(panels.shown()[0].canChooseDirectories);
    EXPECT_TRUE(panels.shown()[0].allowsMultipleSelection);
    EXPECT_TRUE(c.allKits().isEmpty());  // the import waits until the panel has closed
    // Runs the import that was put off; without this the list would still be empty.
    QCoreApplication::processEvents();
    EXPECT_EQ(names(c.allKits()), QStringList{QStringLiteral("Évora")});
}

TEST_F(KitImport, TheSheetFillsAGraphicAtATimeAndNamesTheKitAndItsPlaceInTheBatch)
{
    KVTessakitController &c = start();
    const auto kits = fiveKits();
    const QString one = writeKit(kits[0]);  // three graphics: the bar counts 3 + 2 steps
    const QStringList two{writeKit(kits[2]), writeKit(kits[3])};
    ScriptedAlerts alerts;
    {
        // A recorder for each import, so that the fills of one don't mix with those of the next.
        PaintedProgress painted;
        c.importTessakits({one});
        EXPECT_EQ(painted.fills(QStringLiteral("Importing Autumn Leaves\u2026")), (QList<int>{0, 20, 40, 60, 80, 100}));
    }
    {
        PaintedProgress painted;
        c.importTessakits(two);
        // Four steps of 25 for Candy and three for Denim, whose thirds round to 33 and 67. The
        // place in the batch is named here but not for the single kit above.
        EXPECT_EQ(painted.fills(QStringLiteral("Importing Candy (1 of 2)\u2026")), (QList<int>{0, 25, 50, 75, 100}));
        EXPECT_EQ(painted.fills(QStringLiteral("Importing Denim (2 of 2)\u2026")), (QList<int>{0, 33, 67, 100}));
    }
    EXPECT_EQ(c.allKits().size(), 3);
}

TEST_F(KitImport, TheRebuildCountsTheKitsItIndexesUnderABarWithoutValue)
{
    {
        start();
        importAll({fiveKits()[0]});
    }
    // Written straight into the kits folder, past the importer, so the next start has two folders
    // without a record.
    for (const int i : {1, 3}) {
        QString error;
        ASSERT_TRUE(TessakitGenerator::generate(kitsFolder() + QStringLiteral("/Hand %1.tessakit").arg(i), fiveKits()[i], &error));
    }
    KVTessakitController &c = start();
    PaintedProgress painted;
    ScriptedAlerts alerts;
    c.homeTableSelectionDidChange(0);
    // However often the sheet was repainted under this message, equal neighbours merge into the
    // one entry of -1.
    EXPECT_EQ(painted.fills(QStringLiteral("Rebuilding Tessakit Library (Kit 1)\u2026")), QList<int>{-1});
    EXPECT_EQ(painted.fills(QStringLiteral("Rebuilding Tessakit Library (Kit 2)\u2026")), QList<int>{-1});
    // The kit imported earlier is already recorded and is not counted: two kits are indexed, three
    // are in the library.
    EXPECT_TRUE(painted.fills(QStringLiteral("Rebuilding Tessakit Library (Kit 3)\u2026")).isEmpty());
    EXPECT_EQ(c.allKits().size(), 3);
}

}  // namespace
