// The inspector's panels before any real one exists: the registry that makes them by tool tag, the
// binding of a panel to the selection of a canvas (which may go away under it), and a panel's edit of
// several selected graphics as one undo step on the page.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicView.h"
#include "ASInspectorPanelRegistry.h"
#include "ASRectangle.h"
#include "EditHost.h"
#include "TempHome.h"
#include "UndoManager.h"

#include <QDoubleSpinBox>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A panel with one control: the stroke width of the selection, set from its field.
class StrokeWidthPanel : public ASInspectorPanel
{
public:
    static constexpr int Tag = 11;
    explicit StrokeWidthPanel(int tag = Tag) : ASInspectorPanel(tag) {}

    QDoubleSpinBox *field() const { return m_field; }
    QList<double> shown;

    void fieldAction(double width)
    {
        applyChange(QStringLiteral("Stroke Width"), [width](ASGraphic &g) { g.setStrokeLineWidth(width); });
    }

protected:
    QWidget *makeView() override
    {
        m_field = new QDoubleSpinBox;
        return m_field;
    }
    void showSelection(const GraphicList &selection) override
    {
        shown.append(selection.first()->strokeLineWidth());
        if (m_field)
            m_field->setValue(selection.first()->strokeLineWidth());
    }

private:
    QDoubleSpinBox *m_field = nullptr;
};

class InspectorPanelTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        scope = std::make_unique<ASApplicationContext::Scope>();
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        edit = std::make_unique<ASEditController>();
        host.edit = edit.get();
        edit->setWindowController(&host);
        edit->updateView();
    }
    void TearDown() override
    {
        edit.reset();
        doc.reset();
        scope.reset();
        TempHomeTest::TearDown();
    }
    GraphicPtr addShape(double strokeWidth)
    {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(20, 20, 40, 30));
        shape->setStrokeLineWidth(strokeWidth);
        doc->insertGraphic(shape, 0, 1, 0);
        return shape;
    }
    ASGraphicView *canvas() const { return edit->selectedGraphicView(); }

    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    EditHost host;
    std::unique_ptr<ASEditController> edit;
};

TEST(InspectorPanelRegistry, MakesThePanelOfATagAndNothingForAnUnknownTagOrAWrongRow)
{
    ASInspectorPanelRegistry registry;
    registry.registerPanel(StrokeWidthPanel::Tag, QStringLiteral("Color"), [] { return std::make_unique<StrokeWidthPanel>(); });
    registry.registerPanel(5, QStringLiteral("Transparency"), [] { return std::make_unique<StrokeWidthPanel>(5); });
    // A row whose factory makes a panel of another tag is refused rather than shown in its place.
    registry.registerPanel(6, QStringLiteral("Shadow"), [] { return std::make_unique<StrokeWidthPanel>(7); });
    EXPECT_EQ(registry.toolTags(), (QList<int>{StrokeWidthPanel::Tag, 5, 6}));
    struct Case {
        int tag;
        bool made;
        const char *titleKey;
    };
    for (const Case &c : {Case{StrokeWidthPanel::Tag, true, "Color"}, Case{5, true, "Transparency"}, Case{6, false, "Shadow"},
                          Case{3, false, ""}}) {
        const std::unique_ptr<ASInspectorPanel> panel = registry.createPanel(c.tag);
        EXPECT_EQ(panel != nullptr, c.made) << c.tag;
        if (panel) {
            EXPECT_EQ(panel->toolTag(), c.tag);
        }
        EXPECT_EQ(registry.titleKeyForTag(c.tag), QLatin1String(c.titleKey)) << c.tag;
    }
    // Registering a tag again replaces its row in place.
    registry.registerPanel(5, QStringLiteral("Opacity"), [] { return std::make_unique<StrokeWidthPanel>(5); });
    EXPECT_EQ(registry.toolTags(), (QList<int>{StrokeWidthPanel::Tag, 5, 6}));
    EXPECT_EQ(registry.titleKeyForTag(5), QStringLiteral("Opacity"));
    // The program's own table: the panels built so far, in the order of the tool-tag table.
    ASInspectorPanelRegistry program;
    ASInspectorPanelRegistry::registerPanels(program);
    EXPECT_EQ(program.toolTags(), (QList<int>{2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 19, 20, 21, 22, 23}));
    for (int tag : program.toolTags()) {
        const std::unique_ptr<ASInspectorPanel> panel = program.createPanel(tag);
        ASSERT_NE(panel, nullptr) << tag;
        EXPECT_EQ(panel->toolTag(), tag);
    }
}

TEST_F(InspectorPanelTest, APanelShowsTheSelectionOfTheCanvasItIsBoundToAndLetsGoOfACanvasThatGoes)
{
    const GraphicPtr thin = addShape(1.0);
    const GraphicPtr thick = addShape(6.0);
    StrokeWidthPanel panel;
    QWidget *view = panel.view();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isEnabled()) << "no canvas: nothing to show";
    EXPECT_EQ(panel.selectedGraphicView(), nullptr);

    panel.updateFromGraphicView(canvas());
    EXPECT_EQ(panel.selectedGraphicView(), canvas());
    EXPECT_FALSE(view->isEnabled()) << "nothing selected";
    EXPECT_TRUE(panel.shown.isEmpty());

    canvas()->selectGraphic(thick);
    panel.update();
    EXPECT_TRUE(view->isEnabled());
    EXPECT_EQ(panel.shown, QList<double>{6.0});
    EXPECT_DOUBLE_EQ(panel.field()->value(), 6.0);
    // A locked graphic is selected but not the panel's to edit.
    thick->setLocked(true);
    canvas()->selectGraphic(thin);
    panel.update();
    EXPECT_EQ(panel.selectedGraphics(), GraphicList{thin});

    // The canvas goes away: the panel keeps no pointer to it and shows nothing.
    {
        ASGraphicView gone;
        gone.setWindowController(&host);
        panel.updateFromGraphicView(&gone);
        EXPECT_EQ(panel.selectedGraphicView(), &gone);
    }
    EXPECT_EQ(panel.selectedGraphicView(), nullptr);
    panel.update();
    EXPECT_FALSE(view->isEnabled());
    EXPECT_TRUE(panel.selectedGraphics().isEmpty());
    delete view;  // the view belongs to whoever shows it
}

TEST_F(InspectorPanelTest, AnEditOfEverySelectedGraphicIsOneUndoStepAndNothingSelectedMakesNone)
{
    const GraphicPtr a = addShape(1.0);
    const GraphicPtr b = addShape(2.0);
    StrokeWidthPanel panel;
    panel.updateFromGraphicView(canvas());
    UndoManager *undo = doc->undoManager();
    undo->setGroupsByEvent(true);
    undo->removeAllActions();

    // Nothing selected: nothing changes, no step.
    EXPECT_FALSE(panel.applyChange(QStringLiteral("Stroke Width"), [](ASGraphic &g) { g.setStrokeLineWidth(9); }));
    EXPECT_FALSE(undo->canUndo());

    // The selection is its own step; the panel's edit of both graphics is one more.
    canvas()->selectGraphic(a);
    canvas()->selectGraphic(b);
    panel.fieldAction(4.0);
    undo->closeEventGroup();
    EXPECT_DOUBLE_EQ(a->strokeLineWidth(), 4.0);
    EXPECT_DOUBLE_EQ(b->strokeLineWidth(), 4.0);
    EXPECT_EQ(undo->undoActionName(), QStringLiteral("Stroke Width"));
    EXPECT_EQ(panel.shown.last(), 4.0) << "the panel shows what it made";
    const int steps = undo->undoCount();
    undo->undo();
    EXPECT_DOUBLE_EQ(a->strokeLineWidth(), 1.0);
    EXPECT_DOUBLE_EQ(b->strokeLineWidth(), 2.0);
    EXPECT_EQ(undo->undoCount(), steps - 1);
    EXPECT_EQ(canvas()->selectedGraphics().size(), 2u) << "undoing the edit leaves the selection";
    undo->redo();
    EXPECT_DOUBLE_EQ(a->strokeLineWidth(), 4.0);
    EXPECT_DOUBLE_EQ(b->strokeLineWidth(), 4.0);
}

}  // namespace
