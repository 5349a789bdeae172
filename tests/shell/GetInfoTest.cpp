// Get Info: the size presets and units, what applying the page and album tabs writes, and changing the
// album size, which rewrites every page off screen and keeps spreads twice as wide.
#include "AlbumOpsSupport.h"

#include "ASGetInfoController.h"
#include "Alert.h"
#include "OpenPanel.h"
#include "Archiver.h"
#include "PrintSettings.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include "ASTextEditorField.h"
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace albumops;

// A page without a dimension record gives an empty map, so a lookup in it yields an invalid value
// and the comparison fails instead of the test crashing.
QVariantMap dimensionsOf(const QString &page)
{
    return PagePackageFormat::dimensionInfoOfPage(page).value_or(QVariantMap());
}

// Works for an album folder and for a page package alike, since both keep their record under the
// name "Author". The read is limited to 1 << 24 bytes, which is 16 MiB.
QVariantMap authorOf(const QString &folder)
{
    return Archiver::unarchive(PagePackageFormat::readBoundedFile(folder + "/Author", 1 << 24)).toMap();
}

class GetInfoTest : public AlbumOpsTest
{
protected:
    // Opens the panel through the library's own action, then turns to the wanted tab. The tests
    // end it with getInfoPanelAction(): 1 closes the panel without applying anything, 2 applies
    // what the current tab holds.
    ASGetInfoController &open(OpsController &wc, int tab)
    {
        wc.library().getInfoAction(nullptr);
        EXPECT_NE(wc.library().getInfoController(), nullptr);
        wc.library().getInfoController()->getInfoTabView->setCurrentIndex(tab);
        return *wc.library().getInfoController();
    }
    void chooseSize(ASGetInfoController &info, int tag)
    {
        // Selecting the tag only moves the pop-up; the action that a user's choice would trigger
        // is called separately, and it fills the size fields and shows or hides the custom ones.
        info.selectSizeTag(tag);
        info.presetAlbumSizeAction();
    }
};

TEST_F(GetInfoTest, PresetsAndUnitsFillAndApplyTheCustomSize)
{
    writeAlbum("Trip", {{"A"}}, QSizeF(612, 792));
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    // Sizes are applied in whole points. Letter is 612 x 792, and 612 / 72 x 2.54 shows as 21.59
    // cm. The A4 preset shows 595.275591 x 841.889764 and applies 595 x 842, but the same figures
    // typed as a custom size lose their fractions and give 595 x 841. Typing 8.5 x 11 inches leads
    // back to 612 x 792.
    const struct Case {
        const char *label;
        int units;
        int preset;          // 0: type into the custom fields
        QString width, height;
        QString shownWidth, shownHeight, label2;
        QSizeF applied;
        bool customShown;
    } cases[] = {
        {"Letter in centimetres", 1, ASGetInfoController::SizeLetter, "", "", "21.590000", "27.940000", "cm", {612, 792}, false},
        {"A4 in points", 2, ASGetInfoController::SizeA4, "", "", "595.275591", "841.889764", "pt", {595, 842}, false},
        {"12 x 12 in inches", 0, ASGetInfoController::Size12x12, "", "", "12.000000", "12.000000", "in", {864, 864}, false},
        {"the A4 figures as a custom size", 2, 0, "595.275591", "841.889764", "595.275591", "841.889764", "pt", {595, 841}, true},
        {"8.5 x 11 inches", 0, 0, "8.5", "11", "8.5", "11", "in", {612, 792}, true},
        {"21.59 x 27.94 centimetres", 1, 0, "21.59", "27.94", "21.59", "27.94", "cm", {612, 792}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The unit has to be stored before the panel opens, because the label and the figures are
        // expected in that unit right after opening.
        UserDefaults::standardUserDefaults().setInteger(c.units, "Units Type");
        ASGetInfoController &info = open(wc, ASGetInfoController::AlbumTab);
        // The album is Letter again in each round, because the round before closed the panel with
        // 1 and so left the album's size alone.
        EXPECT_EQ(info.sizeTag(), ASGetInfoController::SizeLetter);
        EXPECT_EQ(info.customUnitsText->text(), c.label2);
        if (c.preset) {
            chooseSize(info, c.preset);
        } else {
            chooseSize(info, ASGetInfoController::SizeCustom);
            info.customWidthField->setText(c.width);
            info.customHeightField->setText(c.height);
        }
        // A preset fills these fields with six decimals even while they are hidden; typed figures
        // stay as they were typed, so "8.5" is not turned into "8.500000".
        EXPECT_EQ(info.customWidthField->text(), c.shownWidth);
        EXPECT_EQ(info.customHeightField->text(), c.shownHeight);
        EXPECT_EQ(info.customAlbumSizeView->isVisibleTo(info.getInfoPanel), c.customShown);
        EXPECT_EQ(info.appliedAlbumSize(), c.applied);
        wc.library().getInfoPanelAction(1);
    }
}

TEST_F(GetInfoTest, OpeningShowsTheAlbumsSizeAndAuthor)
{
    // 600 x 400 matches no preset, so the panel has to open on the custom size with its fields
    // showing.
    const QString trip = writeAlbum("Trip", {{"A"}}, QSizeF(600, 400));
    writeLibraryOf({"Trip"});
    QFile comments(trip + "/Comments");
    ASSERT_TRUE(comments.open(QIODevice::WriteOnly));
    // The literal is split after \xbc because the d and f that follow are hexadecimal digits and
    // would be taken into the escape.
    comments.write(QString::fromUtf8("Sommer in S\xc3\xbc" "dfrankreich").toUtf8());
    comments.close();
    ASSERT_TRUE(ASAlbumLibraryController::saveAuthorFileWithName("Ann", "https://ann.example", QImage(), trip));
    UserDefaults::standardUserDefaults().setInteger(2, "Units Type");
    OpsController &wc = load();
    ASGetInfoController &info = open(wc, ASGetInfoController::AlbumTab);
    EXPECT_EQ(info.sizeTag(), ASGetInfoController::SizeCustom);
    EXPECT_TRUE(info.customAlbumSizeView->isVisibleTo(info.getInfoPanel));
    EXPECT_EQ(info.customWidthField->text(), QStringLiteral("600.000000"));
    EXPECT_EQ(info.albumNameField->text(), QStringLiteral("Trip"));
    // The page tab is filled as well, although the panel was opened on the album tab.
    EXPECT_EQ(info.pageNameField->text(), QStringLiteral("A"));
    EXPECT_EQ(info.albumCommentsTextView->toPlainText(), QString::fromUtf8("Sommer in S\xc3\xbc" "dfrankreich"));
    EXPECT_EQ(info.albumAuthorName->text(), QStringLiteral("Ann"));
    // The author was saved into the album folder and not into the page, and the page tab does not
    // borrow the album's name.
    EXPECT_EQ(info.pageAuthorName->text(), QString());
    // Filling the panel from stored values does not count as choosing a picture. The flag matters
    // because it decides whether the author is written to the album and its pages.
    EXPECT_FALSE(info.albumAuthorPictureIsDirty);
    EXPECT_TRUE(info.getInfoPanel->isVisible());
    wc.library().getInfoPanelAction(1);
    EXPECT_FALSE(info.getInfoPanel->isVisible());
}

TEST_F(GetInfoTest, ThePageTabRenamesAndWritesTheAuthorIntoThePage)
{
    writeAlbum("Trip", {{"A"}, {"B"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    ASDocument *page = openPage(wc, 0);
    eventloop::runPendingEvents();

    ASGetInfoController &info = open(wc, ASGetInfoController::PageTab);
    // An emptied name does not leave the page nameless: it becomes "New Page", in the list and on
    // disk.
    info.pageNameField->setText("");
    info.pageCommentsTextView->setPlainText("Windy");
    info.pageAuthorName->setText("Bo");
    wc.library().getInfoPanelAction(2);
    EXPECT_EQ(wc.library().pageNamesArray(), QStringList({"New Page", "B"}));
    EXPECT_EQ(lastPathComponent(wc.library().pagePathsArray().at(0)), QStringLiteral("New Page.albumora"));
    // The open document has to follow the renamed package, or a later save would go to the old
    // path.
    EXPECT_EQ(page->fileName(), wc.library().pagePathsArray().at(0));
    EXPECT_EQ(page->pageCommentsStr(), QStringLiteral("Windy"));
    // The comments are held in the open document as an unsaved edit, while the author's name is
    // already on disk in the page package.
    EXPECT_TRUE(page->isDocumentEdited());
    EXPECT_EQ(authorOf(wc.library().pagePathsArray().at(0)).value("AuthorName").toString(), QStringLiteral("Bo"));
    EXPECT_FALSE(QFileInfo::exists(wc.library().pagePathsArray().at(1) + "/Author"));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey("Author Name"), QStringLiteral("Bo"));
    wc.setDocument(nullptr);
}

TEST_F(GetInfoTest, OnlyANewAlbumPictureWritesTheAuthorEverywhereCutTo256Points)
{
    const QString trip = writeAlbum("Trip", {{"A"}, {"B"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    ASGetInfoController &info = open(wc, ASGetInfoController::AlbumTab);
    wc.library().getInfoPanelAction(2);
    EXPECT_FALSE(QFileInfo::exists(trip + "/Author"));  // nothing changed, nothing written

    // Emptied so that the "Cy" found below can only have come from the field. The reference taken
    // at the first opening is used on after the second, so the test relies on the library keeping
    // the same controller.
    UserDefaults::standardUserDefaults().setString("", "Author Name");
    open(wc, ASGetInfoController::AlbumTab);
    info.albumAuthorName->setText("Cy");
    // The longer side is brought to 256 and the other follows in proportion: 300 x 256 / 600 =
    // 128.
    QImage big(600, 300, QImage::Format_RGB32);
    big.fill(Qt::red);
    info.setAlbumAuthorPicture(big);
    EXPECT_TRUE(info.albumAuthorPictureIsDirty);
    wc.library().getInfoPanelAction(2);
    // The album's author goes into the album folder and into both of its pages.
    for (const QString &folder : {trip, wc.library().pagePathsArray().at(0), wc.library().pagePathsArray().at(1)}) {
        const QVariantMap record = authorOf(folder);
        EXPECT_EQ(record.value("AuthorName").toString(), QStringLiteral("Cy")) << folder.toStdString();
        const QImage picture = QImage::fromData(record.value("AuthorPicture").toByteArray());
        EXPECT_EQ(picture.size(), QSize(256, 128)) << folder.toStdString();
    }
}

TEST_F(GetInfoTest, APictureChosenInThePanelMarksOnlyItsTab)
{
    writeAlbum("Trip", {{"A"}});
    writeLibraryOf({"Trip"});
    const QString file = homePath() + "/me.png";
    QImage picture(90, 60, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    OpsController &wc = load();
    ASGetInfoController &info = open(wc, ASGetInfoController::AlbumTab);
    ScriptedOpenPanels panels;
    panels.answer({file});
    QPushButton *choose = nullptr;
    // The loop keeps the last push button it finds in the tab, so a button added there later could
    // be picked in its place.
    for (QPushButton *button : info.getInfoTabView->widget(ASGetInfoController::AlbumTab)->findChildren<QPushButton *>())
        choose = button;
    ASSERT_NE(choose, nullptr);
    QTest::mouseClick(choose, Qt::LeftButton);
    ASSERT_EQ(panels.shown().size(), 1);
    EXPECT_FALSE(panels.shown().at(0).allowsMultipleSelection);
    EXPECT_TRUE(info.albumAuthorPictureIsDirty);
    EXPECT_FALSE(info.pageAuthorPictureIsDirty);
    EXPECT_EQ(info.albumAuthorPictureImage().size(), QSize(90, 60));
    wc.library().getInfoPanelAction(1);
}

TEST_F(GetInfoTest, AnAlbumWithoutPagesHasOnlyItsOwnTab)
{
    writeAlbum("Empty", {});
    writeLibraryOf({"Empty"});
    OpsController &wc = load();
    ASSERT_TRUE(wc.library().pagePathsArray().isEmpty());
    // Called directly and not through open(), which would set the tab itself; here the tab the
    // panel picks is what is being tested.
    wc.library().getInfoAction(nullptr);
    ASSERT_NE(wc.library().getInfoController(), nullptr);
    ASGetInfoController &info = *wc.library().getInfoController();
    EXPECT_EQ(info.getInfoTabView->currentIndex(), int(ASGetInfoController::AlbumTab));
    EXPECT_FALSE(info.getInfoTabView->isTabEnabled(ASGetInfoController::PageTab));
    info.albumNameField->setText("Still Empty");
    wc.library().getInfoPanelAction(2);
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList{"Still Empty"});
}

TEST_F(GetInfoTest, AnAlbumOfSpreadsAndPagesResizedKeepsSpreadsDoubleWidth)
{
    const QString trip = writeAlbum("Trip", {{"Cover"}, {"Middle", true}, {"End"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    // A QPointer turns null when the document is deleted, which is how the end of the test can
    // tell that the open page was let go.
    QPointer<ASDocument> watched = openPage(wc, 0);
    // No answer is queued, and the change of size still goes ahead; a test that wants to cancel
    // has to queue the second button.
    ScriptedAlerts alerts;

    ASGetInfoController &info = open(wc, ASGetInfoController::AlbumTab);
    chooseSize(info, ASGetInfoController::SizeA4);
    wc.library().getInfoPanelAction(2);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("Are you sure you want to change the album size?"));
    EXPECT_EQ(alerts.shown().at(0).informativeText,
              QStringLiteral("Every page in the selected album will be changed to the new size. Large albums may take a long "
                             "time to process."));
    EXPECT_EQ(alerts.shown().at(0).buttons, QStringList({"Change Size", "Cancel"}));

    // A4 is applied as 595 x 842. The spread gets 2 x 595 = 1190 in width and keeps the single
    // height.
    const struct {
        const char *page;
        double width;
    } expected[] = {{"Cover", 595}, {"Middle", 1190}, {"End", 595}};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.page);
        const QString path = trip + "/" + e.page + ".albumora";
        const QVariantMap info = dimensionsOf(path);
        EXPECT_EQ(PagePackageFormat::storedPageSide(info.value("pageWidth")), e.width);
        EXPECT_EQ(PagePackageFormat::storedPageSide(info.value("labelWidth")), e.width);
        EXPECT_EQ(PagePackageFormat::storedPageSide(info.value("pageHeight")), 842.0);
        EXPECT_EQ(PagePackageFormat::storedPageSide(info.value("labelHeight")), 842.0);
        ASDocument page;
        ASSERT_TRUE(page.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
        // The paper size stays that of a single page, for the spread too; only its page and label
        // widths are doubled.
        EXPECT_EQ(page.printInfo().paperSize, QSizeF(595, 842));
    }
    EXPECT_EQ(wc.library().albumPageSize(), QSizeF(595, 842));
    EXPECT_EQ(readDict(trip).value("PageWidth").toDouble(), 595.0);
    EXPECT_EQ(wc.library().pageSpreadsArray(), QList<bool>({false, true, false}));
    ASSERT_EQ(wc.progress.size(), 1);
    EXPECT_EQ(wc.progress.at(0).messages, QStringList{"Updating pages..."});
    // One step for each page, counted from 1, within a single progress display.
    EXPECT_EQ(wc.progress.at(0).values, QList<double>({1, 2, 3}));
    EXPECT_TRUE(wc.progress.at(0).ended);
    // The page that was open is let go; the pages opened here are gone and none stays attached.
    eventloop::runPendingEvents();
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(wc.document(), nullptr);
    EXPECT_TRUE(appContext().ASAllowPagePreviewWhileLoading);
}

TEST_F(GetInfoTest, SmallAlbumsChangeSizeWithoutProgress)
{
    // The limit lies between two and three pages: from three on, both the progress display and the
    // warning about large albums appear.
    const struct {
        const char *label;
        QList<PageSpec> pages;
        bool progress;
        bool longNote;
    } cases[] = {
        {"two pages", {{"A"}, {"B"}}, false, false},
        {"three pages", {{"A"}, {"B"}, {"C"}}, true, true},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // Both rounds share one home, so each gets an album name of its own.
        const QString name = QStringLiteral("Album %1").arg(++n);
        writeAlbum(name, c.pages);
        writeLibraryOf({name});
        OpsController &wc = load();
        ScriptedAlerts alerts;
        ASGetInfoController &info = open(wc, ASGetInfoController::AlbumTab);
        chooseSize(info, ASGetInfoController::SizeLetter);
        wc.library().getInfoPanelAction(2);
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().at(0).informativeText.contains("Large albums"), c.longNote);
        EXPECT_EQ(wc.progress.size(), c.progress ? 1 : 0);
        EXPECT_EQ(wc.library().albumPageSize(), QSizeF(612, 792));
        EXPECT_EQ(PagePackageFormat::storedPageSide(dimensionsOf(wc.library().pagePathsArray().at(0)).value("pageWidth")), 612.0);
    }
}

TEST_F(GetInfoTest, TheAlbumTabRenamesTheAlbumAndCancellingTheSizeKeepsIt)
{
    writeAlbum("Trip", {{"A"}});
    writeLibraryOf({"Trip"});
    OpsController &wc = load();
    ScriptedAlerts alerts;
    // The second button of the size question is "Cancel".
    alerts.answer(Alert::SecondButton);
    ASGetInfoController &info = open(wc, ASGetInfoController::AlbumTab);
    info.albumNameField->setText("Road Trip");
    chooseSize(info, ASGetInfoController::SizeA4);
    wc.library().getInfoPanelAction(2);
    // The rename and the size are applied separately: refusing the new size does not take back the
    // new name, and the folder has moved with its page.
    EXPECT_EQ(wc.library().albumNamesArray(), QStringList{"Road Trip"});
    EXPECT_TRUE(QFileInfo(scrapbooks() + "/Road Trip/A.albumora").isDir());
    // 864 x 864 is the size writeAlbum() gives when none is passed; both the album and the page on
    // disk must still have it.
    EXPECT_EQ(wc.library().albumPageSize(), QSizeF(864, 864));
    EXPECT_EQ(PagePackageFormat::storedPageSide(dimensionsOf(wc.library().pagePathsArray().at(0)).value("pageWidth")), 864.0);
}

}  // namespace
