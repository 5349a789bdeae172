// What the canvas keeps without owning: the graphic it edits in place, and its document.
#include "CanvasFixture.h"

#include "ASTextArea.h"
#include "FontManager.h"

#include <QCoreApplication>

namespace {

// These tests let the canvas, the document and an edited graphic go away in different orders, so
// each holds its owning pointers itself and drops them at a chosen moment.
class CanvasLifetimeTest : public CanvasFixture
{
protected:
    void TearDown() override
    {
        // Objects given to deleteLater() are deleted here, without an event loop running, while
        // the fixture's own objects still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CanvasFixture::TearDown();
        FontManager::sharedFontManager().clearSelectedFont();
    }

    // The box goes to index 0 of layer 1 on page 0. Its insertion is then dropped from the undo
    // stack, so that a later removal is the only action there that can hold it. The canvas gets
    // just a raw pointer; the caller owns the returned one.
    std::shared_ptr<ASTextArea> editedBox()
    {
        auto box = std::make_shared<ASTextArea>();
        box->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        box->setBounds(QRectF(60, 50, 120, 40));
        doc->insertGraphic(box, 0, 1, 0);
        doc->undoManager()->removeAllActions();
        canvas->startEditingGraphic(box.get(), nullptr, false);
        return box;
    }
};

TEST_F(CanvasLifetimeTest, AGraphicEditedInPlaceThatLeavesThePageIsForgotten)
{
    std::weak_ptr<ASTextArea> weak;
    {
        auto box = editedBox();
        weak = box;
        ASSERT_EQ(canvas->editingGraphic(), box.get());
        doc->removeGraphic(box, 1, 0);
        EXPECT_EQ(canvas->editingGraphic(), nullptr);
        EXPECT_EQ(canvas->editorView(), nullptr);
    }
    // The undo stack was the graphic's last owner; once it lets go nothing may reach the graphic.
    doc->undoManager()->removeAllActions();
    EXPECT_TRUE(weak.expired());
    // Painting, moving the page and destroying the canvas would each touch the freed box if a
    // pointer to it were left.
    canvas->show();
    (void)grab();
    canvas->setVisiblePageRect(QRectF(10, 10, 200, 150));
    canvas.reset();
}

TEST_F(CanvasLifetimeTest, AGraphicEditedInPlaceStaysWhileOtherGraphicsChange)
{
    auto box = editedBox();
    auto other = addRectangle(QRectF(200, 100, 20, 20), Qt::red);
    doc->removeGraphic(other, 1, 0);
    EXPECT_EQ(canvas->editingGraphic(), box.get());
    canvas->endEditing();
}

TEST_F(CanvasLifetimeTest, ACanvasGoingAwayWhileEditingEndsTheEditing)
{
    auto box = editedBox();
    ASSERT_NE(box->textEditor(), nullptr);
    canvas.reset();
    EXPECT_EQ(box->textEditor(), nullptr);
}

TEST_F(CanvasLifetimeTest, ADocumentGoingAwayFirstLeavesTheCanvasPointingAtNothing)
{
    auto shape = addRectangle(QRectF(60, 50, 20, 20), Qt::red);
    canvas->selectGraphic(shape);
    shape.reset();
    // The host must stop handing out the document before it is destroyed, and the shape's local
    // pointer goes first so that this test does not keep it alive.
    host.doc = nullptr;
    doc.reset();
    EXPECT_TRUE(canvas->selectedGraphics().isEmpty());
    canvas->show();
    (void)grab();
    canvas.reset();
}

}  // namespace
