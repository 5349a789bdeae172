// The effect list of a graphic: what each kind stores when it is added with the sentinels, the
// filter lists that stand beside it, the undoable edits of one effect, and the location knobs.
#include "GraphicPropertyListSupport.h"
#include "GraphicTestSupport.h"

#include "ASEffectDictionary.h"
#include "ASImageFilter.h"

#include "Archiver.h"
#include "StringForms.h"

#include <map>

namespace {

// Passed in place of a modifier, this asks addEffect for the kind's own default.
constexpr qint64 D = EffectDictionary::DefaultModifier;
// The sentinel sits in x alone; y is just filled with 0.
const QPointF DefaultLocation(EffectDictionary::DefaultLocationX, 0.0);

// Every argument is left to its default except, where given, the colour. A default-constructed
// QColor is invalid, and that is how a missing colour is told.
void addDefaultEffect(ASGraphic &g, qint64 kind, const QColor &color = QColor())
{
    g.addEffect(kind, D, D, D, D, D, D, DefaultLocation, DefaultLocation, DefaultLocation, DefaultLocation, color,
                false);
}

// The kinds come in list order, so comparing the result checks the order as well as which effects
// remain.
QList<qint64> kindsOf(const ASGraphic &g)
{
    QList<qint64> kinds;
    for (qint64 i = 0; i < g.numEffects(); ++i)
        kinds << intValue(g.effectDictionaryAtIndex(i)->value("effect"));
    return kinds;
}

// The modifiers are a map because their numbers may have gaps: kind 33 uses 0, 1 and 5. A
// location's number is its place in the list. The filter name must be an empty string and not null
// where there is none, as the test reads its first character.
struct DefaultsCase {
    qint64 kind;
    std::map<int, qint64> modifiers;  // index → default
    QList<QPointF> locations;
    QColor color;                     // invalid: no "colorData"
    const char *filter;               // empty: an empty filter list
};

// The centre in unit coordinates, where the graphic's bounds run from 0 to 1 each way.
const QPointF C(0.5, 0.5);

TEST(ImageEffectList, EveryKindStoresItsDefaultsForTheSentinels)
{
    const DefaultsCase cases[] = {
        {1, {}, {}, {}, "ColorInvert"},
        {2, {{0, 100}}, {}, {}, "SepiaTone"},
        {3, {{0, 30}}, {}, QColor::fromRgbF(1, 0, 0), ""},
        {4, {{0, 20}}, {}, {}, "ColorPosterize"},
        {5, {{0, 50}}, {C}, {}, "CircleSplashDistortion"},
        {6, {{0, 20}}, {}, {}, "Crystallize"},
        {7, {{0, 50}}, {}, QColor::fromRgbF(0, 0, 0), "EdgeWork"},
        {8, {{0, 50}, {1, 60}}, {C}, {}, "BumpDistortion"},
        {9, {{0, 20}, {1, 70}, {2, 0}}, {}, {}, "DotScreen"},
        {10, {}, {}, {}, "NoiseReduction"},
        {11, {{0, 20}, {1, 0}}, {}, {}, "MotionBlur"},
        {12, {{0, 50}}, {C}, {}, "ZoomBlur"},
        {13, {{0, 50}, {1, 0}}, {}, {}, "CircularWrap"},
        {14, {{0, 20}}, {C}, {}, "HoleDistortion"},
        {15, {{0, 80}, {1, 50}}, {C}, {}, "PinchDistortion"},
        {16, {{0, 50}, {1, 63}}, {C}, {}, "TwirlDistortion"},
        {17, {{0, 75}, {1, 75}}, {C}, {}, "VortexDistortion"},
        {18, {{0, 20}}, {}, {}, "Pointillize"},
        {19, {{0, 20}}, {}, {}, "Pixellate"},
        {20, {{0, 10}, {1, 60}}, {}, {}, "Bloom"},
        {21, {{0, 10}, {1, 60}}, {}, {}, "Gloom"},
        {22, {{0, 100}}, {}, {}, "Edges"},
        {23, {}, {}, {}, ""},
        {24, {{0, 20}}, {}, {}, "GaussianBlur"},
        {25, {{0, 15}, {1, 40}, {2, 20}}, {}, {}, "OpTile"},
        {26, {{0, 20}, {1, 50}}, {C}, {}, "Kaleidoscope"},
        {27, {{0, 50}, {1, 50}}, {C}, {}, "TriangleTile"},
        {28, {{0, 20}, {1, 70}}, {C}, {}, "CircularScreen"},
        {29, {{0, 15}, {1, 15}, {2, 0}, {3, 50}, {4, 25}}, {C}, QColor::fromRgbF(1.0f, 0.8f, 0.6f), "StarShineGenerator"},
        {30, {{0, 7}, {1, 25}, {2, 77}, {3, 17}, {4, 20}}, {C}, QColor::fromRgbF(1.0f, 0.9f, 0.8f),
         "LenticularHaloGenerator"},
        {31, {}, {}, QColor(Qt::white), "WhitePointAdjust"},
        {32, {}, {QPointF(0, 1), QPointF(1, 1), QPointF(0, 0), QPointF(1, 0)}, {}, "PerspectiveTransform"},
        {33, {{0, 65}, {1, 50}, {5, 0}}, {C}, {}, "BlendWithMask"},
        {34, {{0, 60}, {1, 20}, {2, 0}, {3, 0}, {5, 0}}, {C}, {}, "BlendWithMask"},
        {35, {{0, 35}, {1, 50}, {5, 2}}, {C}, {}, "BlendWithMask"},
    };
    for (const DefaultsCase &c : cases) {
        SCOPED_TRACE(c.kind);
        ProbeGraphic g;
        addDefaultEffect(g, c.kind);
        ASSERT_EQ(g.numEffects(), 1);
        const QVariantMap effect = *g.effectDictionaryAtIndex(0);

        // The full set of keys is built from the row, so a key stored without need fails the test
        // as surely as a missing one. Kind 33 must hold exactly effect, location0, modifier0,
        // modifier1 and modifier5.
        QStringList expectedKeys{"effect"};
        for (const auto &[index, value] : c.modifiers) {
            expectedKeys << QStringLiteral("modifier%1").arg(index);
            EXPECT_EQ(intValue(effect.value(QStringLiteral("modifier%1").arg(index))), value) << index;
        }
        for (int i = 0; i < c.locations.size(); ++i) {
            expectedKeys << QStringLiteral("location%1").arg(i);
            EXPECT_EQ(pointFromString(effect.value(QStringLiteral("location%1").arg(i)).toString()), c.locations[i]);
        }
        if (c.color.isValid()) {
            expectedKeys << "colorData";
            EXPECT_EQ(Archiver::unarchiveColor(effect.value("colorData").toByteArray()), c.color);
        }
        // The map gives its keys in sorted order, while the expected list was built starting with
        // "effect", ahead of "colorData".
        expectedKeys.sort();
        QStringList keys = effect.keys();
        keys.sort();
        EXPECT_EQ(keys, expectedKeys);

        const QList<std::shared_ptr<ASImageFilter>> *filters = g.effectFilterSubarrayAtIndex(0);
        // An effect without a filter still has a list, only an empty one; null is the answer for
        // an index past the end.
        ASSERT_NE(filters, nullptr);
        if (*c.filter) {
            ASSERT_EQ(filters->size(), 1);
            EXPECT_EQ(filters->first()->name(), QString::fromLatin1(c.filter));
        } else {
            EXPECT_TRUE(filters->isEmpty());
        }
    }
}

// Kind 8 uses two modifiers and one location. The 12 replaces its default of 50, the sentinel
// leaves 60 in place, and the values of 99, the second location and the blue have no key to go to.
TEST(ImageEffectList, GivenValuesReplaceOnlyTheirOwnDefaults)
{
    ProbeGraphic g;
    g.addEffect(8, 12, D, 99, 99, 99, 99, QPointF(0.1, 0.2), QPointF(0.9, 0.9), DefaultLocation, DefaultLocation,
                QColor(Qt::blue), false);
    const QVariantMap bump = *g.effectDictionaryAtIndex(0);
    EXPECT_EQ(intValue(bump.value("modifier0")), 12);
    EXPECT_EQ(intValue(bump.value("modifier1")), 60);
    // Values for keys the kind does not use are dropped.
    EXPECT_FALSE(bump.contains("modifier2"));
    EXPECT_FALSE(bump.contains("location1"));
    EXPECT_FALSE(bump.contains("colorData"));
    EXPECT_EQ(pointFromString(bump.value("location0").toString()), QPointF(0.1, 0.2));
}

TEST(ImageEffectList, KindsWithoutAFilterKeepTheListsInStep)
{
    // The tint, the empty kind 23 and numbers that are no kind each get an empty filter list, so the
    // filters of the effects after them stay at their own index.
    ProbeGraphic g;
    for (qint64 kind : {3, 23, 0, 99, -4, 16})
        addDefaultEffect(g, kind);
    // Adding does not refuse numbers outside the table: 0, 99 and -4 take their places like the
    // rest, which leaves kind 16 at index 5.
    ASSERT_EQ(g.numEffects(), 6);
    for (qint64 i = 0; i < 5; ++i) {
        ASSERT_NE(g.effectFilterSubarrayAtIndex(i), nullptr) << i;
        EXPECT_TRUE(g.effectFilterSubarrayAtIndex(i)->isEmpty()) << i;
    }
    ASSERT_EQ(g.effectFilterSubarrayAtIndex(5)->size(), 1);
    EXPECT_EQ(g.effectFilterSubarrayAtIndex(5)->first()->name(), "TwirlDistortion");
    // The index just past the last effect gives null, unlike the empty lists before it.
    EXPECT_EQ(g.effectFilterSubarrayAtIndex(6), nullptr);

    // The higher index goes first, so the lower one still names the same effect. With two removed
    // before it, kind 16 moves from 5 to 3 in both the effect list and the filter lists.
    g.removeEffectAtIndex(1, false);
    g.removeEffectAtIndex(0, false);
    EXPECT_EQ(g.effectFilterSubarrayAtIndex(3)->first()->name(), "TwirlDistortion");
    EXPECT_EQ(g.effectFilterSubarrayAtIndex(4), nullptr);
}

TEST(ImageEffectList, KindsOutsideTheTableAreDroppedWhenAPageIsRead)
{
    // 0 and 36 lie just outside the table's range of 1 to 35. Kind 23 is inside it and has to
    // survive although it has no filter.
    const QVariantList effects = {
        QVariantMap{{"effect", "0"}},
        QVariantMap{{"effect", "36"}, {"modifier0", "5"}},
        QVariantMap{{"effect", "16"}, {"modifier0", "40"}, {"modifier1", "70"}, {"location0", "{0.25, 0.75}"}},
        QVariantMap{{"effect", "-2"}},
        QVariantMap{{"modifier0", "5"}},  // no kind at all
        QVariantMap{{"effect", "23"}},
        QVariantMap{{"effect", "2"}, {"modifier0", "80"}},
    };
    const GraphicPtr g = loadGraphic(baseDictionary({{"EffectsArray", effects}}));
    ASSERT_TRUE(g);
    // The survivors keep their order, and their filter lists are counted without the dropped
    // entries: the sepia filter stands at index 2, not at its place 6 in the page.
    EXPECT_EQ(kindsOf(*g), (QList<qint64>{16, 23, 2}));
    EXPECT_EQ(g->effectFilterSubarrayAtIndex(0)->first()->name(), "TwirlDistortion");
    EXPECT_TRUE(g->effectFilterSubarrayAtIndex(1)->isEmpty());
    EXPECT_EQ(g->effectFilterSubarrayAtIndex(2)->first()->name(), "SepiaTone");
}

TEST(ImageEffectList, EffectsRoundTripThroughTheDictionaryWithTheirFilters)
{
    ASGraphic g;
    // Adding the kinds in order puts kind k at index k - 1, which the indexes below rely on.
    for (qint64 kind = 1; kind <= 35; ++kind)
        addDefaultEffect(g, kind);
    // Three edits move values off their defaults: a modifier of kind 16 at index 15, the colour of
    // kind 7 at index 6 and the location of kind 5 at index 4.
    g.setEffectModifier(77, "modifier0", 15, false);
    g.setEffectColor(QColor(Qt::darkGreen), 6, false);
    g.setEffectLocation(QPointF(0.2, 0.4), "location0", 4);
    // Through the old-style text a page file holds.
    const QVariantMap written = throughText(g.propertyListRepresentation());
    const GraphicPtr read = loadGraphic(written);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->numEffects(), 35);
    for (qint64 i = 0; i < 35; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap a = *g.effectDictionaryAtIndex(i);
        const QVariantMap b = *read->effectDictionaryAtIndex(i);
        EXPECT_EQ(a.keys(), b.keys());
        for (const QString &key : a.keys()) {
            // Passing through text may change the type that holds a value, so each kind of value
            // is decoded before it is compared; comparing the variants directly could fail on
            // equal numbers.
            if (key == "colorData")
                EXPECT_EQ(EffectDictionary::colorOf(a), EffectDictionary::colorOf(b));
            else if (key.startsWith("location"))
                EXPECT_EQ(pointFromString(a.value(key).toString()), pointFromString(b.value(key).toString())) << key.toStdString();
            else
                EXPECT_EQ(intValue(a.value(key)), intValue(b.value(key))) << key.toStdString();
        }
        EXPECT_EQ(read->effectFilterSubarrayAtIndex(i)->size(), g.effectFilterSubarrayAtIndex(i)->size());
    }
    // The loop only shows that both sides agree, which would also hold if an edit had been lost
    // before writing. These two checks name the edited values themselves.
    EXPECT_EQ(intValue(read->effectDictionaryAtIndex(15)->value("modifier0")), 77);
    EXPECT_EQ(EffectDictionary::colorOf(*read->effectDictionaryAtIndex(6)), QColor(Qt::darkGreen));
}

class ImageEffectListOnPage : public GraphicOnPageTest
{
};

// The two counts are what the edit alone should cause: steps on the undo stack and notifications
// that refresh the inspector.
struct EditCase {
    const char *name;
    std::function<void(ASGraphic &)> edit;
    int undoSteps;
    int inspectorNotes;
};

// Effect 0 is of kind 16, with modifier0 at 50 and its location at the centre; effect 1 is of kind
// 3, with red as its colour. Setting an equal modifier or location records nothing, while setting
// the same red again does record a step. A modifier key that the kind does not use is recorded
// too. The inspector is told only when the last argument asks for it, and a location edit has no
// such argument.
TEST_F(ImageEffectListOnPage, EditsOfOneEffectRecordWhatChangedAndIgnoreBadIndexes)
{
    const QString inspector = QStringLiteral("ASUpdateUtilityWindowsForSelection");
    const EditCase cases[] = {
        {"new modifier", [](ASGraphic &g) { g.setEffectModifier(10, "modifier0", 0, true); }, 1, 1},
        {"same modifier", [](ASGraphic &g) { g.setEffectModifier(50, "modifier0", 0, true); }, 0, 0},
        {"modifier past the end", [](ASGraphic &g) { g.setEffectModifier(10, "modifier0", 2, true); }, 0, 0},
        {"modifier before the start", [](ASGraphic &g) { g.setEffectModifier(10, "modifier0", -1, true); }, 0, 0},
        {"unused modifier key", [](ASGraphic &g) { g.setEffectModifier(4, "modifier4", 0, false); }, 1, 0},
        {"colour", [](ASGraphic &g) { g.setEffectColor(QColor(Qt::yellow), 1, true); }, 1, 1},
        {"same colour again", [](ASGraphic &g) { g.setEffectColor(QColor(Qt::red), 1, false); }, 1, 0},
        {"colour past the end", [](ASGraphic &g) { g.setEffectColor(QColor(Qt::red), 7, true); }, 0, 0},
        {"location", [](ASGraphic &g) { g.setEffectLocation(QPointF(0.1, 0.9), "location0", 0); }, 1, 0},
        {"same location", [](ASGraphic &g) { g.setEffectLocation(QPointF(0.5, 0.5), "location0", 0); }, 0, 0},
        {"location past the end", [](ASGraphic &g) { g.setEffectLocation(QPointF(0.1, 0.9), "location0", 9); }, 0, 0},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The graphic is shared by all rows, so the last row's effects are cleared first. Index 0
        // is removed each time because the rest move down.
        while (graphic->numEffects() > 0)
            graphic->removeEffectAtIndex(0, false);
        addDefaultEffect(*graphic, 16);
        addDefaultEffect(*graphic, 3);
        // Setting up records steps of its own, so the stack is emptied just before the edit and
        // the count is that of the edit alone.
        undo->removeAllActions();
        // These are copies, so the edit cannot change what the undone state is compared with.
        const QVariantMap before0 = *graphic->effectDictionaryAtIndex(0);
        const QVariantMap before1 = *graphic->effectDictionaryAtIndex(1);
        // The log starts after the setup for the same reason: it should count only the
        // notifications of the edit.
        GraphicNotificationLog log(graphic.get());
        c.edit(*graphic);
        EXPECT_EQ(undo->undoCount(), c.undoSteps);
        EXPECT_EQ(log.count(inspector), c.inspectorNotes);
        if (c.undoSteps > 0) {
            undo->undo();
            // The rows that record a step touch only the modifiers or first location of effect 0
            // or the colour of effect 1, so these three comparisons cover them.
            EXPECT_EQ(EffectDictionary::modifiersOf(*graphic->effectDictionaryAtIndex(0)),
                      EffectDictionary::modifiersOf(before0));
            EXPECT_EQ(EffectDictionary::locationOf(*graphic->effectDictionaryAtIndex(0), 0, {}),
                      EffectDictionary::locationOf(before0, 0, {}));
            EXPECT_EQ(EffectDictionary::colorOf(*graphic->effectDictionaryAtIndex(1)), EffectDictionary::colorOf(before1));
        }
    }
}

TEST_F(ImageEffectListOnPage, AKnobIndexThatNamesNoEffectShowsNoEffectKnobs)
{
    addDefaultEffect(*graphic, 16);
    graphic->setEffectLocationKnobType(1, 0);
    // 0x8FF is 0xFF with bit 11 added for the effect's knob; without an effect in force the mask
    // falls back to 0xFF.
    EXPECT_EQ(graphic->knobMask(), 0x8FFu);
    EXPECT_EQ(graphic->effectLocationKnobTypeInForce(), 1);

    // The effect goes; the knob settings stay as the inspector left them but show and drag nothing.
    graphic->removeEffectAtIndex(0, false);
    EXPECT_EQ(graphic->effectLocationKnobTypeInForce(), 0);
    EXPECT_EQ(graphic->knobMask(), 0xFFu);
    graphic->saveOriginalEffectLocations();
    // The count is taken here because the adding and removing above may have left steps of their
    // own.
    const int steps = undo->undoCount();
    // The drag still answers with the knob it was given, so a caller sees an ordinary return, but
    // no effect is edited and no undo step appears.
    EXPECT_EQ(graphic->moveEffectKnob(12, QPointF(20, 30), true), 12);
    EXPECT_EQ(undo->undoCount(), steps);
    EXPECT_EQ(graphic->knobPoint(12), graphic->rotatedPoint(QPointF(10, 70), false));

    // A negative index is as harmless as one past the end: the type is set, yet no effect knob
    // shows.
    graphic->setEffectLocationKnobType(2, -3);
    EXPECT_EQ(graphic->knobMask(), 0xFFu);
}

// The target is a point in the same coordinates as the bounds, while the expected result is a
// fraction of them with y growing upward.
struct KnobDragCase {
    const char *name;
    bool imageFilledShape;
    QPointF to;
    bool constrain;
    QPointF expected;  // unit location
};

// A point (x, y) becomes ((x - 10)/100, (70 - y)/50), with each part held to 0 to 1. So (35, 30)
// gives (0.25, 0.8), and (500, -100) would give (4.9, 3.4) and is pinned to (1, 1).
TEST(ImageEffectKnobs, DraggingACentreKnobSetsItsUnitLocation)
{
    // Bounds (10, 20, 100, 50); the knob starts at the centre (60, 45).
    const KnobDragCase cases[] = {
        {"to a point inside", false, QPointF(35, 30), false, QPointF(0.25, 0.8)},
        {"outside, pinned to the edges", false, QPointF(500, -100), false, QPointF(1.0, 1.0)},
        {"mostly downward with constraint keeps x", false, QPointF(70, 65), true, QPointF(0.5, 0.1)},
        {"mostly sideways with constraint keeps y", false, QPointF(90, 48), true, QPointF(0.8, 0.5)},
        {"image-filled shape measures y upward too", true, QPointF(35, 30), false, QPointF(0.25, 0.8)},
    };
    for (const KnobDragCase &c : cases) {
        SCOPED_TRACE(c.name);
        ProbeGraphic g;
        g.setBounds(QRectF(10, 20, 100, 50));
        // The same drag is repeated with a fill image in place, to show that the picture does not
        // turn the direction of y.
        if (c.imageFilledShape) {
            QImage picture(4, 4, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            g.setImage(picture, ASGraphic::FillImage);
        }
        addDefaultEffect(g, 16);
        g.setEffectLocationKnobType(1, 0);
        // This is called before the move, while the location is still the centre that the
        // constrained rows are measured from.
        g.saveOriginalEffectLocations();
        // With the constraint, only the axis with the larger movement from (60, 45) counts. To
        // (70, 65) the knob moves 10 across and 20 down, so x stays at 0.5 and y becomes 5/50 =
        // 0.1. To (90, 48) it moves 30 across and 3 down, so y stays at 0.5 and x becomes 0.8.
        EXPECT_EQ(g.moveEffectKnob(12, c.to, c.constrain), 12);
        const QPointF u = EffectDictionary::locationOf(*g.effectDictionaryAtIndex(0), 0, {});
        EXPECT_NEAR(u.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(u.y(), c.expected.y(), 1e-9);
    }
}

}  // namespace
