// The main window controller with a page document: the window controller that an opened page makes
// through the shell, the printing document it draws in place of the open page, and its edit area, which
// the document's changes and redraws reach as one of the document's observers.
#include "DocumentFixture.h"
#include "RecordingControllers.h"

#include "ASApplicationContext.h"
#include "ASExportController.h"

namespace {

class WindowControllerOfADocument : public DocumentFixture
{
protected:
    ASApplicationContext::Scope m_contextScope;
};

TEST_F(WindowControllerOfADocument, AnOpenedDocumentMakesItsOwnWindowController)
{
    ASWindowController::installDocumentWindowControllers();
    doc->makeWindowControllers();
    ASWindowHost *controller = doc->windowController();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->document(), doc.get());
    EXPECT_EQ(doc->appropriateWindowForDocModalOperations(), nullptr);  // no window without the shell
}

TEST_F(WindowControllerOfADocument, AsksThePrintingDocumentForLayerVisibilityFirst)
{
    ASDocument printing;
    printing.showLayerAtIndex(1, false);
    RecordingWindowController window;
    window.setDocument(doc.get());
    ASExportController &print = window.exportController();
    EXPECT_TRUE(print.layerAtIndexIsVisible(1));
    print.setPrintingDocument(&printing);
    EXPECT_FALSE(print.layerAtIndexIsVisible(1));
    print.setPrintingDocument(nullptr);
    EXPECT_TRUE(print.layerAtIndexIsVisible(2));  // the open page's lists grow as the document's do
    EXPECT_EQ(doc->layerCount(), 3);
}

// A change reaches the edit area once, straight from the document it observes, not relayed again
// by the window controller.
TEST_F(WindowControllerOfADocument, ItsEditAreaHearsAGraphicChangeOnceFromTheDocument)
{
    RecordingWindowController window;
    RecordingEditController edit;
    window.setEditController(&edit);
    edit.setWindowController(&window);
    window.setDocument(doc.get());
    fill(QStringLiteral("A"));
    ASSERT_EQ(edit.changes.size(), 1);
    EXPECT_EQ(edit.changes.at(0).second, 0);
    EXPECT_TRUE(edit.invalidations.isEmpty());
}

TEST_F(WindowControllerOfADocument, EditAreaHearsRedrawsOfItsOwnDocumentOnly)
{
    ASDocument other;
    RecordingWindowController window;
    RecordingEditController edit;
    window.setEditController(&edit);
    edit.setWindowController(&window);
    other.showLayerAtIndex(0, false);  // nothing bound yet
    window.setDocument(doc.get());
    doc->showLayerAtIndex(0, false);
    other.showLayerAtIndex(1, false);
    EXPECT_EQ(edit.redrawCount, 1);
    window.setDocument(&other);
    doc->showLayerAtIndex(1, false);
    other.showLayerAtIndex(0, true);
    EXPECT_EQ(edit.redrawCount, 2);
}

TEST_F(WindowControllerOfADocument, RemovingAGraphicEndsPathPointEditing)
{
    RecordingWindowController window;
    window.setDocument(doc.get());
    fill(QStringLiteral("A B"));
    window.setBezierMode(true);
    doc->removeGraphicAtIndex(0, 1, 0);
    EXPECT_FALSE(window.bezierMode());
}

}  // namespace
