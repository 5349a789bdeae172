// The template chooser over template folders on disk: the roots and their order, the outline's rows,
// the entries of a row and their thumbnails, the choice, author information, the album size pop-up
// and the custom-size panel, and what the sheet shows when grabbed.
#include "AlbumOpsSupport.h"

#include "ASAppController.h"
#include "ASLayoutItem.h"
#include "ASCenteredTextCell.h"
#include "ASLayoutSheetController.h"
#include "Archiver.h"
#include "PlistDictionary.h"
#include "Workspace.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

using namespace albumops;

// QBuffer writes straight into the byte array, so data is complete as soon as save returns. PNG
// keeps the colours exact, unlike the JPEG previews.
QByteArray pngOf(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

QImage solid(const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Each test lays template folders out on disk below homePath(), then opens a chooser for one page
// size and drives it through its rows, matrix and size pop-up. Folders have to be written before
// open(), as the tests read the chooser's lists straight after it. The chooser is kept in the
// fixture so that TearDown can destroy it before the folder settings are taken back.
class TemplateChooserTest : public AlbumOpsTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the folders named here lie
        // within its lifetime.
        AlbumOpsTest::SetUp();
        appContext().ASApplicationSupportPath = homePath() + QStringLiteral("/support/Albumora");
        ASAppController::setSystemSupportFolder(homePath() + QStringLiteral("/computer"));
        ASAppController::setBundleResourceFolder(homePath() + QStringLiteral("/bundle"));
    }
    void TearDown() override
    {
        // The chooser goes while its folders are still set. The two overrides are set through
        // static functions and would otherwise carry over into the next test, so they are emptied
        // here.
        chooser.reset();
        ASAppController::setSystemSupportFolder({});
        ASAppController::setBundleResourceFolder({});
        AlbumOpsTest::TearDown();
    }
    QString user(const QString &rest) const { return appContext().ASApplicationSupportPath + QStringLiteral("/Templates/") + rest; }
    // The computer's folder is set without the application's name, so Albumora/Templates is added
    // here; the user's support path already ends in Albumora.
    QString computer(const QString &rest) const { return homePath() + QStringLiteral("/computer/Albumora/Templates/") + rest; }
    // A page template with a preview of one colour.
    void templateAt(const QString &path, const QColor &preview = Qt::red)
    {
        // The page is 612 x 792 wherever it is put, even under 864x864 pt, so a template is listed
        // or left out by the name of its size folder and not by its page. Callers make the parent
        // folder first.
        writePage(path, QSizeF(612, 792));
        // The preview goes inside the package, so the page has to be written before it. JPEG is
        // lossy, which is why pixels of a preview are later compared with thresholds. A failed
        // ASSERT leaves only this helper; the calling test runs on with the failure recorded.
        ASSERT_TRUE(solid(QSize(120, 150), preview).save(path + QStringLiteral("/Preview120.jpg"), "JPG"));
    }
    // Writes the archived record as a file named Author inside a package that must already exist.
    // A null picture leaves the AuthorPicture key out instead of storing empty data.
    void authorFor(const QString &package, const QString &name, const QString &url, const QImage &picture)
    {
        PlistDictionary record{{QStringLiteral("AuthorName"), name}, {QStringLiteral("AuthorURL"), url}};
        if (!picture.isNull())
            record.insert(QStringLiteral("AuthorPicture"), pngOf(picture));
        QFile file(package + QStringLiteral("/Author"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Archiver::archive(QVariant::fromValue(record)));
    }
    // Templates of the 612 x 792 size in the user's, a vendor's and the computer's folders.
    void writeFixtureTemplates()
    {
        // The part that all the roots share: below the root's own folder come Scrapbooks and then
        // the size in whole points. The leading and closing slashes let it stand between two
        // names.
        const QString size = QStringLiteral("/Scrapbooks/612x792 pt/");
        QDir().mkpath(user("My Templates" + size + "Single Pages"));
        templateAt(user("My Templates" + size + "Single Pages/Alpha.albumorapt"), Qt::red);
        templateAt(user("My Templates" + size + "Single Pages/Beta.albumorapt"), Qt::red);
        authorFor(user("My Templates" + size + "Single Pages/Alpha.albumorapt"), "Ann Author", "https://ann.example/",
                  solid(QSize(32, 32), Qt::blue));
        QDir().mkpath(user("My Templates" + size + "2-Page Spreads"));
        templateAt(user("My Templates" + size + "2-Page Spreads/Pair.albumorapt"), Qt::green);
        // The mixed case matters for the order: by character code Zed Collection would come before
        // beach, while without regard to case it comes after.
        for (const char *album : {"beach.albumoraat", "Autumn.albumoraat"}) {
            QDir().mkpath(user(QStringLiteral("My Templates") + size + album));
            templateAt(user(QStringLiteral("My Templates") + size + album + "/Cover.albumora"));
        }
        QDir().mkpath(user("Acme" + size + "Single Pages"));
        templateAt(user("Acme" + size + "Single Pages/Vendor.albumorapt"));
        // A plain folder that holds only another folder, with the template one level further down.
        // It tests the nested outline rows and the gathering of entries from below.
        QDir().mkpath(user("Acme" + size + "Zed Collection/Inner"));
        templateAt(user("Acme" + size + "Zed Collection/Inner/Deep.albumorapt"));
        QDir().mkpath(computer("Shared" + size + "Single Pages"));
        templateAt(computer("Shared" + size + "Single Pages/Shared.albumorapt"));
        QDir().mkpath(user("My Smart Templates" + size + "Single Pages"));
        templateAt(user("My Smart Templates" + size + "Single Pages/Slots.albumorasp"), Qt::yellow);
        // Another size is not listed.
        QDir().mkpath(user("My Templates/Scrapbooks/864x864 pt/Single Pages"));
        templateAt(user("My Templates/Scrapbooks/864x864 pt/Single Pages/Square.albumorapt"));
    }
    // The new chooser is built before the assignment destroys the old one, so a test that needs
    // the first one gone must reset it itself. A reference from an earlier call dangles after the
    // next.
    ASLayoutSheetController &open(const QSizeF &size, bool albums)
    {
        chooser = std::make_unique<ASLayoutSheetController>(size, albums, nullptr);
        return *chooser;
    }
    // Sees just the rows that exist at the moment: the children of a row filled on expansion are
    // missing until it has been opened.
    static QStringList childKeys(const QTreeWidgetItem *row)
    {
        QStringList keys;
        for (int i = 0; i < row->childCount(); ++i)
            keys.append(ASLayoutSheetController::rowKey(row->child(i)));
        return keys;
    }
    // Walks the tree from the top down and answers the first match, in collapsed rows too, or
    // null. Keys are compared exactly, so "Single Pages " with its trailing space finds the smart
    // row and "Single Pages" the pre-designed one.
    static QTreeWidgetItem *rowWithKey(ASLayoutSheetController &c, const QString &key)
    {
        for (QTreeWidgetItemIterator it(c.outlineView()); *it; ++it)
            if (ASLayoutSheetController::rowKey(*it) == key)
                return *it;
        return nullptr;
    }
    // Goes through the tree's own selection, as a user's click would, so the chooser reacts by
    // itself. Clearing first makes even the row already selected count as a change. The return
    // type is void because ASSERT_NE needs it.
    static void selectRowItem(ASLayoutSheetController &c, QTreeWidgetItem *item)
    {
        ASSERT_NE(item, nullptr);
        c.outlineView()->clearSelection();
        item->setSelected(true);
    }
    std::unique_ptr<ASLayoutSheetController> chooser;
};

// The folders are made out of order, next to a hidden one, a package and a plain file, so the
// count of 3 proves the filter and the places of a and c prove the sorting. A leaf answers -1 and
// an index past the end answers null.
TEST(LayoutItemTest, ChildrenAreTheFoldersThatAreNotPackagesReadOnFirstUse)
{
    TempHome home;
    const QString root = home.path() + QStringLiteral("/root");
    for (const char *folder : {"b", "a/inner", ".hidden", "p.albumorapt", "c"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + folder));
    QFile(root + QStringLiteral("/file.txt")).open(QIODevice::WriteOnly);
    ASLayoutItem item(root, nullptr);
    // Has to come before the first question about children, since numberOfChildren below is what
    // reads the folder.
    EXPECT_FALSE(item.childrenRead());
    ASSERT_EQ(item.numberOfChildren(), 3);
    EXPECT_EQ(item.childAtIndex(0)->relativePath(), QStringLiteral("a"));
    EXPECT_EQ(item.childAtIndex(0)->fullPath(), root + QStringLiteral("/a"));
    // Nobody has asked "a" for its count yet, so childAtIndex must read the children on its own as
    // well.
    EXPECT_EQ(item.childAtIndex(0)->childAtIndex(0)->fullPath(), root + QStringLiteral("/a/inner"));
    EXPECT_EQ(item.childAtIndex(0)->childAtIndex(0)->numberOfChildren(), -1);  // a leaf
    EXPECT_EQ(item.childAtIndex(2)->relativePath(), QStringLiteral("c"));
    EXPECT_EQ(item.childAtIndex(3), nullptr);
    // A package has no children, whatever it holds.
    ASLayoutItem package(root + QStringLiteral("/p.albumorapt"), nullptr);
    // The subfolder is on disk before the first read, so the -1 comes from the path being a
    // package and not from an empty folder.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/p.albumorapt/sub")));
    EXPECT_EQ(package.numberOfChildren(), -1);
}

TEST_F(TemplateChooserTest, RootsAreFiledLaterFirstAndAlbumsSortedWithoutRegardToCase)
{
    writeFixtureTemplates();
    // The fractions are dropped to find the folder: 612.7 x 792.2 looks in 612x792 pt, where
    // rounding would look for 613x792.
    ASLayoutSheetController &c = open(QSizeF(612.7, 792.2), false);
    const QString size = QStringLiteral("/Scrapbooks/612x792 pt/");
    // "My Templates" (the fifth root) comes before the vendors of the third and the computer's fourth.
    EXPECT_EQ(c.singlePageFolderPaths(), QStringList({user("My Templates" + size + "Single Pages"),
                                                      computer("Shared" + size + "Single Pages"),
                                                      user("Acme" + size + "Single Pages")}));
    EXPECT_EQ(c.spreadFolderPaths(), QStringList{user("My Templates" + size + "2-Page Spreads")});
    QStringList albums;
    // The items hold full paths; the last component is enough here, as the three names differ.
    for (const auto &item : c.albumsArray())
        albums.append(lastPathComponent(item->fullPath()));
    EXPECT_EQ(albums, QStringList({"Autumn.albumoraat", "beach.albumoraat", "Zed Collection"}));
    EXPECT_EQ(c.smartSinglePageFolderPaths(), QStringList{user("My Smart Templates" + size + "Single Pages")});
    EXPECT_TRUE(c.smartAlbumsArray().empty());

    QTreeWidget *outline = c.outlineView();
    ASSERT_EQ(outline->topLevelItemCount(), 3);
    EXPECT_EQ(childKeys(outline->invisibleRootItem()), QStringList({"BLANK PAGES", "PRE-DESIGNED TEMPLATES", "SMART TEMPLATES"}));
    EXPECT_EQ(childKeys(outline->topLevelItem(1)), QStringList({"Single Pages", "2-Page Spreads", "Albums"}));
    // Kinds without a smart template get no row, so neither spreads nor albums appear below SMART
    // TEMPLATES.
    EXPECT_EQ(childKeys(outline->topLevelItem(2)), QStringList{"Single Pages "});
    EXPECT_EQ(outline->topLevelItem(0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
    EXPECT_EQ(outline->topLevelItem(1)->sizeHint(0).height(), 22);
    // The album items open on demand; a folder of folders shows its children.
    QTreeWidgetItem *albumsRow = outline->topLevelItem(1)->child(2);
    albumsRow->setExpanded(true);
    ASSERT_EQ(albumsRow->childCount(), 3);
    EXPECT_EQ(albumsRow->child(0)->text(0), QStringLiteral("Autumn"));
    EXPECT_EQ(albumsRow->child(0)->sizeHint(0).height(), 17);
    // The row has no children until it is opened, and Qt draws no arrow for a childless row by
    // default. The explicit policy is what lets the user expand it.
    EXPECT_EQ(albumsRow->child(2)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(albumsRow->child(2)->childCount(), 0);
    // Expanding fills the row with its one subfolder, Inner.
    albumsRow->child(2)->setExpanded(true);
    EXPECT_EQ(albumsRow->child(2)->childCount(), 1);
}

TEST_F(TemplateChooserTest, TheNextChooserOpensWithTheRowsExpandedAndSelectedAsLeft)
{
    writeFixtureTemplates();
    {
        ASLayoutSheetController &c = open(QSizeF(612, 792), false);
        c.outlineView()->topLevelItem(2)->setExpanded(true);
        selectRowItem(c, rowWithKey(c, "Single Pages "));
        // Rows are counted as they show: the three top rows take 0 to 2 while PRE-DESIGNED
        // TEMPLATES is collapsed, so the first row below SMART TEMPLATES is 3.
        EXPECT_EQ(c.selectedRow(), 3);
    }
    // The first chooser must be gone before the second is built; open() alone would have both
    // alive for a moment.
    chooser.reset();
    ASLayoutSheetController &c = open(QSizeF(612, 792), false);
    EXPECT_TRUE(c.outlineView()->topLevelItem(2)->isExpanded());
    EXPECT_FALSE(c.outlineView()->topLevelItem(1)->isExpanded());
    EXPECT_EQ(ASLayoutSheetController::rowKey(c.outlineView()->selectedItems().value(0)), QStringLiteral("Single Pages "));
    EXPECT_TRUE(c.isSmartTemplate());
    EXPECT_EQ(c.templateArray().size(), 1);
}

// Checks the entries of each kind of row in their order, then how a click in the matrix turns into
// the chosen path.
TEST_F(TemplateChooserTest, EachRowListsItsTemplatesAndTheChoiceFollowsTheMatrix)
{
    writeFixtureTemplates();
    ASLayoutSheetController &c = open(QSizeF(612, 792), false);
    const QString size = QStringLiteral("/Scrapbooks/612x792 pt/");
    const struct Case {
        const char *row;
        QStringList entries;
    } cases[] = {
        {"BLANK PAGES", {"Blank Page", "Blank 2-Page Spread"}},
        {"Single Pages",
         {user("My Templates" + size + "Single Pages/Alpha.albumorapt"), user("My Templates" + size + "Single Pages/Beta.albumorapt"),
          computer("Shared" + size + "Single Pages/Shared.albumorapt"), user("Acme" + size + "Single Pages/Vendor.albumorapt")}},
        {"2-Page Spreads", {user("My Templates" + size + "2-Page Spreads/Pair.albumorapt")}},
        {"Albums",
         {user("My Templates" + size + "Autumn.albumoraat/Cover.albumora"), user("My Templates" + size + "beach.albumoraat/Cover.albumora"),
          user("Acme" + size + "Zed Collection/Inner/Deep.albumorapt")}},
        {"Single Pages ", {user("My Smart Templates" + size + "Single Pages/Slots.albumorasp")}},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.row);
        // The rows are opened in each pass, so a case does not depend on what the one before it
        // left expanded.
        c.outlineView()->topLevelItem(1)->setExpanded(true);
        c.outlineView()->topLevelItem(2)->setExpanded(true);
        selectRowItem(c, rowWithKey(c, QString::fromLatin1(cs.row)));
        // Entries run root by root in the order of the folder lists, hence Shared before Vendor.
        // The Albums row gathers the pages of all its albums, down to Deep two folders below Zed
        // Collection.
        EXPECT_EQ(c.templateArray(), cs.entries);
        EXPECT_TRUE(c.matrixEnabled());
        EXPECT_TRUE(c.createButton()->isEnabled());
        EXPECT_EQ(c.isSmartTemplate(), QByteArray(cs.row) == "Single Pages ");
    }
    // Choosing: the second blank entry answers its marker; a click beyond the entries takes the last.
    selectRowItem(c, rowWithKey(c, "BLANK PAGES"));
    c.templateMatrixAction(0, 1);
    EXPECT_EQ(c.selectedPath(), QStringLiteral("Blank 2-Page Spread"));
    selectRowItem(c, rowWithKey(c, "Single Pages"));
    // The second cell was chosen a moment ago, yet a new row starts again at its first entry,
    // Alpha and not Beta.
    EXPECT_EQ(c.selectedPath(), user("My Templates" + size + "Single Pages/Alpha.albumorapt"));
    const int columns = c.matrixColumns();
    // With n columns this cell has the index 5n + n - 1, which is at least 5, while the four
    // entries end at index 3. The choice is held at 3, Vendor.
    c.templateMatrixAction(5, columns - 1);
    EXPECT_EQ(c.selectedPath(), user("Acme" + size + "Single Pages/Vendor.albumorapt"));
    EXPECT_EQ(c.nameString(), QStringLiteral("New Page"));
}

TEST_F(TemplateChooserTest, WithoutTemplatesOfTheSizeOnlyBlankPagesOffersEntries)
{
    writeFixtureTemplates();
    // The fixture's size turned on its side: 792x612 has no folder, so width and height are not
    // interchangeable. The two template headings stay, without children.
    ASLayoutSheetController &c = open(QSizeF(792, 612), false);
    EXPECT_EQ(c.outlineView()->topLevelItem(1)->childCount(), 0);
    EXPECT_EQ(c.outlineView()->topLevelItem(2)->childCount(), 0);
    selectRowItem(c, c.outlineView()->topLevelItem(1));
    EXPECT_TRUE(c.templateArray().isEmpty());
    EXPECT_FALSE(c.createButton()->isEnabled());
    // No entry means a null path, which is stricter than an empty one.
    EXPECT_TRUE(c.selectedPath().isNull());
    selectRowItem(c, c.outlineView()->topLevelItem(0));
    EXPECT_EQ(c.templateArray().size(), 2);
}

TEST_F(TemplateChooserTest, AnAlbumXmlNamesItsPagesAndTheyAreChosenByPath)
{
    const QString album = user("My Templates/Scrapbooks/612x792 pt/Trip.albumoraat");
    ASSERT_TRUE(QDir().mkpath(album));
    templateAt(album + "/p1.albumora");
    templateAt(album + "/p2.albumora");
    // The paths point to another folder and name p2 first. Just the file names can match, and the
    // expected order is that of this list, not of the disk. Names belong to paths by position.
    const QVariantMap dict{{"PagePaths", QVariantList{"/elsewhere/p2.albumora", "/elsewhere/p1.albumora"}},
                           {"PageNames", QVariantList{"Second", "First"}}};
    ASSERT_TRUE(PropertyList::writeXmlFile(album + "/Album.xml", dict));
    ASLayoutSheetController &c = open(QSizeF(612, 792), false);
    // Albums is the first child here because this tree has no single pages or spreads; with the
    // full fixture it is the third.
    QTreeWidgetItem *albums = c.outlineView()->topLevelItem(1)->child(0);
    ASSERT_EQ(ASLayoutSheetController::rowKey(albums), QStringLiteral("Albums"));
    albums->setExpanded(true);
    selectRowItem(c, albums->child(0));
    // A named page is stored as path, separator and name in one string. The cell's title takes the
    // part after the separator, and selectedPath answers the part before it.
    EXPECT_EQ(c.templateArray(), QStringList({album + "/p2.albumora|[s5]|Second", album + "/p1.albumora|[s5]|First"}));
    EXPECT_EQ(c.cellTitle(0, 0), QStringLiteral("Second"));
    EXPECT_EQ(c.selectedPath(), album + "/p2.albumora");
}

// Opened for albums, the chooser shows the size pop-up and picks the item that fits 612 x 792. An
// album's row then answers its folder as the choice with the matrix disabled, while the blank
// entries can still be chosen from the matrix.
TEST_F(TemplateChooserTest, InAlbumModeAnAlbumRowIsTheChoiceAndItsPagesAreOnlyShown)
{
    writeFixtureTemplates();
    ASLayoutSheetController &c = open(QSizeF(612, 792), true);
    EXPECT_FALSE(c.sizeView()->isHidden());
    EXPECT_EQ(c.sizePopup()->itemData(c.sizePopup()->currentIndex()).toInt(), 2);
    EXPECT_EQ(c.nameString(), QStringLiteral("New Album"));
    QTreeWidgetItem *albums = c.outlineView()->topLevelItem(1)->child(2);
    // The heading stands for no single album, so in this mode it can be opened but not selected.
    EXPECT_FALSE(albums->flags() & Qt::ItemIsSelectable);
    albums->setExpanded(true);
    // The children are sorted Autumn, beach, Zed Collection, so index 1 is beach.
    selectRowItem(c, albums->child(1));
    EXPECT_FALSE(c.matrixEnabled());
    EXPECT_EQ(c.selectedPath(), user("My Templates/Scrapbooks/612x792 pt/beach.albumoraat"));
    selectRowItem(c, c.outlineView()->topLevelItem(0));
    EXPECT_TRUE(c.matrixEnabled());
    EXPECT_EQ(c.selectedPath(), QStringLiteral("Blank Page"));
}

TEST_F(TemplateChooserTest, TheCustomSizeOfEightAndAHalfByElevenInchesIsLetter)
{
    // Set before the chooser is built, so its fields and labels are in inches whatever the
    // defaults held.
    UserDefaults::standardUserDefaults().setInteger(0, "Units Type");
    ASLayoutSheetController &c = open(QSizeF(864, 864), true);
    QComboBox *popup = c.sizePopup();
    const int items = popup->count();
    c.albumSizeAction(items - 1);  // "Custom..."
    // The fields start from the current size: 864 points / 72 = 12 inches.
    EXPECT_EQ(c.widthField()->text(), QStringLiteral("12"));
    EXPECT_EQ(c.unitsText()->text(), QStringLiteral("in"));
    c.widthField()->setText("8.5");
    c.heightField()->setText("11");
    // 2 accepts the panel and 1, used further down, cancels it. At 72 points to the inch, 8.5 x 11
    // becomes 612 x 792.
    c.closeCustomSizeWindow(2);
    EXPECT_EQ(c.albumSize(), QSizeF(612, 792));
    ASSERT_EQ(popup->count(), items + 1);
    // The new item goes in before the closing items and not at the end, so "Custom..." stays last
    // and is still found at count - 1.
    EXPECT_EQ(popup->currentIndex(), popup->count() - 3);
    EXPECT_EQ(popup->currentText(), QStringLiteral("8.5x11 in"));
    EXPECT_EQ(c.customSizes(), QStringList{"{612, 792}"});
    EXPECT_EQ(c.selectedSizePopupIndex(), popup->count() - 3);

    // Cancel goes back to the item chosen before; a preset sets its size.
    c.albumSizeAction(popup->count() - 1);
    c.closeCustomSizeWindow(1);
    EXPECT_EQ(popup->currentIndex(), popup->count() - 3);
    // A preset replaces the size, and going back to the added item below must bring 612 x 792 back
    // without the panel.
    c.albumSizeAction(4);
    EXPECT_EQ(c.albumSize(), QSizeF(842, 595));
    c.albumSizeAction(popup->count() - 3);
    EXPECT_EQ(c.albumSize(), QSizeF(612, 792));
}

TEST_F(TemplateChooserTest, CustomSizesRoundToWholePointsInEachUnit)
{
    // The size is rounded to whole points first and the label is made from the result. 10 cm is 10
    // / 2.54 * 72 = 283.46, so 283 points, which read back as 9.98 cm; 20 cm is 566.93, so 567,
    // shown as 20. In points, 100.5 goes to 100 and 200.51 to 201.
    const struct Case {
        int units;
        const char *width, *height;
        QSizeF points;
        const char *item;
    } cases[] = {
        {2, "100.5", "200.51", {100, 201}, "100x201 pt"},
        {1, "10", "20", {283, 567}, "9.98x20 cm"},
        {0, "1.25", "2", {90, 144}, "1.25x2 in"},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.item);
        UserDefaults::standardUserDefaults().setInteger(cs.units, "Units Type");
        ASLayoutSheetController &c = open(QSizeF(864, 864), true);
        // "Custom..." is the last item, whatever sizes the pop-up has gathered before it.
        c.albumSizeAction(c.sizePopup()->count() - 1);
        c.widthField()->setText(cs.width);
        c.heightField()->setText(cs.height);
        c.closeCustomSizeWindow(2);
        EXPECT_EQ(c.albumSize(), cs.points);
        EXPECT_EQ(c.sizePopup()->currentText(), QString(cs.item));
    }
}

// Zeros go only after a decimal point: 100 keeps its own, 0.05 keeps the one inside the fraction,
// and a point left with nothing behind it goes too. An empty string stays empty.
TEST(LayoutSheetStrings, TrailingZerosOfTheFractionGo)
{
    const struct {
        const char *in, *out;
    } cases[] = {{"8.50", "8.5"}, {"11.00", "11"}, {"100", "100"}, {"0.05", "0.05"}, {"10.", "10"}, {"", ""}, {"2.500", "2.5"}};
    for (const auto &c : cases)
        EXPECT_EQ(ASLayoutSheetController::stripTrailingZerosFromString(c.in), QString(c.out)) << c.in;
}

TEST_F(TemplateChooserTest, TheAuthorsAddressOpensOnlyAsAWebAddress)
{
    writeFixtureTemplates();
    ASLayoutSheetController &c = open(QSizeF(612, 792), false);
    QList<QUrl> opened;
    // Takes the place of the real opener, so no browser starts, and notes each address in the
    // local list, which it holds by reference.
    Workspace::setURLOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const struct Case {
        const char *shown;
        const char *opened;
    } cases[] = {
        {"https://ann.example/page?x=1", "https://ann.example/page?x=1"},
        {"http://bob.example/", "http://bob.example/"},
        {"carol.example/my page", "http://carol.example/my%20page"},
        {"javascript:alert(1)", "https://www.veltrane.example/"},
        {"file:///etc/passwd", "https://www.veltrane.example/"},
    };
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.shown);
        opened.clear();
        // openAuthorURL reads what the label shows, so setting the text is enough and no template
        // with such a record is needed.
        c.authorURLText()->setText(cs.shown);
        c.openAuthorURL();
        ASSERT_EQ(opened.size(), 1);
        // Fully encoded, so that the space shows up as %20 in the comparison.
        EXPECT_EQ(opened.first().toString(QUrl::FullyEncoded), QString(cs.opened));
    }
    Workspace::setURLOpener({});
}

// Thumbnails belong to entries and not to cells: when the columns change, the entry at index row *
// columns + column must bring its picture and title along.
TEST_F(TemplateChooserTest, WidenedFromOneToThreeColumnsTheThumbnailsStayWithTheirEntries)
{
    writeFixtureTemplates();
    ASLayoutSheetController &c = open(QSizeF(612, 792), false);
    c.window()->resize(693, 400);
    c.window()->show();
    QCoreApplication::processEvents();
    QScrollArea *scroll = c.templateScrollView();
    scroll->setFixedWidth(200);
    // The new width reaches the matrix through events, so they have to run before the columns are
    // counted.
    QCoreApplication::processEvents();
    selectRowItem(c, rowWithKey(c, "Single Pages"));
    ASSERT_EQ(c.matrixColumns(), 1);
    ASSERT_EQ(c.matrixRows(), 4);
    EXPECT_FALSE(c.cellImage(2, 0).isNull());
    EXPECT_EQ(c.cellTitle(2, 0), QStringLiteral("Shared"));
    // Room for three cells of 154 points. The 40 to spare leaves space for a scroll bar and frame
    // but is too little for a fourth column.
    scroll->setFixedWidth(154 * 3 + 40);
    QCoreApplication::processEvents();
    ASSERT_EQ(c.matrixColumns(), 3);
    ASSERT_EQ(c.matrixRows(), 2);
    // Shared is entry 2: row 2 of a single column, then row 0, column 2 of three. Vendor, entry 3,
    // moves to row 1, column 0, and the remaining two cells of that row stay empty.
    EXPECT_EQ(c.cellTitle(0, 2), QStringLiteral("Shared"));
    EXPECT_FALSE(c.cellImage(0, 2).isNull());
    EXPECT_EQ(c.cellTitle(1, 0), QStringLiteral("Vendor"));
    EXPECT_TRUE(c.cellImage(1, 1).isNull());
    EXPECT_TRUE(c.cellTitle(1, 2).isEmpty());
    c.window()->hide();
}

TEST_F(TemplateChooserTest, OnlyThreeScreensOfThumbnailsLoadUntilTheMatrixScrolls)
{
    const QString folder = user("My Templates/Scrapbooks/612x792 pt/Single Pages");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 0; i < 40; ++i)
        templateAt(folder + QString::asprintf("/T%02d.albumorapt", i));
    ASLayoutSheetController &c = open(QSizeF(612, 792), false);
    c.window()->resize(693, 342);
    c.window()->show();
    QCoreApplication::processEvents();
    c.templateScrollView()->setFixedSize(200, 200);
    QCoreApplication::processEvents();
    selectRowItem(c, rowWithKey(c, "Single Pages"));
    ASSERT_EQ(c.matrixColumns(), 1);
    // v = 200 / 164 + 1 = 2 rows in view; 3 * 2 * 1 = 6 entries beyond the first.
    EXPECT_EQ(c.maxLoadedThumbnailIndex(), 6);
    // The limit is inclusive: entry 6 is loaded and entry 7 is not.
    EXPECT_FALSE(c.cellImage(6, 0).isNull());
    EXPECT_TRUE(c.cellImage(7, 0).isNull());
    // Ten rows of 164 points further down, entry 10 is the first in view, and 10 + 6 gives the new
    // limit of 16.
    c.templateScrollView()->verticalScrollBar()->setValue(164 * 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.maxLoadedThumbnailIndex(), 16);
    EXPECT_FALSE(c.cellImage(16, 0).isNull());
    EXPECT_TRUE(c.cellImage(17, 0).isNull());
    c.window()->hide();
}

TEST_F(TemplateChooserTest, TheSheetShowsItsRootsTheThumbnailsAndTheAuthor)
{
    writeFixtureTemplates();
    ASLayoutSheetController &c = open(QSizeF(612, 792), false);
    c.window()->resize(734, 564);
    c.window()->show();
    // Row rectangles and grabs are meaningful only once the window is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window()));
    selectRowItem(c, rowWithKey(c, "Single Pages"));
    QCoreApplication::processEvents();

    // The roots: each top row has its text drawn, centred in the row by the chooser's text cell.
    QTreeWidget *outline = c.outlineView();
    EXPECT_NE(qobject_cast<ASCenteredTextCell *>(outline->itemDelegate()), nullptr);
    // The viewport is grabbed, not the whole tree, because visualItemRect answers in the
    // viewport's coordinates.
    const QImage rows = outline->viewport()->grab().toImage();
    for (int i = 0; i < 3; ++i) {
        const QRect rect = outline->visualItemRect(outline->topLevelItem(i));
        int dark = 0;
        // The two bounds start crossed over, so the first dark pixel sets both of them.
        int top = rect.bottom();
        int bottom = rect.top();
        for (int x = rect.left(); x < rect.right(); ++x)
            for (int y = rect.top(); y < rect.bottom(); ++y)
                if (qGray(rows.pixel(x, y)) < 100) {
                    ++dark;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GT(dark, 10) << "row " << i;
        // Sums are compared to avoid halving: a difference of 8 means that the middle of the text
        // is at most 4 pixels off the middle of the row.
        EXPECT_LE(std::abs((top + bottom) - (rect.top() + rect.bottom())), 8) << "row " << i;
    }
    // The thumbnails of the folder: red previews in the first two cells, in the cell's picture area.
    const QImage matrix = c.templateMatrix()->grab().toImage();
    // The width decides how many columns there are, so a single one is allowed for.
    for (int column = 0; column < std::min(2, c.matrixColumns()); ++column) {
        // The title takes the bottom of the cell, so the picture's middle lies above the cell's:
        // in a cell 164 high this point is at about 70 and the title starts at 146.
        const QPoint centre = c.cellRect(0, column).center() - QPoint(0, 12);
        const QColor seen = matrix.pixelColor(centre);
        EXPECT_GT(seen.red(), 200) << column;
        EXPECT_LT(seen.green(), 60) << column;
    }
    // The author of the selected template, Alpha, with its blue picture.
    EXPECT_EQ(c.authorNameText()->text(), QStringLiteral("Ann Author"));
    EXPECT_EQ(c.authorURLText()->text(), QStringLiteral("https://ann.example/"));
    const QImage picture = c.authorImageView()->grab().toImage();
    const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    EXPECT_GT(centre.blue(), 200);
    EXPECT_LT(centre.red(), 60);

    // A template without an author record shows the defaults.
    c.templateMatrixAction(0, 1);
    // Beta was written without an Author file, so Alpha's name and address must be replaced and
    // not left standing.
    EXPECT_EQ(c.authorNameText()->text(), QStringLiteral("Albumora"));
    EXPECT_EQ(c.authorURLText()->text(), ASLayoutSheetController::makerWebAddress());
    c.window()->hide();
}

}  // namespace
