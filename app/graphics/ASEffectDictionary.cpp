#include "ASEffectDictionary.h"

#include "Archiver.h"
#include "StringForms.h"

#include <algorithm>

namespace EffectDictionary {

namespace {

constexpr qint64 U = -1;  // a modifier the kind does not use

// The angle constant of the effect table is 3.14, not π.
constexpr double Pi314 = 3.14;

// What one effect's inputs are worked out from: its modifiers, as integers and as numbers, the
// picture's long and short sides, the centre that location0 gives inside the crop, the picture's own
// centre in whole pixels, and its decoded colour.
struct Given {
    std::array<qint64, 6> mi;
    std::array<double, 6> m;
    double L;
    double S;
    QPointF centre;
    QPointF imageCentre;
    QColor color;
};

// Sets the inputs of one kind's filter into the map.
using InputMapping = void (*)(const Given &, QVariantMap &);

struct Kind {
    const char *filter;
    std::array<qint64, 6> defaults;
    int locations;
    bool color;
    InputMapping inputs;  // null: no inputs besides the image
    bool cropAtEnd;       // the result is cut back to the picture instead of scaled back to it
};

void set(QVariantMap &v, const char *key, const QVariant &value)
{
    v.insert(QString::fromLatin1(key), value);
}

// int(x) of the table: truncated toward zero and passed as an integer number.
QVariant truncatedInteger(double x)
{
    return QVariant(qint64(x));
}

// A turn from a modifier: 0 … 100 onto −3.14 … 3.14.
double fullTurn(double modifier)
{
    return modifier / 100.0 * 2.0 * Pi314 - Pi314;
}

// The colour, when it decodes; otherwise the filter keeps its own.
void setColorIfValid(const Given &g, QVariantMap &v)
{
    if (g.color.isValid())
        set(v, "inputColor", g.color);
}

// Index = kind; entry 0 stands for every number that is no kind. The perspective and the masks get
// their inputs from the renderer, which knows the whole picture; the tint is no filter.
const std::array<Kind, 36> Kinds = {{
    // 0: no kind
    {"", {U, U, U, U, U, U}, 0, false, nullptr, false},
    // 1 invert colours
    {"ColorInvert", {U, U, U, U, U, U}, 0, false, nullptr, false},
    // 2 sepia
    {"SepiaTone", {100, U, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) { set(v, "inputIntensity", g.m[0] / 100.0); }, false},
    // 3 tint: red
    {"", {30, U, U, U, U, U}, 0, true, nullptr, false},
    // 4 posterize
    {"ColorPosterize", {20, U, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) { set(v, "inputLevels", g.m[0] / 100.0 * -30.0 + 30.0); }, false},
    // 5 circle splash
    {"CircleSplashDistortion", {50, U, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", g.m[0] / 100.0 * g.S / 2.2);
         set(v, "inputCenter", g.centre);
     },
     false},
    // 6 crystallize
    {"Crystallize", {20, U, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputCenter", g.imageCentre);
         set(v, "inputRadius", truncatedInteger(g.m[0] / 100.0 * g.L / 10.0 + 1.0));
     },
     false},
    // 7 edge work: black backdrop
    {"EdgeWork", {50, U, U, U, U, U}, 0, true,
     [](const Given &g, QVariantMap &v) { set(v, "inputRadius", g.m[0] / 100.0 * g.L / 100.0); }, true},
    // 8 bump
    {"BumpDistortion", {50, 60, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", g.m[0] / 100.0 * g.L * 0.5);
         set(v, "inputScale", g.m[1] / 5.0 - 10.0);
         set(v, "inputCenter", g.centre);
     },
     false},
    // 9 dot screen; the centre keeps the filter's value
    {"DotScreen", {20, 70, 0, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         // The width's product is taken in integers before it is divided.
         set(v, "inputWidth", truncatedInteger(double(g.mi[0] * qint64(g.L)) / 2000.0 + 2.0));
         set(v, "inputSharpness", g.m[1] / 100.0);
         set(v, "inputAngle", g.m[2] / 100.0);
     },
     false},
    // 10 noise reduction
    {"NoiseReduction", {U, U, U, U, U, U}, 0, false,
     [](const Given &, QVariantMap &v) {
         set(v, "inputNoiseLevel", qint64(1));
         set(v, "inputSharpness", 0.0);
     },
     false},
    // 11 motion blur
    {"MotionBlur", {20, 0, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", g.m[0] / 100.0 * g.L / 10.0);
         set(v, "inputAngle", g.m[1] / 100.0 * Pi314);
     },
     false},
    // 12 zoom blur
    {"ZoomBlur", {50, U, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputAmount", g.m[0] / 5.0);
         set(v, "inputCenter", g.centre);
     },
     true},
    // 13 circular wrap; the centre keeps the filter's value
    {"CircularWrap", {50, 0, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", std::min(600.0, g.m[0] / 100.0 * g.S * 2.0));
         set(v, "inputAngle", fullTurn(g.m[1]));
     },
     false},
    // 14 hole
    {"HoleDistortion", {20, U, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", std::max(g.m[0], 1.0) / 100.0 * g.L);
         set(v, "inputCenter", g.centre);
     },
     false},
    // 15 pinch
    {"PinchDistortion", {80, 50, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", (100.0 - g.m[0]) / 100.0 * g.L);
         set(v, "inputScale", g.m[1] / 100.0);
         set(v, "inputCenter", g.centre);
     },
     false},
    // 16 twirl
    {"TwirlDistortion", {50, 63, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", g.m[0] / 100.0 * g.L * 0.5);
         set(v, "inputAngle", g.m[1] / 100.0 * 25.14 - 12.57);
         set(v, "inputCenter", g.centre);
     },
     false},
    // 17 vortex
    {"VortexDistortion", {75, 75, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", g.m[0] / 100.0 * g.L * 0.5);
         set(v, "inputAngle", (g.m[1] / 100.0 * 188.5 - 94.25) * g.L / 100.0);
         set(v, "inputCenter", g.centre);
     },
     true},
    // 18 pointillize
    {"Pointillize", {20, U, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputCenter", g.imageCentre);
         set(v, "inputRadius", truncatedInteger(g.m[0] / 100.0 * g.L / 10.0 + 1.0));
     },
     false},
    // 19 pixellate
    {"Pixellate", {20, U, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputCenter", g.imageCentre);
         set(v, "inputScale", truncatedInteger(g.m[0] / 100.0 * g.L / 10.0 + 1.0));
     },
     true},
    // 20 bloom
    {"Bloom", {10, 60, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", g.m[0] / 700.0 * g.L);
         set(v, "inputIntensity", g.m[1] / 100.0);
     },
     true},
    // 21 gloom, as bloom
    {"Gloom", {10, 60, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", g.m[0] / 700.0 * g.L);
         set(v, "inputIntensity", g.m[1] / 100.0);
     },
     true},
    // 22 edges
    {"Edges", {100, U, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) { set(v, "inputIntensity", g.m[0] / 100.0); }, true},
    // 23 none
    {"", {U, U, U, U, U, U}, 0, false, nullptr, false},
    // 24 blur
    {"GaussianBlur", {20, U, U, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) { set(v, "inputRadius", std::min(100.0, g.m[0] / 5000.0 * g.L)); }, true},
    // 25 op tile
    {"OpTile", {15, 40, 20, U, U, U}, 0, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputWidth", std::max(1.0, g.m[0] * 5.0 * g.L / 1000.0));
         set(v, "inputAngle", fullTurn(g.m[1]));
         set(v, "inputScale", std::max(0.1, g.m[2] / 10.0));
         set(v, "inputCenter", g.imageCentre);
     },
     false},
    // 26 kaleidoscope
    {"Kaleidoscope", {20, 50, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputCount", std::max(1.0, g.m[0] / 100.0 * 64.0));
         set(v, "inputAngle", fullTurn(g.m[1]));
         set(v, "inputCenter", g.centre);
     },
     false},
    // 27 triangle tile
    {"TriangleTile", {50, 50, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputWidth", std::max(1.0, g.m[0] * 2.0 * g.L / 400.0));
         set(v, "inputAngle", fullTurn(g.m[1]));
         set(v, "inputCenter", g.centre);
     },
     false},
    // 28 circular screen
    {"CircularScreen", {20, 70, U, U, U, U}, 1, false,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputWidth", truncatedInteger(double(g.mi[0] * qint64(g.L)) / 2000.0 + 2.0));
         set(v, "inputSharpness", g.m[1] / 100.0);
         set(v, "inputCenter", g.centre);
     },
     false},
    // 29 star shine
    {"StarShineGenerator", {15, 15, 0, 50, 25, U}, 1, true,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputRadius", g.m[0] / 100.0 * g.L / 10.0);
         set(v, "inputCrossScale", g.m[1]);
         set(v, "inputCrossAngle", g.m[2] / 200.0 * Pi314);
         set(v, "inputCrossOpacity", g.m[3] / 100.0 * 8.0 - 8.0);
         set(v, "inputCrossWidth", g.m[4] / 100.0 * 9.5 + 0.5);
         set(v, "inputCenter", g.centre);
         setColorIfValid(g, v);
     },
     false},
    // 30 lenticular halo
    {"LenticularHaloGenerator", {7, 25, 77, 17, 20, U}, 1, true,
     [](const Given &g, QVariantMap &v) {
         set(v, "inputHaloRadius", g.m[0] / 100.0 * g.L * 0.5);
         set(v, "inputHaloWidth", 0.5 * (g.m[1] / 100.0 * g.L));
         set(v, "inputHaloOverlap", g.m[2] / 100.0);
         set(v, "inputStriationStrength", g.m[3] / 100.0 * 3.0);
         set(v, "inputStriationContrast", g.m[4] / 100.0 * 5.0);
         set(v, "inputCenter", g.centre);
         setColorIfValid(g, v);
     },
     false},
    // 31 white point
    {"WhitePointAdjust", {U, U, U, U, U, U}, 0, true, setColorIfValid, false},
    // 32 perspective
    {"PerspectiveTransform", {U, U, U, U, U, U}, 4, false, nullptr, true},
    // 33 mask, black surround
    {"BlendWithMask", {65, 50, U, U, U, 0}, 1, false, nullptr, true},
    // 34 mask, transparent surround
    {"BlendWithMask", {60, 20, 0, 0, U, 0}, 1, false, nullptr, true},
    // 35 mask, blurred surround
    {"BlendWithMask", {35, 50, U, U, U, 2}, 1, false, nullptr, true},
}};

const Kind &kindEntry(qint64 kind)
{
    return isKnownKind(kind) ? Kinds[size_t(kind)] : Kinds[0];
}

// The perspective's corners by default: top-left, top-right, bottom-left, bottom-right (y up).
constexpr std::array<QPointF, 4> PerspectiveCorners = {QPointF(0, 1), QPointF(1, 1), QPointF(0, 0), QPointF(1, 0)};

}  // namespace

QString modifierKey(int index)
{
    return QStringLiteral("modifier%1").arg(index);
}

QString locationKey(int index)
{
    return QStringLiteral("location%1").arg(index);
}

bool isKnownKind(qint64 kind)
{
    return kind >= 1 && kind <= 35;
}

QString filterName(qint64 kind)
{
    return QString::fromLatin1(kindEntry(kind).filter);
}

qint64 defaultModifier(qint64 kind, int index)
{
    return index >= 0 && index < 6 ? kindEntry(kind).defaults[size_t(index)] : U;
}

int locationCount(qint64 kind)
{
    return kindEntry(kind).locations;
}

QPointF defaultLocation(qint64 kind, int index)
{
    if (locationCount(kind) == 4 && index >= 0 && index < 4)
        return PerspectiveCorners[size_t(index)];
    return QPointF(0.5, 0.5);
}

bool usesColor(qint64 kind)
{
    return kindEntry(kind).color;
}

QColor defaultColor(qint64 kind, const QColor &filterColor)
{
    switch (kind) {
    case TintKind:
        return QColor::fromRgbF(1, 0, 0);
    case EdgeWorkKind:
        return QColor::fromRgbF(0, 0, 0);
    case StarShineKind:
    case LenticularHaloKind:
    case WhitePointKind:
        return filterColor;
    default:
        return QColor();
    }
}

qint64 kindOf(const QVariantMap &effect)
{
    return intValue(effect.value(EffectKey));
}

std::array<qint64, 6> modifiersOf(const QVariantMap &effect)
{
    std::array<qint64, 6> m{};
    for (int i = 0; i < 6; ++i)
        m[size_t(i)] = intValue(effect.value(modifierKey(i)));
    return m;
}

QPointF locationOf(const QVariantMap &effect, int index, const QPointF &absent)
{
    const auto it = effect.constFind(locationKey(index));
    return it == effect.cend() ? absent : pointFromString(it->toString());
}

QColor colorOf(const QVariantMap &effect)
{
    const auto it = effect.constFind(ColorDataKey);
    return it == effect.cend() ? QColor() : Archiver::unarchiveColor(it->toByteArray());
}

FilterInputs filterInputs(const QVariantMap &effect, const RenderGeometry &geometry)
{
    const Kind &entry = kindEntry(kindOf(effect));
    FilterInputs in;
    in.cropAtEnd = entry.cropAtEnd;
    if (!entry.inputs)
        return in;
    Given given;
    given.mi = modifiersOf(effect);
    for (size_t i = 0; i < 6; ++i)
        given.m[i] = double(given.mi[i]);
    given.L = geometry.longSide();
    given.S = geometry.shortSide();
    given.centre = geometry.centreFrom(locationOf(effect, 0, QPointF(0, 0)));
    given.imageCentre = geometry.imageCentre();
    given.color = colorOf(effect);
    entry.inputs(given, in.values);
    return in;
}

}  // namespace EffectDictionary
