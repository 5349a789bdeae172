/*
 * Builds a new document, edit controller and inspector for each test, so that no selection or undo
 * step carries over. A test places graphics with add() or addImage(), sets their starting values
 * directly, and then calls select(), which selects them, refreshes the inspector, shows the tool
 * and notes the undo count. After that, panel() reaches the controls, and steps() and
 * lastStepName() report what they did. Changes made before select() are not counted, and calling
 * it again restarts the count.
 */
#pragma once
// An inspector bound to a canvas on a page of its own, for the colour, shadow, gradient, image and
// effects panels: graphics placed on the page, selected, a tool shown, and the page's undo steps
// counted and named.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASRectangle.h"
#include "ASSettings.h"
#include "AlbumoraResources.h"
#include "EditHost.h"
#include "HUDWindowController.h"
#include "RunLoop.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class ColourPanelTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        scope = std::make_unique<ASApplicationContext::Scope>();
        UserDefaults::resetStandardUserDefaults();
        doc = std::make_unique<ASDocument>();
        // The host gets plain pointers and owns neither object; both are set before the inspector
        // is built.
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        edit->setWindowController(&host);
        edit->updateView();
        hud = std::make_unique<HUDWindowController>(HUDWindowController::ContextualMode, nullptr);
    }
    void TearDown() override
    {
        // Released in the reverse order of creation, so that nothing outlives what it was built
        // on.
        hud.reset();
        edit.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }
    ASGraphicView *canvas() const { return edit->selectedGraphicView(); }
    QPointF origin() const { return canvas()->visiblePageRect().topLeft(); }
    template <class T = ASRectangle>
    std::shared_ptr<T> add(const QRectF &onPage = QRectF(20, 20, 60, 40))
    {
        auto g = std::make_shared<T>();
        // Callers give positions relative to the page corner; this moves them to where the page
        // lies on the canvas.
        g->setBounds(onPage.translated(origin()));
        doc->insertGraphic(g, 0, 1, 0);
        return g;
    }
    // An image graphic holding a small picture of one colour.
    std::shared_ptr<ASImage> addImage(const QColor &colour = QColor(100, 100, 100), const QRectF &onPage = QRectF(20, 20, 40, 30))
    {
        auto image = add<ASImage>(onPage);
        QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
        picture.fill(colour);
        image->setImage(picture, ASGraphic::FillImage);
        return image;
    }
    void select(const GraphicList &graphics, int tool)
    {
        canvas()->clearSelection();
        for (const GraphicPtr &g : graphics)
            canvas()->selectGraphic(g);
        hud->updateFromGraphicView(canvas());
        hud->toolsPopupAction(tool);
        hud->updateSelectedTools();
        // Closes the group still open from placing graphics, so that it falls before the count and
        // not into the test's steps.
        undo()->closeEventGroup();
        stepsBefore = undo()->undoCount();
    }
    // The cast is unchecked: the type must be the one that belongs to the tool number.
    template <class Panel>
    Panel *panel(int tool) const { return static_cast<Panel *>(hud->panel(tool)); }
    UndoManager *undo() const { return doc->undoManager(); }
    // The steps made since the selection.
    int steps() const
    {
        // An open group would be missing from the count, so even this const query closes it.
        undo()->closeEventGroup();
        return undo()->undoCount() - stepsBefore;
    }
    QString lastStepName() const
    {
        undo()->closeEventGroup();
        return undo()->undoActionName();
    }
    static void type(QLineEdit *field, const QString &text)
    {
        // Selecting everything makes the typed text replace the old value, and Return commits it.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    RunLoop::ManualClock clock;
    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    std::unique_ptr<ASEditController> edit;
    std::unique_ptr<HUDWindowController> hud;
    int stepsBefore = 0;
};
