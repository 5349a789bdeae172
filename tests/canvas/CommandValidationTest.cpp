// The canvas's validation table: which commands apply to the selection, the titles and check marks
// it gives, and that a command refused now does nothing when it fires anyway (a key, a stale menu).
#include "CanvasFixture.h"

#include "ASApplicationContext.h"
#include "ASCurvedLine.h"
#include "ASInspectorHost.h"
#include "ASImage.h"
#include "ASLine.h"

#include <functional>

namespace {

// Builds the kinds of graphic the commands tell apart and asks the canvas about them through
// enabled(). The helpers are public because the table lambdas call them through a
// CommandValidationTest reference from inside the test classes derived from it, where protected
// members of the base could not be reached that way.
class CommandValidationTest : public CanvasFixture
{
public:
    // Puts the graphic in front of those already in its layer and hands it back for selecting. It
    // also empties the undo stack, so a test that counts or undoes steps has to make them after
    // its last add(). With the default bounds, graphics lie exactly on top of each other.
    GraphicPtr add(GraphicPtr graphic, const QRectF &bounds = QRectF(60, 60, 40, 40))
    {
        // Bounds are in canvas units, and a graphic's place on the page is its bounds less this
        // origin, so the origin has to match the page rectangle the canvas shows.
        graphic->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        graphic->setBounds(bounds);
        doc->insertGraphic(graphic, 0, 1, 0);
        doc->undoManager()->removeAllActions();
        return graphic;
    }
    // count members grouped under the first, which is frontmost.
    GraphicList addGroup(int count)
    {
        // add() inserts at the front, so prepending keeps this list in the layer's own order, with
        // the last graphic added first.
        GraphicList members;
        for (int i = 0; i < count; ++i)
            members.prepend(add(std::make_shared<ASRectangle>()));
        for (int i = 0; i < count; ++i) {
            members[i]->setIsGrouped(true);
            members[i]->setGroupBounds(QRectF(60, 60, 40, 40));
            // Only the parent carries a count, and it leaves itself out: a group of three gets 2,
            // 0, 0.
            members[i]->setGroupedChildrenCount(i == 0 ? count - 1 : 0);
        }
        return members;
    }
    // A plain rectangle filled with an image is what the canvas treats as an image crop:
    // cropUncrop: offers to uncrop it, whereas it offers to crop an ASImage.
    static GraphicPtr imageCrop()
    {
        auto frame = std::make_shared<ASRectangle>();
        QImage fill(4, 4, QImage::Format_ARGB32);
        fill.fill(Qt::red);
        frame->setImage(fill, ASGraphic::FillImage);
        return frame;
    }
    // Closing the path matters, because an open curve beside an image does not enable
    // cropWithShape:.
    static GraphicPtr closedCurve()
    {
        auto curve = std::make_shared<ASCurvedLine>();
        curve->setClosedPath(true);
        return curve;
    }
    bool enabled(const char *action) const { return canvas->validateMenuItem(QString::fromLatin1(action)).enabled; }
};

// An inspector that has the mask tools Mask Image opens.
struct MaskToolsInspector : ASInspectorHost {
    void forceSelectCropTools(bool, bool) override {}
    void centerWindowUnderSelectedGraphics() override {}
    bool offersMaskTools() const override { return true; }
};

TEST_F(CommandValidationTest, TheRowsOfTheTableFollowTheUnlockedSelection)
{
    MaskToolsInspector inspector;
    ASInspectorHost *const previous = ASApplicationContext::current().ASSmartInspector;
    ASApplicationContext::current().ASSmartInspector = &inspector;
    // Puts the old inspector back however the test is left, including by a failed assertion. It is
    // declared after the local inspector and so destroyed before it, which keeps the shared
    // context from pointing at a dead object.
    struct Restore {
        ASInspectorHost *previous;
        ~Restore() { ASApplicationContext::current().ASSmartInspector = previous; }
    } restore{previous};
    using Make = std::function<GraphicList(CommandValidationTest &)>;
    struct Expect {
        const char *action;
        bool enabled;
    };
    // One selection and the answers expected for it. The graphics are made by a function, called
    // when its row is reached, so each row selects fresh ones while those of earlier rows stay on
    // the page unselected. The group row passes only the parent to selectGraphic, yet expects
    // ungroup: to be enabled and group: and the align commands to be refused, since a whole group
    // counts as one thing.
    struct Case {
        const char *name;
        Make select;
        QList<Expect> expected;
    } cases[] = {
        {"one locked graphic",
         [](CommandValidationTest &t) {
             // Locking leaves nothing for the editing commands to work on, copy: included. unlock:
             // needs exactly this state, and selectAll:, paste: and undo: do not depend on the
             // selection being unlocked.
             GraphicPtr g = t.add(std::make_shared<ASRectangle>());
             g->setLocked(true);
             return GraphicList{g};
         },
         {{"delete:", false}, {"cut:", false}, {"copy:", false}, {"lock:", false}, {"duplicate:", false},
          {"bringForward:", false}, {"sendBackward:", false}, {"bringToFront:", false}, {"sendToBack:", false},
          {"unlock:", true}, {"selectAll:", true}, {"paste:", true}, {"undo:", true}}},
        {"a whole group of three",
         [](CommandValidationTest &t) { return GraphicList{t.addGroup(3).first()}; },
         {{"group:", false}, {"alignLeftEdges:", false}, {"alignRightEdges:", false}, {"alignTopEdges:", false},
          {"alignBottomEdges:", false}, {"alignHorizontalCenters:", false}, {"alignVerticalCenters:", false},
          {"ungroup:", true}, {"makeSameWidth:", false}, {"makeSameHeight:", false}, {"makeNaturalSize:", false},
          {"distributeEvenly:", false}, {"delete:", true}, {"unlock:", false}}},
        {"three loose graphics",
         [](CommandValidationTest &t) {
             // Three separate graphics are the counterpart of the group above: group:, align and
             // distribute become possible, and ungroup: has nothing to act on.
             return GraphicList{t.add(std::make_shared<ASRectangle>()), t.add(std::make_shared<ASRectangle>()),
                                t.add(std::make_shared<ASRectangle>())};
         },
         {{"group:", true}, {"alignLeftEdges:", true}, {"ungroup:", false}, {"makeSameWidth:", true},
          {"distributeEvenly:", true}, {"makeNaturalSize:", true}, {"editPlaceholderSettings:", false}}},
        {"nothing",
         [](CommandValidationTest &) { return GraphicList{}; },
         {{"delete:", false}, {"makeNaturalSize:", false}, {"maskImage:", false}, {"defineAsPlaceholder:", false},
          {"deselectAll:", true}, {"trimToPageAction:", true}, {"redo:", true}}},
        {"an image and a line",
         [](CommandValidationTest &t) {
             // A line can neither crop the image nor be a placeholder, so its presence refuses
             // both commands for the whole selection. The next row swaps it for a closed curve,
             // and both become enabled.
             return GraphicList{t.add(std::make_shared<ASImage>()), t.add(std::make_shared<ASLine>())};
         },
         {{"cropWithShape:", false}, {"maskImage:", false}, {"defineAsPlaceholder:", false}}},
        {"an image and a closed curve",
         [](CommandValidationTest &t) { return GraphicList{t.add(std::make_shared<ASImage>()), t.add(closedCurve())}; },
         {{"cropWithShape:", true}, {"defineAsPlaceholder:", true}, {"cropUncrop:", false}}},
        {"an image and an image crop",
         [](CommandValidationTest &t) { return GraphicList{t.add(std::make_shared<ASImage>()), t.add(imageCrop())}; },
         {{"maskImage:", true}, {"cropUncrop:", false}}},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        // selectGraphic adds to the selection, so without this the graphics of the row before
        // would still count.
        canvas->clearSelection();
        for (const GraphicPtr &g : c.select(*this))
            canvas->selectGraphic(g);
        for (const Expect &e : c.expected)
            EXPECT_EQ(enabled(e.action), e.enabled) << e.action;
    }
}

TEST_F(CommandValidationTest, CropReadsCropImageOrUncropImageAndKeepsItsTitleWhenDisabled)
{
    struct Case {
        const char *name;
        std::function<GraphicPtr()> make;
        bool enabled;
        // With no title in the row, the validation must return an empty string, which stands for
        // keeping the item's present title.
        const char *title;  // null: left alone
    } cases[] = {
        {"an image", [] { return std::make_shared<ASImage>(); }, true, "Crop Image"},
        {"an image crop", imageCrop, true, "Uncrop Image"},
        {"a rectangle", [] { return std::make_shared<ASRectangle>(); }, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        canvas->clearSelection();
        canvas->selectGraphic(add(c.make()));
        // Validation returns the enabled flag, title and check state together, so one call serves
        // both checks.
        const ASGraphicView::MenuValidation v = canvas->validateMenuItem(QStringLiteral("cropUncrop:"));
        EXPECT_EQ(v.enabled, c.enabled);
        EXPECT_EQ(v.title, c.title ? QString::fromLatin1(c.title) : QString());
    }
}

TEST_F(CommandValidationTest, PlaceholderAndTrimItemsCarryTheirCheckMarks)
{
    const GraphicPtr box = add(std::make_shared<ASRectangle>());
    canvas->selectGraphic(box);
    EXPECT_EQ(canvas->validateMenuItem(QStringLiteral("defineAsPlaceholder:")).state, 0);
    // Set directly on the graphic with the selection untouched; the next validation has to read
    // the new value.
    box->setIsPlaceholder(true);
    EXPECT_EQ(canvas->validateMenuItem(QStringLiteral("defineAsPlaceholder:")).state, 1);
    EXPECT_TRUE(enabled("editPlaceholderSettings:"));
    // The box stays selected and the line joins it, so the checks below see a placeholder together
    // with a graphic that cannot be one.
    canvas->selectGraphic(add(std::make_shared<ASLine>()));
    const ASGraphicView::MenuValidation withLine = canvas->validateMenuItem(QStringLiteral("defineAsPlaceholder:"));
    EXPECT_FALSE(withLine.enabled);
    // State has three answers: 0 unchecked, 1 checked, and LeaveState, which asks for the mark to
    // stay as it is.
    EXPECT_EQ(withLine.state, ASGraphicView::LeaveState) << "a line disables the item without unchecking it";
    EXPECT_FALSE(enabled("editPlaceholderSettings:")) << "two selected";

    // The expected mark is read from the canvas, so the check holds whichever way the setting
    // starts. The same comparison after the action shows that the mark follows the current
    // setting.
    EXPECT_EQ(canvas->validateMenuItem(QStringLiteral("trimToPageAction:")).state, canvas->trimToPageIsOn() ? 1 : 0);
    canvas->trimToPageAction(nullptr);
    EXPECT_EQ(canvas->validateMenuItem(QStringLiteral("trimToPageAction:")).state, canvas->trimToPageIsOn() ? 1 : 0);
}

// The state the rules read is kept from one validation to the next; a change that no selection
// notice or page observer hears of (a lock, a group, a curve closed, its undo) must still be seen by
// the very next validation.
TEST_F(CommandValidationTest, AChangeOfASelectedGraphicIsSeenByTheNextValidation)
{
    using Step = std::function<void(ASDocument &, ASGraphicView &, const GraphicList &)>;
    struct Case {
        const char *name;
        std::function<GraphicList(CommandValidationTest &)> select;
        Step change;
        const char *action;
        bool before;
        bool after;
    } cases[] = {
        {"the only selected graphic locked",
         [](CommandValidationTest &t) { return GraphicList{t.add(std::make_shared<ASRectangle>())}; },
         [](ASDocument &, ASGraphicView &, const GraphicList &s) { s.first()->setLocked(true); }, "delete:", true, false},
        {"locked with undo registration off",
         [](CommandValidationTest &t) { return GraphicList{t.add(std::make_shared<ASRectangle>())}; },
         [](ASDocument &doc, ASGraphicView &, const GraphicList &s) {
             // With registration off the lock leaves no undo step, so a validation that watched
             // the undo manager for changes would miss it.
             doc.undoManager()->disableUndoRegistration();
             s.first()->setLocked(true);
             doc.undoManager()->enableUndoRegistration();
         },
         "unlock:", false, true},
        {"locked by the command, then undone",
         [](CommandValidationTest &t) { return GraphicList{t.add(std::make_shared<ASRectangle>())}; },
         [](ASDocument &doc, ASGraphicView &canvas, const GraphicList &) {
             // Before and after are both true in this row, so the assertion in the middle is what
             // proves the lock was noticed; the undo must then be noticed as well.
             canvas.performAction(QStringLiteral("lock:"), nullptr);
             ASSERT_FALSE(canvas.validateMenuItem(QStringLiteral("delete:")).enabled);
             doc.undoManager()->undo();
         },
         "delete:", true, true},
        {"two grouped by the command",
         [](CommandValidationTest &t) {
             return GraphicList{t.add(std::make_shared<ASRectangle>()), t.add(std::make_shared<ASRectangle>())};
         },
         [](ASDocument &, ASGraphicView &canvas, const GraphicList &) { canvas.performAction(QStringLiteral("group:"), nullptr); },
         "ungroup:", false, true},
        {"the curve beside an image closed",
         [](CommandValidationTest &t) {
             // The order matters: the change step below casts the second graphic to a curve
             // without checking its type.
             return GraphicList{t.add(std::make_shared<ASImage>()), t.add(std::make_shared<ASCurvedLine>())};
         },
         [](ASDocument &, ASGraphicView &, const GraphicList &s) { std::static_pointer_cast<ASCurvedLine>(s.at(1))->setClosedPath(true); },
         "cropWithShape:", false, true},
        {"a selected member's group broken up on the page",
         [](CommandValidationTest &t) { return t.addGroup(3); },
         [](ASDocument &, ASGraphicView &, const GraphicList &s) {
             // Breaking up a group means clearing the flag on each member and the count on the
             // parent. The three then count as loose graphics, and group: becomes possible.
             for (const GraphicPtr &g : s) {
                 g->setIsGrouped(false);
                 g->setGroupedChildrenCount(0);
             }
         },
         "group:", false, true},
        {"the selected group moved to another layer",
         [](CommandValidationTest &t) { return t.addGroup(3); },
         [](ASDocument &doc, ASGraphicView &, const GraphicList &) { doc.moveGraphics(nullptr, 1, 0); },
         "group:", false, true},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        canvas->clearSelection();
        // Kept in a variable because the change step needs the same graphics that were selected.
        const GraphicList selected = c.select(*this);
        for (const GraphicPtr &g : selected)
            canvas->selectGraphic(g);
        // This call does more than check the starting answer: it makes the canvas work out and
        // keep its state, so that a stale copy would show in the second call.
        EXPECT_EQ(enabled(c.action), c.before) << c.action;
        c.change(*doc, *canvas, selected);
        EXPECT_EQ(enabled(c.action), c.after) << c.action;
    }
}

TEST_F(CommandValidationTest, ARefusedCommandThatFiresAnywayDoesNothingAndLeavesNoStep)
{
    const GraphicPtr locked = add(std::make_shared<ASRectangle>());
    locked->setLocked(true);
    doc->undoManager()->removeAllActions();
    canvas->selectGraphic(locked);
    // Clears the stack once more after selecting, so the count of 0 below speaks only for the
    // refused commands.
    doc->undoManager()->removeAllActions();
    for (const char *action : {"delete:", "bringToFront:", "lock:", "group:", "cut:"}) {
        SCOPED_TRACE(action);
        // A true result means the canvas knows the command, not that it did anything; the layer
        // and the undo count below show that nothing happened.
        EXPECT_TRUE(canvas->performAction(QString::fromLatin1(action), nullptr)) << "still the canvas's command";
    }
    // The locked graphic is still the only one in its layer, so neither delete: nor cut: removed
    // it.
    EXPECT_EQ(doc->graphicsOnPage(0).at(1).size(), 1);
    EXPECT_EQ(doc->undoManager()->undoCount(), 0);
    // The one command that applies to a locked graphic still works through the same call, so the
    // refusals above were not a general failure.
    EXPECT_TRUE(canvas->performAction(QStringLiteral("unlock:"), nullptr));
    EXPECT_FALSE(locked->locked());
}

}  // namespace
