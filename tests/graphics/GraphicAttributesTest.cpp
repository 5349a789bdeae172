// Values of the look attributes: defaults, what the accessors answer, and the rules inside the shadow,
// stroke, dash, gradient and knob settings.
#include "GraphicTestSupport.h"

#include "ASInspectorHost.h"
#include "AppContext.h"
#include "ShadowScope.h"

namespace {

// The main inspector as a graphic sees it: what it was last asked to show.
class FakeInspector : public ASInspectorHost
{
public:
    // Keeps only the arguments of the latest call. Since both flags start false, a true cropTools
    // proves that a graphic reached the inspector, while false can also mean that no call came.
    void forceSelectCropTools(bool forceCropTools, bool showConstrainTools) override
    {
        cropTools = forceCropTools;
        constrainTools = showConstrainTools;
    }
    void centerWindowUnderSelectedGraphics() override {}
    bool cropTools = false;
    bool constrainTools = false;
};

TEST(GraphicAttributes, DefaultsOfANewGraphic)
{
    ProbeGraphic g;
    EXPECT_EQ(g.document(), nullptr);
    EXPECT_EQ(g.bounds(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(g.fillColor(), QColor(Qt::black));
    EXPECT_EQ(g.fillColor1(), QColor(Qt::white));
    EXPECT_EQ(g.placeholderColor(), QColor(Qt::white));
    // A third has no exact binary value and a colour keeps its components in limited precision, so
    // this one is compared within a tolerance.
    EXPECT_NEAR(g.placeholderLabelColor().redF(), 1.0 / 3.0, 1e-3);
    EXPECT_EQ(g.fillType(), 0);
    EXPECT_EQ(g.strokeColor(), QColor(Qt::black));
    EXPECT_TRUE(g.drawsStroke());
    EXPECT_EQ(g.strokeLineWidth(), 1.0);
    EXPECT_FALSE(g.manipulatingBounds());
    EXPECT_EQ(g.lineDashCount(), 0);
    EXPECT_EQ(g.getLineDashPattern(), (std::array<double, 4>{0, 0, 0, 0}));
    EXPECT_EQ(g.graphicAlpha(), 1.0);
    // All the outputs start at values other than the expected defaults, so the checks below also
    // prove that shadowInfo wrote each of them. The return value is the shadow type, 0 for off.
    qint64 h = 0, r = 0, z = 0;
    double a = 0;
    QColor c;
    EXPECT_EQ(g.shadowInfo(&h, &r, &z, &a, &c), 0);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(r, 3);
    EXPECT_EQ(z, 90);
    EXPECT_EQ(a, 0.25);
    EXPECT_EQ(c, QColor(Qt::black));
    // The settings have readable defaults before there is a shadow object; the object appears when
    // a shadow is first switched on.
    EXPECT_FALSE(g.shadow() != nullptr);
    EXPECT_EQ(g.gradientAngle(), 0.0);
    EXPECT_EQ(g.gradientCenter(), 1.0);
    EXPECT_EQ(g.gradientCenterSize(), 0.01);  // stored 0, read as at least 0.01
    EXPECT_FALSE(g.locked());
    EXPECT_FALSE(g.isGrouped());
    EXPECT_EQ(g.groupedChildrenCount(), 0);
    EXPECT_FALSE(g.constrainProportions());
    EXPECT_EQ(g.fillImageScaling(), 2);
    EXPECT_EQ(g.fillImageTransparency(), 1.0);
    EXPECT_EQ(g.gradientFill(), nullptr);
    EXPECT_EQ(g.numEffects(), 0);
    EXPECT_TRUE(g.downsampleFillImageEnabled());
    EXPECT_TRUE(g.placeholderLabel().isNull());
    EXPECT_EQ(g.knobMask(), 255u);
}

TEST(GraphicAttributes, ColourAccessorsCarryTheGraphicAlphaButPlaceholderColoursDoNot)
{
    ProbeGraphic g;
    g.setFillColor(QColor(255, 0, 0, 128));
    g.setFillColor1(QColor(Qt::blue));
    g.setStrokeColor(QColor(Qt::green));
    g.setPlaceholderColor(QColor(Qt::yellow));
    g.setPlaceholderLabelColor(QColor(Qt::cyan));
    g.setGraphicAlpha(0.5);
    // The colour's own alpha is multiplied by the graphic's, not replaced by it: 128/255 is about
    // 0.502, and half of that about 0.251. The colour components stay as they were.
    EXPECT_NEAR(g.fillColor().alphaF(), 128.0 / 255.0 * 0.5, 1e-3);
    EXPECT_EQ(g.fillColor().red(), 255);
    EXPECT_NEAR(g.fillColor1().alphaF(), 0.5, 1e-3);
    EXPECT_NEAR(g.strokeColor().alphaF(), 0.5, 1e-3);
    EXPECT_EQ(g.placeholderColor().alphaF(), 1.0);
    EXPECT_EQ(g.placeholderLabelColor().alphaF(), 1.0);
    // An invalid colour means no fill, and reading it with a graphic alpha of 0.5 must not turn it
    // into a valid one.
    g.setFillColor(QColor());
    EXPECT_FALSE(g.fillColor().isValid());
}

TEST(GraphicAttributes, StrokeColourSwitchesTheStroke)
{
    ProbeGraphic g;
    // With the stroke switched off on its own, setting the colour it already has must still switch
    // it on. A setter that returned early for an equal colour would break this.
    g.setDrawsStroke(false);
    g.setStrokeColor(QColor(Qt::black));  // the colour already stored
    EXPECT_TRUE(g.drawsStroke());
    // An invalid colour is the way to say no stroke: it clears the flag and reads back as invalid,
    // until a valid colour turns the stroke on again.
    g.setStrokeColor(QColor());
    EXPECT_FALSE(g.drawsStroke());
    EXPECT_FALSE(g.strokeColor().isValid());
    g.setStrokeColor(QColor(Qt::red));
    EXPECT_TRUE(g.drawsStroke());
}

TEST(GraphicAttributes, ANegativeLineWidthSwitchesTheStrokeOff)
{
    ProbeGraphic g;
    // The negative width is stored as 0 rather than refused, and the stroke flag, on by default,
    // goes off with it.
    g.setStrokeLineWidth(-2);
    EXPECT_EQ(g.strokeLineWidth(), 0.0);
    EXPECT_FALSE(g.drawsStroke());
}

TEST(GraphicAttributes, ShadowAzimuthWrapsOnce)
{
    // A value of 360 or more has 360 taken off a single time, so 450 becomes 90 but 800 becomes
    // 440, not 80. Negative values are stored as given, except -1, which means leave the setting
    // alone.
    struct Case {
        qint64 given, stored;
    } cases[] = {{90, 90}, {359, 359}, {360, 0}, {450, 90}, {719, 359}, {800, 440}, {-30, -30}};
    for (const Case &c : cases) {
        ProbeGraphic g;
        g.setShadowInfo(-1, -1, -1, c.given, -1.0, QColor());
        qint64 azimuth = 0;
        // Outputs that are not wanted may be null, and the colour may be left out altogether.
        g.shadowInfo(nullptr, nullptr, &azimuth, nullptr);
        EXPECT_EQ(azimuth, c.stored) << c.given;
    }
}

TEST(GraphicAttributes, ShadowArgumentsOfMinusOneLeaveEachSettingAlone)
{
    ProbeGraphic g;
    // Each value differs from its default (0, 3, 3, 90, 0.25 and black), so a setting that was
    // reset instead of left alone would show up below.
    g.setShadowInfo(1, 7, 8, 45, 0.5, QColor(Qt::red));
    g.primeCaches();
    // For the colour, an invalid QColor plays the part that -1 plays for the numbers.
    g.setShadowInfo(-1, -1, -1, -1, -1.0, QColor());
    qint64 h = 0, r = 0, z = 0;
    double a = 0;
    QColor c;
    EXPECT_EQ(g.shadowInfo(&h, &r, &z, &a, &c), 1);
    EXPECT_EQ(QList<qint64>({h, r, z}), QList<qint64>({7, 8, 45}));
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(c, QColor(Qt::red));
    // The rendered picture is dropped even though this call changed no setting.
    EXPECT_FALSE(g.hasCachedImage());
    // Just the height is given, so 7 becomes 2 while the blur radius 8 and the azimuth 45 survive.
    g.setShadowInfo(-1, 2, -1, -1, -1.0, QColor());
    g.shadowInfo(&h, &r, &z, &a);
    EXPECT_EQ(QList<qint64>({h, r, z}), QList<qint64>({2, 8, 45}));
}

TEST(GraphicAttributes, TheShadowObjectFollowsTheSettings)
{
    // The offset is (-height x cos azimuth, -height x sin azimuth): azimuth 180 with height 5
    // gives (5, 0), and 270 with height 4 gives (0, 4). Alpha counts as transparency, so the
    // shadow colour's opacity is 1 - alpha, for example 0.75 for 0.25.
    struct Case {
        qint64 azimuth, height;
        double alpha;
        QPointF offset;  // y-up
        double opacity;
    } cases[] = {
        {90, 3, 0.25, QPointF(0, -3), 0.75},  // the default: three points straight down
        {0, 2, 1.0, QPointF(-2, 0), 0.0},     // alpha 1: an invisible shadow
        {180, 5, 0.0, QPointF(5, 0), 1.0},
        {270, 4, 0.5, QPointF(0, 4), 0.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "azimuth " << c.azimuth);
        ProbeGraphic g;
        g.setShadowInfo(1, c.height, 6, c.azimuth, c.alpha, QColor(Qt::blue));
        ASSERT_TRUE(g.shadow() != nullptr);
        EXPECT_NEAR(g.shadow()->shadowOffset().x(), c.offset.x(), 1e-4);
        EXPECT_NEAR(g.shadow()->shadowOffset().y(), c.offset.y(), 1e-4);
        EXPECT_DOUBLE_EQ(g.shadow()->shadowBlurRadius(), 6.0);
        EXPECT_NEAR(g.shadow()->shadowColor().alphaF(), c.opacity, 1e-3);
        EXPECT_EQ(g.shadow()->shadowColor().blue(), 255);
    }
}

TEST(GraphicAttributes, SwitchingTheShadowOffKeepsTheShadowObjectAsItWas)
{
    ProbeGraphic g;
    // Type 0 stores the settings without making a shadow object; the next call, with type 1, makes
    // it.
    g.setShadowInfo(0, 9, 9, 0, -1.0, QColor());
    EXPECT_FALSE(g.shadow() != nullptr);
    g.setShadowInfo(1, 3, 3, 90, -1.0, QColor());
    const QPointF offset = g.shadow()->shadowOffset();
    // Height 20 at azimuth 0 would move the offset from (0, -3) to (-20, 0) if the object were
    // updated. With type 0 it is left alone, so the old offset must still be there.
    g.setShadowInfo(0, 20, -1, 0, -1.0, QColor());
    EXPECT_EQ(g.shadow()->shadowOffset(), offset);
}

TEST(GraphicAttributes, DrawingInsideTheShadowScopeCastsTheShadow)
{
    struct Case {
        const char *name;
        qint64 type;
        bool active;
        bool leavesEarly;  // the scope is left by a return in the middle of the drawing
        bool castsShadow;
    } cases[] = {
        {"shadow off", 0, true, false, false},
        {"drop shadow", 1, true, false, true},
        {"drop shadow left early", 1, true, true, true},
        {"drop shadow not asked for", 1, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        ProbeGraphic g;
        // Straight down by 6, unblurred, fully opaque blue.
        g.setShadowInfo(1, 6, 0, 90, 0.0, QColor(Qt::blue));
        // The type is set in a second call so that the shadow object exists in every case, also
        // with type 0; the isShadowing check after the drawing dereferences it.
        g.setShadowInfo(c.type, -1, -1, -1, -1.0, QColor());
        const auto draw = [&] {
            // The scope lives only as long as the lambda's body, so the early return and the
            // normal end both close it. The drawing must go through its painter, which is a
            // different one from the given painter exactly when a shadow is cast.
            const ShadowScope shadow(g, &painter, ASDrawContext::output(), QRectF(0, 0, 40, 40), c.active);
            QPainter *p = shadow.painter();
            // A failing ASSERT returns from the lambda only, which therefore has to return void.
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p == &painter, !c.castsShadow);
            p->fillRect(QRectF(10, 10, 10, 10), Qt::red);
            if (c.leavesEarly)
                return;
            // This pixel already lies inside the red square, so leaving early changes nothing in
            // the picture and the same pixel checks serve every case.
            p->fillRect(QRectF(10, 10, 1, 1), Qt::red);
        };
        draw();
        EXPECT_FALSE(g.shadow()->isShadowing());
        painter.end();
        EXPECT_EQ(QColor(image.pixel(15, 15)), QColor(Qt::red));
        // The square covers rows 10 to 19 and its shadow, 6 lower, rows 16 to 25. Row 23 is thus
        // painted by the shadow alone, row 15 by the square, and row 5 by neither.
        EXPECT_EQ(qAlpha(image.pixel(15, 23)) > 128, c.castsShadow);
        EXPECT_EQ(qAlpha(image.pixel(15, 5)), 0);
    }
}

TEST(GraphicAttributes, DashesForDrawingScaleWithTheLineWidth)
{
    ProbeGraphic g;
    g.setLineDash({3, 1, 0, 0}, 2);
    g.setStrokeLineWidth(2);
    // The pattern was set before the width, so the result must follow the current width: 3 x 2 = 6
    // and 1 x 2 = 2. The stored pattern stays in units of the line width.
    EXPECT_EQ(g.getLineDashPatternForDrawing(), (std::array<double, 4>{6, 2, 0, 0}));
    EXPECT_EQ(g.getLineDashPattern(), (std::array<double, 4>{3, 1, 0, 0}));
    g.setLineDash({1, 1, 1, 1}, 9);  // more entries than the pattern holds
    EXPECT_EQ(g.lineDashCount(), 4);
    // A negative count becomes 0, just as 9 became 4 above, which keeps the count within the four
    // entries of the pattern.
    g.setLineDash({1, 1, 1, 1}, -3);
    EXPECT_EQ(g.lineDashCount(), 0);
}

TEST(GraphicAttributes, GradientCentreSizeHasAFloor)
{
    ProbeGraphic g;
    GraphicNotificationLog log(&g);
    g.setGradientCenterSize(0);
    EXPECT_EQ(g.gradientCenterSize(), 0.01);
    g.setGradientCenterSize(0.005);
    // Both values lie below the floor of 0.01, and the two calls together send exactly one change
    // notification.
    EXPECT_EQ(log.count(ASGraphic::DidChangeNotification), 1);
    g.setGradientCenterSize(0.3);
    EXPECT_EQ(g.gradientCenterSize(), 0.3);
}

TEST(GraphicAttributes, FillTypeKeepsItsLowThreeBits)
{
    ProbeGraphic g;
    g.setFillType(3);
    EXPECT_EQ(g.fillType(), 3);
    EXPECT_TRUE(g.shouldCreateHiResImageWhenPrinting());
    // 9 is 1001 in binary and its low three bits are 001, so the type becomes 1. The answer about
    // the high-resolution picture changes with it: yes for 3, no for 1.
    g.setFillType(9);
    EXPECT_EQ(g.fillType(), 1);
    EXPECT_FALSE(g.shouldCreateHiResImageWhenPrinting());
}

TEST(GraphicAttributes, KnobMaskFollowsTheEffectKnobType)
{
    // 2303 is 255 + 2048, so type 1 adds bit 11; 30975 is 255 + 30720, so type 2 adds bits 11 to
    // 14. Types outside these two, negative ones included, add nothing to the base mask of 255.
    struct Case {
        qint64 type;
        quint64 mask;
    } cases[] = {{0, 255}, {1, 2303}, {2, 30975}, {3, 255}, {-1, 255}};
    for (const Case &c : cases) {
        ProbeGraphic g;
        // The knobs belong to an effect at the index (a twirl here); without one none show.
        g.addEffect(16, 50, 63, 0, 0, 0, 0, QPointF(0.5, 0.5), {}, {}, {}, QColor(), false);
        g.setEffectLocationKnobType(c.type, 0);
        EXPECT_EQ(g.knobMask(), c.mask) << c.type;
    }
}

TEST(GraphicAttributes, BecomingAPlaceholderRecordsTheProportions)
{
    ProbeGraphic g;
    g.setBounds(QRectF(0, 0, 120, 40));
    // The bounds have to be set first, because the ratio of width to height is taken when the flag
    // is set: 120 / 40 = 3.
    g.setIsPlaceholder(true);
    EXPECT_DOUBLE_EQ(g.placeholderSizeRatio(), 3.0);
    ProbeGraphic flat;
    flat.setBounds(QRectF(0, 0, 120, 0));
    flat.setIsPlaceholder(true);
    EXPECT_EQ(flat.placeholderSizeRatio(), 0.0);  // no height: no proportions, not an infinity
}

TEST(GraphicAttributes, APlaceholderLabelDropsTheRenderedPicture)
{
    ProbeGraphic g;
    g.primeCaches();
    g.setPlaceholderLabel(QStringLiteral("Photo"));
    EXPECT_FALSE(g.hasCachedImage());
    // The label has just emptied the cache, so it is filled again; otherwise the next check could
    // not tell a kept picture from a missing one.
    g.primeCaches();
    g.setPlaceholderColor(Qt::red);  // settings drawn only on the canvas leave it
    EXPECT_TRUE(g.hasCachedImage());
}

TEST(GraphicAttributes, CroppableGraphicsAreEditableUnlessTiled)
{
    ProbeGraphic g;
    EXPECT_FALSE(g.isImageCrop());
    EXPECT_FALSE(g.isEditable());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    g.setImage(picture, ASGraphic::FillImage);
    EXPECT_TRUE(g.isImageCrop());
    EXPECT_TRUE(g.isEditable());
    // The picture is still set, but a scaling of 1 tiles it and so takes editing away; the default
    // of 2 allowed it.
    g.setFillImageScaling(1);
    EXPECT_FALSE(g.isEditable());
    g.startEditingWithEvent(nullptr, nullptr, false);  // no inspector yet: nothing happens
}

TEST(GraphicAttributes, EditingACroppableGraphicBringsUpTheCropTools)
{
    ASApplicationContext::Scope scope;
    FakeInspector inspector;
    // The graphic finds the inspector through the application context, so it has to be in place
    // before editing starts.
    scope.context().ASSmartInspector = &inspector;
    ProbeGraphic plain;
    // The graphic without a picture goes first: the fake never resets its flags, so after the
    // croppable one this check would mean nothing.
    plain.startEditingWithEvent(nullptr, nullptr, false);
    EXPECT_FALSE(inspector.cropTools);
    ProbeGraphic cropped;
    // A file path for the fill image is enough to make the graphic croppable; the test provides no
    // such file.
    cropped.setImageFilePath(QStringLiteral("picture.png"), false, false, ASGraphic::FillImage);
    cropped.startEditingWithEvent(nullptr, nullptr, true);
    EXPECT_TRUE(inspector.cropTools);
    // The true passed as the last argument of startEditingWithEvent does not ask for the constrain
    // tools.
    EXPECT_FALSE(inspector.constrainTools);
}

}  // namespace
