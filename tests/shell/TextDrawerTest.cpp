// The text drawer on small stores of named text boxes: the first use's copy of the shipped library,
// the rows' heights and texts, reordering and adding by drops, the drops it refuses, and deletion
// with its confirmation.
#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASRectangle.h"
#include "ASTextArea.h"
#include "ASTextDrawerController.h"
#include "ASTextDrawerStore.h"
#include "ASTextDrawerTableView.h"
#include "Alert.h"
#include "AlbumoraResources.h"
#include "Pasteboard.h"
#include "Beep.h"
#include "ObjectStore.h"
#include "PathUtilities.h"
#include "TempHome.h"
#include "TextAttributes.h"
#include "TextMeasurement.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMimeData>
#include <QTest>

namespace {

using namespace TextAttributes;

// A null text leaves the box without contents, while an empty but non-null one gives it an
// attributed string of no characters. The row test needs both, so keep the check on isNull and not
// isEmpty.
GraphicPtr textBox(const QString &text, double size = 18, const QRectF &bounds = QRectF(30, 40, 200, 40))
{
    auto box = std::make_shared<ASTextArea>();
    box->setBounds(bounds);
    if (!text.isNull())
        box->setContents(AttributedString(text, {{Font, makeFont(QStringLiteral("Liberation Sans"), size)}}));
    return box;
}

// The same bytes serve as a library record's text data and as the graphics payload of a drag,
// which lets a test compare the two directly.
QByteArray dataOf(const GraphicPtr &graphic)
{
    return ASDocument::dataForGraphics(GraphicList{graphic});
}

// Each test gets its own support and shipped folders under the temporary home, and a drawer made
// on first use. A test therefore writes its library first and calls drawer(), rows() or rowDrag()
// afterwards; a drawer already open has to be reset before the file is replaced.
class TextDrawerTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
        // The scope comes before the support path, because the path is set on the current context.
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        const QString support = homePath() + QStringLiteral("/support");
        const QString shipped = homePath() + QStringLiteral("/shipped");
        QDir().mkpath(support);
        QDir().mkpath(shipped);
        ASApplicationContext::current().ASApplicationSupportPath = support;
        ASAppController::setBundleResourceFolder(shipped);
        // Deletion asks in every test unless the test turns it off, so a test that deletes sets up
        // ScriptedAlerts first.
        UserDefaults::standardUserDefaults().setBool(true, ASTextDrawerController::ConfirmDeleteKey);
    }
    void TearDown() override
    {
        // The drawer goes first, while the context and the home folder it was opened in still
        // exist.
        m_drawer.reset();
        m_scope.reset();
        TempHomeTest::TearDown();
    }

    // The user's library as a store of these records, index by index.
    void writeLibrary(const QList<QByteArray> &records)
    {
        // The store is local, so it is gone before a drawer opens the same file.
        ObjectStore store;
        ASSERT_TRUE(store.open(ASTextDrawerStore::libraryPath(), ASTextDrawerStore::schema()).ok());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const RecordPtr record = store.insert(ASTextDrawerStore::EntityName);
            // The list position becomes the stored index, counted from 0, so a library of three
            // texts holds 0, 1 and 2.
            record->setValue(ASTextDrawerStore::IndexKey, qint64(i));
            record->setValue(ASTextDrawerStore::TextDataKey, records.at(i));
        }
        ASSERT_TRUE(store.save().ok());
    }
    void writeLibraryOf(const QStringList &texts)
    {
        QList<QByteArray> records;
        for (const QString &text : texts)
            records << dataOf(textBox(text));
        writeLibrary(records);
    }
    // The controller is looked up among the host widget's children and made only when there is
    // none. Repeated calls thus reach the same drawer until m_drawer is reset; the next call then
    // builds a new one that reads the file again.
    ASTextDrawerController &drawer()
    {
        if (!m_drawer)
            m_drawer = std::make_unique<QWidget>();
        auto *made = m_drawer->findChild<ASTextDrawerController *>();
        if (!made)
            made = ASTextDrawerController::showInDrawerColumn(m_drawer.get(), true, nullptr, 1.0);
        return *made;
    }
    // The rows' texts, top first.
    QStringList rows()
    {
        QStringList texts;
        // The column width of a million points keeps the texts from being shortened, so they can
        // be compared whole.
        for (int row = 0; row < drawer().numberOfRows(); ++row)
            texts << drawer().objectValueForRow(row, 1e6).string();
        return texts;
    }
    // The texts as a new drawer reads the store from the file.
    QStringList storedRows()
    {
        // Destroying the drawer drops whatever it held in memory, so the rows that follow can come
        // only from the file. Table and model pointers taken from the old drawer are dead after
        // this call.
        m_drawer.reset();
        return rows();
    }
    // Reads the file through a store of its own, past the drawer. The fetch asks for no order, so
    // the numbers are sorted here: the result shows gaps and duplicates in the indexes, while
    // storedRows() checks which text has which place.
    QList<qint64> storedIndexes() const
    {
        ObjectStore store;
        EXPECT_TRUE(store.open(ASTextDrawerStore::libraryPath(), ASTextDrawerStore::schema()).ok());
        QList<qint64> indexes;
        for (const RecordPtr &record : store.fetch(StoreFetchRequest(ASTextDrawerStore::EntityName)).records)
            indexes << record->integer(ASTextDrawerStore::IndexKey);
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }
    // The controller hands over a bare pointer, and the caller owns it from here.
    std::unique_ptr<QMimeData> rowDrag(int row) { return std::unique_ptr<QMimeData>(drawer().writeRowsWithIndexes({row})); }
    // Carries the graphics type alone. A drag that starts in the table also has the row number
    // under the table's own type, and so counts as a move and not as an addition.
    static std::unique_ptr<QMimeData> pageDrag(const GraphicPtr &graphic)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), dataOf(graphic));
        return data;
    }

    // Declared before the drawer, so that the drawer is destroyed first even where the members are
    // left to their destructors.
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    std::unique_ptr<QWidget> m_drawer;
};

TEST_F(TextDrawerTest, TheFirstUseCopiesTheShippedLibraryAndLaterUsesOpenTheCopy)
{
    const QString shipped = stringByAppendingPathComponent(ASAppController::bundleResourceFolder(),
                                                           QStringLiteral("Text Library"));
    ASSERT_TRUE(ASTextDrawerStore::writePrefilledStore(shipped).ok());
    EXPECT_FALSE(ASTextDrawerStore::writePrefilledStore(shipped).ok()) << "an existing file is never replaced";
    // With no user library yet, the rows read next can come only from the shipped file, and
    // reading them makes the copy.
    ASSERT_FALSE(QFileInfo::exists(ASTextDrawerStore::libraryPath()));
    EXPECT_EQ(rows(), (QStringList{"Summer Holiday", "Happy Birthday!", "Our Family", "Memories"}));
    EXPECT_TRUE(QFileInfo(ASTextDrawerStore::libraryPath()).isFile());

    ScriptedAlerts alerts;
    drawer().deleteTextAtIndex(0);
    // A new drawer opens the library here. Had it copied the shipped file a second time, "Summer
    // Holiday" would be back.
    EXPECT_EQ(storedRows(), (QStringList{"Happy Birthday!", "Our Family", "Memories"})) << "the copy, not the shipped one";
    EXPECT_EQ(alerts.shown().size(), 1);
}

TEST_F(TextDrawerTest, TheBuildShipsThePrefilledLibrary)
{
    // Undoes the empty folder chosen in SetUp, so that the library written by the build is found.
    ASAppController::setBundleResourceFolder(QString());
    ASSERT_FALSE(ASTextDrawerStore::prefilledStorePath().isEmpty()) << "the build writes it beside the program";
    EXPECT_EQ(rows().size(), ASTextDrawerStore::prefilledTextBoxes().size());
}

TEST_F(TextDrawerTest, ADamagedLibraryIsReportedAndLeftAsItIs)
{
    const QByteArray damaged("this is not a store file, and it is long enough for SQLite to read a header from it.");
    {
        QFile file(ASTextDrawerStore::libraryPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    // Set up before the first drawer() call, since that call opens the library and raises the
    // alert.
    ScriptedAlerts alerts;
    EXPECT_EQ(drawer().numberOfRows(), 0);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_FALSE(alerts.shown().first().messageText.isEmpty());
    const std::unique_ptr<QMimeData> drag = pageDrag(textBox(QStringLiteral("New")));
    // An accepted drop would have to be saved, and saving would replace the user's damaged file.
    EXPECT_FALSE(drawer().acceptDrop(drag.get(), 0, false));
    QFile file(ASTextDrawerStore::libraryPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(TextDrawerTest, RowsUseTheFirstCharactersFontAtMostSeventyTwoPoints)
{
    // Five records, one for each kind of row: a font above the limit, one below it, a box without
    // contents, a box with empty contents, and bytes that are no archive.
    writeLibrary({dataOf(textBox(QStringLiteral("Huge"), 96)), dataOf(textBox(QStringLiteral("Small"), 18)),
                  dataOf(textBox(QString())), dataOf(textBox(QStringLiteral(""))), QByteArray("not a property list")});
    ASSERT_EQ(drawer().numberOfRows(), 5);
    // A row is as high as its font's ascent and descent plus 6 points. The 96-point text is
    // measured at 72, so row 0 is expected to have height(72).
    const auto height = [](double size) {
        const QFontMetricsF metrics(makeFont(QStringLiteral("Liberation Sans"), size));
        return metrics.ascent() + metrics.descent() + 6.0;
    };
    EXPECT_DOUBLE_EQ(drawer().heightOfRow(0), height(72));
    EXPECT_DOUBLE_EQ(drawer().heightOfRow(1), height(18));
    // The limit holds for the text that is drawn as well as for the height of its row.
    EXPECT_EQ(drawer().objectValueForRow(0, 1e6).attributeAt(Font, 0).value<QFont>().pointSizeF(), 72.0);
    EXPECT_EQ(drawer().objectValueForRow(1, 1e6).attributeAt(Font, 0).value<QFont>().pointSizeF(), 18.0);
    // Without text, with an empty one, and with data that does not read: empty 12-point rows.
    for (int row : {2, 3, 4}) {
        EXPECT_DOUBLE_EQ(drawer().heightOfRow(row), 12.0) << row;
        EXPECT_TRUE(drawer().objectValueForRow(row, 1e6).isEmpty()) << row;
    }
    // A narrow column shortens the text with an ellipsis within its width less 5 points.
    const AttributedString cut = drawer().objectValueForRow(1, 40);
    EXPECT_TRUE(cut.string().endsWith(QChar(0x2026))) << cut.string().toStdString();
    EXPECT_LE(TextMeasurement::sizeOfAttributedString(cut).width(), 35.0);

    // The unreadable record can still be deleted.
    ScriptedAlerts alerts;
    drawer().deleteTextAtIndex(4);
    // The two empty texts left are the box without contents and the one with empty contents.
    EXPECT_EQ(storedRows(), (QStringList{"Huge", "Small", "", ""}));
}

TEST_F(TextDrawerTest, ARowDroppedBetweenRowsMovesAndEveryIndexIsRewritten)
{
    // dropRow names a gap, counted while the dragged row is still in place. Moving row 0 to gap 3
    // of A, B, C takes A out first, the gap becomes 2, and the order is B, C, A. Row 1 has gap 1
    // above it and gap 2 below it, so both leave the order alone.
    struct Case {
        const char *name;
        int from;
        int dropRow;
        QStringList order;
    } cases[] = {
        {"row 0 to the end", 0, 3, {"B", "C", "A"}},
        {"row 1 just above itself", 1, 1, {"A", "B", "C"}},
        {"row 1 just below itself", 1, 2, {"A", "B", "C"}},
        {"the last row to the top", 2, 0, {"C", "A", "B"}},
        {"past the end, as Qt marks it", 0, -1, {"B", "C", "A"}},
    };
    for (const Case &c : cases) {
        // The drawer is closed before its file is removed and written anew, so each case starts
        // from A, B, C and not from the order the last one left.
        m_drawer.reset();
        QFile::remove(ASTextDrawerStore::libraryPath());
        writeLibraryOf({"A", "B", "C"});
        const std::unique_ptr<QMimeData> drag = rowDrag(c.from);
        ASSERT_NE(drag, nullptr) << c.name;
        EXPECT_TRUE(drag->hasFormat(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType))) << "the page takes the same drag";
        // The table's own type holds the row number as decimal text.
        EXPECT_EQ(drag->data(ASTextDrawerController::TextTablePboardType), QByteArray::number(c.from)) << c.name;
        // The drop goes through the model, the way a Qt view delivers it, so the translation of
        // row and parent is tested too.
        QAbstractItemModel *model = drawer().tableView()->model();
        ASSERT_TRUE(model->canDropMimeData(drag.get(), Qt::MoveAction, c.dropRow, 0, QModelIndex())) << c.name;
        model->dropMimeData(drag.get(), Qt::MoveAction, c.dropRow, 0, QModelIndex());
        // First the order in the open drawer, then the order a new drawer reads from the file; a
        // move that was not saved would pass only the first.
        EXPECT_EQ(rows(), c.order) << c.name;
        EXPECT_EQ(storedRows(), c.order) << c.name;
        EXPECT_EQ(storedIndexes(), (QList<qint64>{0, 1, 2})) << c.name;
    }
}

TEST_F(TextDrawerTest, TextFromThePageIsAddedWhereItIsDropped)
{
    // The new text takes the index of the gap and the rows from there on shift down by one:
    // dropped at 1, New gets index 1 and B goes from 1 to 2.
    struct Case {
        const char *name;
        int dropRow;
        QStringList order;
    } cases[] = {
        {"at the end", 2, {"A", "B", "New"}},
        {"between rows 0 and 1", 1, {"A", "New", "B"}},
        {"at the top", 0, {"New", "A", "B"}},
    };
    for (const Case &c : cases) {
        m_drawer.reset();
        QFile::remove(ASTextDrawerStore::libraryPath());
        writeLibraryOf({"A", "B"});
        const std::unique_ptr<QMimeData> drag = pageDrag(textBox(QStringLiteral("New")));
        EXPECT_EQ(drawer().validateDrop(drag.get(), c.dropRow, false), Qt::CopyAction) << c.name;
        EXPECT_TRUE(drawer().acceptDrop(drag.get(), c.dropRow, false)) << c.name;
        EXPECT_EQ(storedRows(), c.order) << c.name;
        EXPECT_EQ(storedIndexes(), (QList<qint64>{0, 1, 2})) << c.name;
    }
    // A shape holding text is taken too; the record keeps the dragged data exactly.
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(0, 0, 50, 50));
    shape->setContents(QStringLiteral("Boxed"));
    const std::unique_ptr<QMimeData> drag = pageDrag(shape);
    EXPECT_TRUE(drawer().acceptDrop(drag.get(), 0, false));
    // The last case left New on top, so the first object is now the shape only if the drop at row
    // 0 went above it.
    EXPECT_EQ(drawer().objects().first()->bytes(ASTextDrawerStore::TextDataKey),
              drag->data(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType)));
    // The graphic read back keeps its own class and is not turned into a text box.
    EXPECT_EQ(drawer().textObjectForRow(0)->className(), shape->className());
}

TEST_F(TextDrawerTest, DropsOntoARowOrOfAnythingButTextAreRefused)
{
    writeLibraryOf({"A", "B", "C"});
    auto shape = std::make_shared<ASRectangle>();
    shape->setBounds(QRectF(0, 0, 50, 50));
    // The drag is a function, so each payload is made when its case runs.
    struct Case {
        const char *name;
        std::function<std::unique_ptr<QMimeData>()> drag;
        bool ontoRow;
    } cases[] = {
        {"a row of the table onto a row", [this] { return rowDrag(0); }, true},
        {"a text box onto a row", [] { return pageDrag(textBox(QStringLiteral("X"))); }, true},
        {"a shape without text", [shape] { return pageDrag(shape); }, false},
        {"graphics data that does not read", [] {
             auto data = std::make_unique<QMimeData>();
             data->setData(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), "(((");
             return data;
         }, false},
        {"neither type", [] {
             auto data = std::make_unique<QMimeData>();
             data->setText(QStringLiteral("plain"));
             return data;
         }, false},
        {"a foreign row number", [] {
             auto data = std::make_unique<QMimeData>();
             // The library has rows 0 to 2, so 7 is a number this table could not have written.
             data->setData(ASTextDrawerController::TextTablePboardType, "7");
             return data;
         }, false},
        {"a negative row number", [] {
             auto data = std::make_unique<QMimeData>();
             // This reads as a valid integer, so a check against the row count alone would let it
             // through.
             data->setData(ASTextDrawerController::TextTablePboardType, "-1");
             return data;
         }, false},
    };
    QAbstractItemModel *model = drawer().tableView()->model();
    for (const Case &c : cases) {
        const std::unique_ptr<QMimeData> drag = c.drag();
        // Qt reports a drop onto a row as that row's index for parent with row -1, and a drop
        // between rows as an invalid parent with the gap's number.
        const QModelIndex parent = c.ontoRow ? model->index(1, 0) : QModelIndex();
        EXPECT_FALSE(model->canDropMimeData(drag.get(), Qt::CopyAction, c.ontoRow ? -1 : 1, 0, parent)) << c.name;
        // The controller is asked directly as well: it has to refuse by itself, without relying on
        // the model's check beforehand.
        EXPECT_FALSE(drawer().acceptDrop(drag.get(), 1, c.ontoRow)) << c.name;
    }
    EXPECT_EQ(storedRows(), (QStringList{"A", "B", "C"}));
}

TEST_F(TextDrawerTest, DeletingAsksFirstAndSelectsTheRowAbove)
{
    writeLibraryOf({"A", "B", "C", "D"});
    ScriptedAlerts alerts;
    // The steps build on one another, each starting from the order the one before left. After a
    // deletion the row above is selected, or row 0 if there is none: deleting row 2 of B, C, D
    // selects row 1. A selected value of -1 means the selection is not checked.
    struct Step {
        const char *name;
        int row;
        int answer;
        QStringList order;
        int selected;
        bool stillAsks;
    } steps[] = {
        {"Cancel", 1, Alert::ThirdButton, {"A", "B", "C", "D"}, -1, true},
        {"row 0 leaves row 0 selected", 0, Alert::FirstButton, {"B", "C", "D"}, 0, true},
        {"the last row selects the new last", 2, Alert::FirstButton, {"B", "C"}, 1, true},
        {"Delete without asking", 1, Alert::SecondButton, {"B"}, 0, false},
    };
    for (const Step &s : steps) {
        const qsizetype asked = alerts.shown().size();
        // The answer is set before the key press, because the alert is shown and answered while
        // the key is handled.
        alerts.answer(s.answer);
        drawer().selectRow(s.row);
        QTest::keyClick(drawer().tableView(), Qt::Key_Backspace);
        ASSERT_EQ(alerts.shown().size(), asked + 1) << s.name;
        EXPECT_EQ(alerts.shown().last().messageText, QStringLiteral("Are you sure you want to delete the selected item?"));
        EXPECT_EQ(alerts.shown().last().buttons,
                  (QStringList{"Delete", "Delete without asking", "Cancel"}));
        EXPECT_EQ(rows(), s.order) << s.name;
        if (s.selected >= 0) {
            EXPECT_EQ(drawer().selectedRow(), s.selected) << s.name;
        }
        EXPECT_EQ(UserDefaults::standardUserDefaults().boolForKey(ASTextDrawerController::ConfirmDeleteKey), s.stillAsks)
            << s.name;
    }
    // No longer asked; the forward delete key acts the same.
    drawer().selectRow(0);
    QTest::keyClick(drawer().tableView(), Qt::Key_Delete);
    // Four alerts for the four steps, so this deletion added none.
    EXPECT_EQ(alerts.shown().size(), 4);
    EXPECT_EQ(storedRows(), QStringList());
    // With no row selected the delete keys do nothing but beep, and a double-click nothing at all.
    BeepTesting::resetBeepCount();
    // The table belongs to the new drawer that storedRows() made, which has no rows and so no
    // selection.
    QTest::keyClick(drawer().tableView(), Qt::Key_Backspace);
    drawer().doubleClickAction();
    EXPECT_EQ(BeepTesting::beepCount(), 1);
}

TEST_F(TextDrawerTest, TheDragPictureSitsWhereThePointerHoldsTheRow)
{
    writeLibraryOf({"A", "B"});
    drawer().setZoomFactor(2.0);
    // Starting the drag is what gives the table its dragged text object, so it comes before the
    // picture is asked for.
    const std::unique_ptr<QMimeData> drag = rowDrag(1);
    ASTextDrawerTableView *table = drawer().tableView();
    ASSERT_NE(table->draggedTextObject(), nullptr);
    EXPECT_EQ(table->zoomFactor(), 2.0);
    const double y0 = table->visualRect(table->model()->index(1, 0)).top();
    const QPointF pointer(20, y0 + 4);
    const ASTextDrawerTableView::DragImage picture = table->dragImageForRows({1}, pointer);
    ASSERT_FALSE(picture.image.isNull());
    const double w = picture.image.width();
    const double h = picture.image.height();
    // The offset runs between the picture's centre and the pointer, in zoomed pixels, with x and y
    // of opposite sign. The pointer is at 20 across, plus a 5-point margin, and 4 below the row's
    // top; at zoom 2 that is 50 and 8, the hot spot checked below.
    EXPECT_DOUBLE_EQ(picture.offset.x(), 0.5 * w - 2.0 * (20 + 5));
    EXPECT_DOUBLE_EQ(picture.offset.y(), 2.0 * 4 - 0.5 * h);
    EXPECT_EQ(picture.hotSpot(), QPoint(50, 8));
    EXPECT_EQ(table->draggedTextObject()->bounds(), QRectF(30, 40, 200, 40)) << "the saved box is not changed by drawing";
}

}  // namespace
