// Every setter of the graphic base, on a graphic that stands on a page: what it compares, how many
// inverses it registers, whether it posts the change notification, and that undoing and then redoing
// those steps gives back the state before and after.
#include "GraphicTestSupport.h"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

namespace {

using GraphicAction = std::function<void(ASGraphic &)>;

// One row of the table that drives the test below. Rows are brace-initialised by position, so
// changing the order of the fields means changing each row too.
struct SetterCase {
    const char *name;
    GraphicAction prepare;   // run before the state is recorded (may be empty)
    GraphicAction apply;
    // Doubles as the number of undo and then redo calls the test makes, so it counts registered
    // steps rather than setter calls: one call with a negative line width is expected to register
    // 2.
    int undoSteps;           // inverses registered
    // Covers the posts made while apply runs. Those from prepare, undo and redo stay out of the
    // count.
    int changeNotifications; // "ASGraphicDidChange" posts
    // Keys as graphicSnapshot spells them, such as "sizeRatio". They are left out of the
    // comparison after undo but still take part in the one after redo.
    QStringList notRestored; // attributes that undo leaves as they are
};

// Prints as its name run together in capitals ("bounds changed" as BoundsChanged), which ctest then
// names the case by: one word, with no spaces to quote.
void PrintTo(const SetterCase &c, std::ostream *os)
{
    bool upper = true;
    for (const char *p = c.name; *p; ++p) {
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        if (std::isalnum(static_cast<unsigned char>(*p))) {
            *os << (upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p);
            upper = false;
        } else {
            // Whatever is not a letter or digit is dropped and makes the next kept character a
            // capital, so "gradient centre size 0 stores 0.01" prints as
            // GradientCentreSize0Stores001. Names that differ only in punctuation or spacing can
            // therefore print alike.
            upper = true;
        }
    }
}

// A mask picture for the table. The snapshot compares masks by QImage::cacheKey, not by pixels, so
// redo has to bring back the same image data; an equal-looking copy built anew would count as a
// change.
QImage smallImage(QColor color)
{
    QImage image(2, 2, QImage::Format_ARGB32_Premultiplied);
    // A QImage built from a size starts with uninitialised pixels, so it has to be filled before
    // use.
    image.fill(color);
    return image;
}

// Must differ from the black that the unchanged fill colour row passes, or the colour rows would
// no longer exercise a change.
const QColor Red(Qt::red);

// Each row starts from the fixture's graphic: bounds (10, 20, 100, 50) and otherwise the values a
// new graphic has. The "unchanged" rows pass exactly those values, for example rotation 0 or line
// width 1, so a new default in the base class or other bounds in the fixture means editing them as
// well.
std::vector<SetterCase> setterCases()
{
    // Counts of compound setters can be checked against the simple rows. Moving a group member
    // expects 2 steps and 4 posts, the sum of the bounds row (1 and 2) and the group bounds row (1
    // and 2). Ungrouping expects 3 and 2: rotation (1 and 1), group rotation (1 and 1) and the
    // grouped flag (1 and 0).
    return {
        // Geometry
        {"bounds changed", {}, [](ASGraphic &g) { g.setBounds(QRectF(1, 2, 3, 4)); }, 1, 2, {}},
        {"bounds unchanged", {}, [](ASGraphic &g) { g.setBounds(QRectF(10, 20, 100, 50)); }, 0, 0, {}},
        {"horizontal flip", {}, [](ASGraphic &g) { g.setFlippedHorizontally(true); }, 1, 1, {}},
        {"horizontal flip unchanged", {}, [](ASGraphic &g) { g.setFlippedHorizontally(false); }, 0, 0, {}},
        {"flip vertically", {}, [](ASGraphic &g) { g.flipVertically(); }, 1, 1, {}},
        {"rotation", {}, [](ASGraphic &g) { g.setRotation(30); }, 1, 1, {}},
        {"rotation unchanged", {}, [](ASGraphic &g) { g.setRotation(0); }, 0, 0, {}},
        {"group rotation", {}, [](ASGraphic &g) { g.setGroupRotation(15); }, 1, 1, {}},
        {"natural size", {}, [](ASGraphic &g) { g.makeNaturalSize(); }, 1, 2, {}},
        // Grouping, lock, proportions
        {"grouped", {}, [](ASGraphic &g) { g.setIsGrouped(true); }, 1, 0, {}},
        {"ungrouped folds the group rotation",
         [](ASGraphic &g) { g.setIsGrouped(true); g.setRotation(10); g.setGroupRotation(20); },
         [](ASGraphic &g) { g.setIsGrouped(false); }, 3, 2, {}},
        {"children count", {}, [](ASGraphic &g) { g.setGroupedChildrenCount(3); }, 1, 0, {}},
        {"children count unchanged still registers", {}, [](ASGraphic &g) { g.setGroupedChildrenCount(0); }, 1, 0, {}},
        {"group bounds", {}, [](ASGraphic &g) { g.setGroupBounds(QRectF(0, 0, 300, 300)); }, 1, 2, {}},
        {"locked", {}, [](ASGraphic &g) { g.setLocked(true); }, 1, 0, {}},
        {"locked unchanged", {}, [](ASGraphic &g) { g.setLocked(false); }, 0, 0, {}},
        {"constrain proportions", {}, [](ASGraphic &g) { g.setConstrainProportions(true); }, 1, 1, {}},
        {"x position of a group member",
         [](ASGraphic &g) { g.setIsGrouped(true); g.setGroupBounds(QRectF(0, 0, 300, 300)); },
         [](ASGraphic &g) { g.setXPosition(40); }, 2, 4, {}},
        {"height", {}, [](ASGraphic &g) { g.setHeight(80); }, 1, 2, {}},
        // Fill and stroke
        {"fill type", {}, [](ASGraphic &g) { g.setFillType(2); }, 1, 1, {}},
        {"fill type unchanged", {}, [](ASGraphic &g) { g.setFillType(0); }, 0, 0, {}},
        {"fill colour", {}, [](ASGraphic &g) { g.setFillColor(Red); }, 1, 1, {}},
        {"fill colour unchanged", {}, [](ASGraphic &g) { g.setFillColor(QColor(Qt::black)); }, 0, 0, {}},
        {"second fill colour", {}, [](ASGraphic &g) { g.setFillColor1(Red); }, 1, 1, {}},
        {"draws stroke", {}, [](ASGraphic &g) { g.setDrawsStroke(false); }, 1, 1, {}},
        {"stroke colour", {}, [](ASGraphic &g) { g.setStrokeColor(Red); }, 1, 1, {}},
        {"same stroke colour turns the stroke back on", [](ASGraphic &g) { g.setDrawsStroke(false); },
         [](ASGraphic &g) { g.setStrokeColor(QColor(Qt::black)); }, 1, 1, {}},
        {"no stroke colour turns the stroke off", {}, [](ASGraphic &g) { g.setStrokeColor(QColor()); }, 2, 2, {}},
        {"line width", {}, [](ASGraphic &g) { g.setStrokeLineWidth(3); }, 1, 1, {}},
        {"line width unchanged", {}, [](ASGraphic &g) { g.setStrokeLineWidth(1); }, 0, 0, {}},
        {"negative line width", {}, [](ASGraphic &g) { g.setStrokeLineWidth(-2); }, 2, 2, {}},
        {"dash", {}, [](ASGraphic &g) { g.setLineDash({3, 1, 0, 0}, 2); }, 1, 1, {}},
        {"dash unchanged", {}, [](ASGraphic &g) { g.setLineDash({0, 0, 0, 0}, 0); }, 0, 0, {}},
        {"dash entries beyond the count", {}, [](ASGraphic &g) { g.setLineDash({0, 0, 0, 7}, 0); }, 1, 1, {}},
        {"graphic alpha", {}, [](ASGraphic &g) { g.setGraphicAlpha(0.5); }, 1, 1, {}},
        {"graphic alpha never compares", {}, [](ASGraphic &g) { g.setGraphicAlpha(1.0); }, 1, 1, {}},
        // Shadow and gradient
        {"shadow", {}, [](ASGraphic &g) { g.setShadowInfo(1, 5, 6, 45, 0.5, Red); }, 1, 1, {}},
        {"shadow with nothing to change", {}, [](ASGraphic &g) { g.setShadowInfo(-1, -1, -1, -1, -1.0, QColor()); }, 1, 1, {}},
        {"gradient angle", {}, [](ASGraphic &g) { g.setGradientAngle(45); }, 1, 1, {}},
        {"gradient angle unchanged", {}, [](ASGraphic &g) { g.setGradientAngle(0); }, 0, 0, {}},
        {"gradient centre", {}, [](ASGraphic &g) { g.setGradientCenter(0.5); }, 1, 1, {}},
        {"gradient centre size 0 stores 0.01", {}, [](ASGraphic &g) { g.setGradientCenterSize(0); }, 1, 1, {}},
        {"gradient centre size below the floor", [](ASGraphic &g) { g.setGradientCenterSize(0); },
         [](ASGraphic &g) { g.setGradientCenterSize(0.005); }, 0, 0, {}},
        // Placeholder
        {"is placeholder (the size ratio stays)", {}, [](ASGraphic &g) { g.setIsPlaceholder(true); }, 1, 1, {"sizeRatio"}},
        {"draws placeholder text", {}, [](ASGraphic &g) { g.setDrawPlaceholderText(true); }, 1, 0, {}},
        {"draws placeholder text never compares", {}, [](ASGraphic &g) { g.setDrawPlaceholderText(false); }, 1, 0, {}},
        {"size ratio is a plain store", {}, [](ASGraphic &g) { g.setPlaceholderSizeRatio(2); }, 0, 0, {"sizeRatio"}},
        {"label", {}, [](ASGraphic &g) { g.setPlaceholderLabel("Drop here"); }, 1, 1, {}},
        {"no label over no label", {}, [](ASGraphic &g) { g.setPlaceholderLabel(QString()); }, 1, 1, {}},
        {"same label", [](ASGraphic &g) { g.setPlaceholderLabel("Drop here"); },
         [](ASGraphic &g) { g.setPlaceholderLabel(QStringLiteral("Drop here")); }, 0, 0, {}},
        {"empty label over no label", {}, [](ASGraphic &g) { g.setPlaceholderLabel(QStringLiteral("")); }, 1, 1, {}},
        {"label position", {}, [](ASGraphic &g) { g.setPlaceholderLabelPosition(3); }, 1, 0, {}},
        {"label is vertical", {}, [](ASGraphic &g) { g.setPlaceholderLabelIsVertical(true); }, 1, 0, {}},
        {"type string", {}, [](ASGraphic &g) { g.setPlaceholderTypeString("Paper"); }, 1, 0, {}},
        {"hide outline", {}, [](ASGraphic &g) { g.setHidePlaceholderOutline(true); }, 1, 0, {}},
        {"placeholder colour", {}, [](ASGraphic &g) { g.setPlaceholderColor(Red); }, 1, 0, {}},
        {"pattern index", {}, [](ASGraphic &g) { g.setPlaceholderPatternIndex(2); }, 1, 0, {}},
        {"label colour", {}, [](ASGraphic &g) { g.setPlaceholderLabelColor(Red); }, 1, 0, {}},
        // Canvas hooks
        {"drag target is a plain store", {}, [](ASGraphic &g) { g.setIsDragTarget(true); }, 0, 0, {}},
        {"effect knob type", {}, [](ASGraphic &g) { g.setEffectLocationKnobType(1, 0); }, 1, 0, {}},
        // Image fill, masks, adjustments, effects
        {"crop rectangles", {}, [](ASGraphic &g) { g.setCropImageBounds(QRectF(0, 0, 9, 9), QRectF(1, 1, 5, 5)); }, 1, 0, {}},
        {"fill image scaling", {}, [](ASGraphic &g) { g.setFillImageScaling(1); }, 1, 1, {}},
        {"fill image transparency", {}, [](ASGraphic &g) { g.setFillImageTransparency(0.5); }, 1, 1, {}},
        {"fill image rotation never compares", {}, [](ASGraphic &g) { g.setFillImageRotation(0, false, false); }, 1, 1, {}},
        {"shape rotation at cutting time", {}, [](ASGraphic &g) { g.setOrigShapeRotation(20, true, false); }, 1, 0, {}},
        {"brightness", {}, [](ASGraphic &g) { g.setBrightness(20); }, 1, 1, {}},
        {"brightness unchanged", {}, [](ASGraphic &g) { g.setBrightness(0); }, 0, 0, {}},
        {"exposure", {}, [](ASGraphic &g) { g.setExposure(-40); }, 1, 1, {}},
        {"colour mask", {}, [](ASGraphic &g) { g.setColorMaskType(1, -1, -1, -1, -1, -1); }, 1, 1, {}},
        {"colour mask with nothing to change", {}, [](ASGraphic &g) { g.setColorMaskType(-1, -1, -1, -1, -1, -1); }, 0, 0, {}},
        {"mask picture", {}, [](ASGraphic &g) { g.setMaskImage(smallImage(Qt::white)); }, 1, 0, {}},
        {"add effect", {},
         [](ASGraphic &g) { g.addEffect(16, 65535, 65535, 65535, 65535, 65535, 65535, {}, {}, {}, {}, QColor(), false); }, 1, 1, {}},
        {"remove effect", [](ASGraphic &g) { g.addEffect(2, 50, 0, 0, 0, 0, 0, {}, {}, {}, {}, QColor(), false); },
         [](ASGraphic &g) { g.removeEffectAtIndex(0, false); }, 1, 1, {}},
        {"remove effect past the end", {}, [](ASGraphic &g) { g.removeEffectAtIndex(0, false); }, 0, 0, {}},
    };
}

// WithParamInterface adds only the parameter, since the page fixture already derives from
// ::testing::Test. GoogleTest builds a new fixture for each row, so no state passes from one row
// to the next.
class GraphicSetters : public GraphicOnPageTest, public ::testing::WithParamInterface<SetterCase>
{
};

TEST_P(GraphicSetters, CompareUndoAndNotifyAsPrescribed)
{
    const SetterCase &c = GetParam();
    // Rows without preparation hold an empty std::function, and calling one throws
    // std::bad_function_call.
    if (c.prepare)
        c.prepare(*graphic);
    // Drops the steps prepare registered. In the "remove effect" row the addEffect call would
    // otherwise raise the count from 1 to 2.
    undo->removeAllActions();
    // Taken after prepare, so undo has to return to the prepared state, not to that of a new
    // graphic.
    const QVariantMap before = graphicSnapshot(*graphic);

    // Starts listening only now. In the row that turns the stroke back on, prepare's
    // setDrawsStroke(false) would otherwise add a second post to the expected 1.
    GraphicNotificationLog log(graphic.get());
    c.apply(*graphic);
    const QVariantMap after = graphicSnapshot(*graphic);
    // Both counts are read before the undo loop, which may change them. EXPECT rather than ASSERT
    // lets the state checks still run when a count is off.
    EXPECT_EQ(undo->undoCount(), c.undoSteps);
    EXPECT_EQ(log.count(ASGraphic::DidChangeNotification), c.changeNotifications);

    // Undoes one step per pass. For rows with 0 steps the loop does nothing, and the comparison
    // below then checks that the setter left the recorded attributes alone, apart from those in
    // notRestored.
    for (int i = 0; i < c.undoSteps; ++i)
        undo->undo();
    QVariantMap undone = graphicSnapshot(*graphic);
    QVariantMap expectedUndone = before;
    // The keys leave both maps: one still in expectedUndone but gone from undone would read as an
    // invalid QVariant and be reported as changed.
    for (const QString &key : c.notRestored) {
        undone.remove(key);
        expectedUndone.remove(key);
    }
    // Comparing lists of names makes a failure show which attributes were not restored.
    EXPECT_EQ(changedKeys(expectedUndone, undone), QStringList()) << "after undo";

    for (int i = 0; i < c.undoSteps; ++i)
        undo->redo();
    // Nothing is exempt here, so even an attribute that undo leaves alone must match its value
    // after the setter.
    EXPECT_EQ(changedKeys(after, graphicSnapshot(*graphic)), QStringList()) << "after redo";
}

// TEST_P only defines the pattern; this line creates one test per row, so a new row needs no other
// registration. ValuesIn copies the vector, so the temporary may go away.
INSTANTIATE_TEST_SUITE_P(Base, GraphicSetters, ::testing::ValuesIn(setterCases()));

// A graphic on no page records no undo but still tells observers about its changes.
TEST(GraphicWithoutDocument, PostsChangesButRecordsNoUndo)
{
    auto graphic = std::make_shared<ProbeGraphic>();
    GraphicNotificationLog log(graphic.get());
    graphic->setFillColor(Qt::red);
    graphic->setBounds(QRectF(0, 0, 5, 5));
    EXPECT_EQ(graphic->undoManager(), nullptr);
    // One post for the fill colour and two for the bounds, the same numbers as in the table for a
    // graphic on a page.
    EXPECT_EQ(log.count(ASGraphic::DidChangeNotification), 3);
}

TEST(GraphicWithoutOwner, ANotSharedGraphicOnAPageRecordsNothingAndDoesNotCrash)
{
    // Declared before the graphic so that it is destroyed after it, as the graphic refers to it
    // until the last line.
    FakeDocumentHost document;
    ProbeGraphic graphic;  // not held by a GraphicPtr
    // Set directly, because the fixture's way onto a page takes a GraphicPtr, which this local
    // object does not have.
    graphic.setDocument(&document);
    graphic.setRotation(10);
    // The same kind of call registers 1 step in the rotation row. Here the count stays 0 although
    // the document has an undo manager, while the new angle is still stored.
    EXPECT_EQ(document.undoManager()->undoCount(), 0);
    EXPECT_EQ(graphic.rotation(), 10.0);
    // Cuts the link to the document while both objects still exist.
    graphic.setDocument(nullptr);
}

}  // namespace
