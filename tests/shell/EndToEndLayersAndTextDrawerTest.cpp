// The Layers window and the text drawer in the real program: a layer made of the selected square in
// the Layers window opened from the edit area's layer pop-up, hidden with its check box, both undone
// with Ctrl+Z typed in the Layers window; then the page's text box dropped into the text drawer and
// double-clicked back onto the page; the page saved with Ctrl+S and read back after a restart.
#include "ASLayersController.h"
#include "ASLayersTableModel.h"
#include "ASTextArea.h"
#include "ASTextDrawerController.h"
#include "ASTextDrawerTableView.h"
#include "PathUtilities.h"
#include "TextAttributes.h"
#include "ASZoomScrollView.h"
#include "ImageButton.h"
#include "PopUpImageButton.h"
#include "RealWindowFixture.h"
#include "UndoManager.h"

#include <QApplication>
#include <QDialog>
#include <QMimeData>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <memory>

namespace {

constexpr const char *Words = "Harbour lights";

class EndToEndLayersAndTextDrawerTest : public RealWindowTest
{
protected:
    // The fixture library with a text box added to the harbour page.
    void writeLibrary() override
    {
        RealWindowTest::writeLibrary();
        const QString path = stringByAppendingPathComponent(
            stringByAppendingPathComponent(ASAlbumLibraryController::scrapbooksPath(), QStringLiteral("Summer Holiday")),
            QStringLiteral("Harbour.albumora"));
        ASDocument document;
        QString error;
        ASSERT_TRUE(document.readFromFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(40, 30, 300, 60));
        box->setContents(AttributedString(QString::fromLatin1(Words),
                                          {{TextAttributes::Font, TextAttributes::makeFont(QStringLiteral("Liberation Sans"), 30)},
                                           {TextAttributes::Color, QColor(Qt::black)}}));
        document.insertGraphic(box, 0, document.layerCount() - 1, 0);
        ASWindowController window;
        window.setDocument(&document);
        ASSERT_TRUE(document.saveToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
        window.setDocument(nullptr);
    }
    static GraphicList allGraphics(const ASDocument &doc)
    {
        GraphicList all;
        for (const GraphicList &layer : doc.graphicsOnPage(0))
            all += layer;
        return all;
    }
    static GraphicPtr firstWhere(const GraphicList &graphics, bool textBox)
    {
        for (const GraphicPtr &g : graphics)
            if (g->isTextBox() == textBox)
                return g;
        return nullptr;
    }
    static QString textOf(const GraphicPtr &g)
    {
        const auto *box = dynamic_cast<const ASTextArea *>(g.get());
        return box ? box->attributedContents().string() : QString();
    }
    ASTextDrawerController *textDrawer() const
    {
        return window()->drawerSuperview->findChild<ASTextDrawerController *>();
    }
    static QStringList layerNames(const ASDocument &doc)
    {
        QStringList names;
        for (int i = 0; i < doc.layerCount(); ++i)
            names << doc.layerNameAtIndex(i);
        return names;
    }
};

TEST_F(EndToEndLayersAndTextDrawerTest, ALayerIsUndoneFromTheLayersWindowAndASavedTextBoxComesBackFromTheDrawer)
{
    launch();
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    ASDocument *doc = controller()->document();
    const QString path = doc->fileName();
    const GraphicPtr square = firstWhere(allGraphics(*doc), false);
    const GraphicPtr words = firstWhere(allGraphics(*doc), true);
    ASSERT_NE(square, nullptr);
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(layerNames(*doc), (QStringList{"Background", "Foreground"}));
    ASSERT_EQ(doc->graphicsOnPage(0).value(1), (GraphicList{words, square}));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(square->bounds().center()));
    runPendingEvents();
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);

    // "Edit Layers..." is the pop-up's last item.
    PopUpImageButton *popup = controller()->editController()->zoomScrollView()->layerPopupButton();
    QTest::keyClick(popup, Qt::Key_End);
    runPendingEvents();
    ASLayersController *layers = ASLayersController::sharedIfMade();
    ASSERT_NE(layers, nullptr);
    QWidget *layersWindow = layers->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(layersWindow));
    EXPECT_EQ(layersWindow->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(layers->document(), doc);
    EXPECT_EQ(doc->selectedLayerIndex(), 1) << "opening the window changes no layer";
    QTableView *table = layers->layersTable();
    EXPECT_EQ(table->model()->index(0, ASLayersTableModel::NameColumn).data().toString(), QStringLiteral("Foreground"));

    // The action pull-down's "New Layer With Selection...", then a name typed into the sheet.
    PopUpImageButton *action = layers->actionButton();
    action->setCurrentIndex(ASLayersController::NewLayerWithSelectionTag);
    Q_EMIT action->activated(ASLayersController::NewLayerWithSelectionTag);
    runPendingEvents();
    ASSERT_TRUE(layers->nameSheet()->isVisible());
    layers->nameText()->clear();
    QTest::keyClicks(layers->nameText(), QStringLiteral("Boats"));
    QTest::mouseClick(layers->nameSheetOKButton(), Qt::LeftButton);
    runPendingEvents();
    EXPECT_EQ(layerNames(*doc), (QStringList{"Background", "Foreground", "Boats"}));
    EXPECT_EQ(doc->graphicsOnPage(0).value(2), GraphicList{square});
    EXPECT_EQ(doc->graphicsOnPage(0).value(1), GraphicList{words});
    EXPECT_EQ(popup->itemText(0), QStringLiteral("Boats")) << "the edit area's pop-up follows";

    // The new layer's check box, in the top row.
    const QRect box = table->visualRect(table->model()->index(0, ASLayersTableModel::VisibilityCheckboxColumn));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, box.center());
    runPendingEvents();
    EXPECT_FALSE(doc->layerAtIndexIsVisible(2));
    EXPECT_EQ(doc->undoManager()->undoActionName(), QStringLiteral("Toggle Layer Visibility"));

    // Undo twice, typed in the Layers window.
    layersWindow->activateWindow();
    QApplication::setActiveWindow(layersWindow);
    ASSERT_TRUE(QTest::qWaitForWindowActive(layersWindow));
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_TRUE(doc->layerAtIndexIsVisible(2));
    QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_EQ(layerNames(*doc), (QStringList{"Background", "Foreground"}));
    EXPECT_EQ(doc->graphicsOnPage(0).value(1), (GraphicList{words, square}));
    EXPECT_EQ(table->model()->rowCount(), 2);
    QApplication::setActiveWindow(window());

    // A layer chosen in the edit area's pop-up is the one the Layers window selects.
    QTest::keyClick(popup, Qt::Key_Down);
    runPendingEvents();
    EXPECT_EQ(doc->selectedLayerIndex(), 0);
    EXPECT_EQ(layers->selectedRow(), 1);
    QTest::keyClick(popup, Qt::Key_Up);
    runPendingEvents();
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
    EXPECT_EQ(layers->selectedRow(), 0);
    EXPECT_TRUE(doc->layerAtIndexIsVisible(1));

    // The text drawer's tab; its library starts as the program ships it.
    QTest::mouseClick(window()->textTab, Qt::LeftButton);
    runPendingEvents();
    ASTextDrawerController *drawer = textDrawer();
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(drawer->mainView()->isVisible());
    ASTextDrawerTableView *list = drawer->tableView();
    const int shipped = list->model()->rowCount();
    ASSERT_GT(shipped, 0);

    // The text box dragged off the page and dropped below the last row, as the system's drag delivers it.
    const QPoint below(list->viewport()->width() / 2, list->viewport()->height() - 4);
    ASSERT_GT(below.y(), list->visualRect(list->model()->index(shipped - 1, 0)).bottom());
    Qt::DropAction taken = Qt::IgnoreAction;
    canvas()->setDragRunner([&](std::unique_ptr<QMimeData> data, const QImage &, const QPoint &) {
        taken = deliverDrop(list->viewport(), *data, below);
        return taken;
    });
    const QPoint grip = pixelsOf(words->bounds().center());
    QTest::mousePress(canvas(), Qt::LeftButton, Qt::NoModifier, grip);
    for (int dx = 10; dx <= 40; dx += 10)
        QTest::mouseMove(canvas(), grip + QPoint(dx, 0));
    QTest::mouseMove(canvas(), QPoint(canvas()->width() + 30, grip.y()));
    QTest::mouseRelease(canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(canvas()->width() + 30, grip.y()));
    EXPECT_NE(taken, Qt::IgnoreAction) << "the page's drag is told the drawer took the box";
    runPendingEvents();
    ASSERT_EQ(list->model()->rowCount(), shipped + 1);
    EXPECT_EQ(textOf(drawer->textObjectForRow(shipped)), QString::fromLatin1(Words));

    // Double-clicked, it comes back as a new box at the visible centre of the page, selected.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(shipped, 0)).center());
    runPendingEvents();
    const GraphicList front = doc->graphicsOnPage(0).value(1);
    ASSERT_EQ(front.size(), 3);
    const GraphicPtr placed = front.first();
    EXPECT_NE(placed, words);
    EXPECT_EQ(textOf(placed), QString::fromLatin1(Words));
    const QRectF visible = canvas()->visibleRect().intersected(canvas()->visiblePageRect());
    EXPECT_EQ(placed->bounds().center(), visible.center());
    EXPECT_EQ(placed->bounds().size(), words->bounds().size());
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    EXPECT_EQ(canvas()->selectedGraphics().first(), placed);
    const QRectF placedOnPage = pageBounds(*placed);

    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    EXPECT_FALSE(doc->isDocumentEdited());

    restart();
    ASDocument reread;
    ASSERT_TRUE(reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr));
    EXPECT_EQ(layerNames(reread), (QStringList{"Background", "Foreground"}));
    EXPECT_TRUE(reread.layerAtIndexIsVisible(1));
    const GraphicList onDisk = reread.graphicsOnPage(0).value(1);
    ASSERT_EQ(onDisk.size(), 3);
    EXPECT_EQ(textOf(onDisk.at(0)), QString::fromLatin1(Words));
    EXPECT_EQ(pageBounds(*onDisk.at(0)), placedOnPage);
    EXPECT_EQ(pageBounds(*onDisk.at(2)), pageBounds(*square));
    EXPECT_TRUE(reread.graphicsOnPage(0).value(0).isEmpty());
    // The Layers window, still open, shows the page the new start opened.
    EXPECT_TRUE(ASLayersController::shared().isWindowVisible());
    EXPECT_EQ(ASLayersController::shared().document(), controller()->document());
    // The drawer opens again with the program and still lists the box.
    ASSERT_NE(textDrawer(), nullptr);
    ASSERT_EQ(textDrawer()->numberOfRows(), shipped + 1);
    EXPECT_EQ(textOf(textDrawer()->textObjectForRow(shipped)), QString::fromLatin1(Words));

    // The row dragged out of the drawer onto the page lands there as one more box with its words.
    const std::unique_ptr<QMimeData> row(textDrawer()->writeRowsWithIndexes({shipped}));
    ASSERT_NE(row, nullptr);
    const qsizetype before = allGraphics(*controller()->document()).size();
    const QPoint at = pixelsOf(canvas()->visibleRect().intersected(canvas()->visiblePageRect()).center());
    EXPECT_NE(deliverDrop(canvas(), *row, at), Qt::IgnoreAction);
    runPendingEvents();
    const GraphicList after = allGraphics(*controller()->document());
    ASSERT_EQ(after.size(), before + 1);
    // The box first on the page, the one the drawer's double-click placed, and this one.
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const GraphicPtr &g) { return textOf(g) == QString::fromLatin1(Words); }),
              3);
}

}  // namespace
