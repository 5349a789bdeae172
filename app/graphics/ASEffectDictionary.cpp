#include "ASEffectDictionary.h"

#include "Archiver.h"
#include "StringForms.h"

#include <algorithm>

namespace EffectDictionary {

namespace {

constexpr qint64 U = -1;  // a modifier the kind does not use

struct Kind {
    const char *filter;
    std::array<qint64, 6> defaults;
    int locations;
    bool color;
};

// Index = kind; entry 0 stands for every number that is no kind.
const std::array<Kind, 36> Kinds = {{
    {"", {U, U, U, U, U, U}, 0, false},                                 // 0: no kind
    {"ColorInvert", {U, U, U, U, U, U}, 0, false},                      // 1 invert colours
    {"SepiaTone", {100, U, U, U, U, U}, 0, false},                      // 2 sepia
    {"", {30, U, U, U, U, U}, 0, true},                                 // 3 tint: red
    {"ColorPosterize", {20, U, U, U, U, U}, 0, false},                  // 4 posterize
    {"CircleSplashDistortion", {50, U, U, U, U, U}, 1, false},          // 5 circle splash
    {"Crystallize", {20, U, U, U, U, U}, 0, false},                     // 6 crystallize
    {"EdgeWork", {50, U, U, U, U, U}, 0, true},                         // 7 edge work: black backdrop
    {"BumpDistortion", {50, 60, U, U, U, U}, 1, false},                 // 8 bump
    {"DotScreen", {20, 70, 0, U, U, U}, 0, false},                      // 9 dot screen
    {"NoiseReduction", {U, U, U, U, U, U}, 0, false},                   // 10 noise reduction
    {"MotionBlur", {20, 0, U, U, U, U}, 0, false},                      // 11 motion blur
    {"ZoomBlur", {50, U, U, U, U, U}, 1, false},                        // 12 zoom blur
    {"CircularWrap", {50, 0, U, U, U, U}, 0, false},                    // 13 circular wrap
    {"HoleDistortion", {20, U, U, U, U, U}, 1, false},                  // 14 hole
    {"PinchDistortion", {80, 50, U, U, U, U}, 1, false},                // 15 pinch
    {"TwirlDistortion", {50, 63, U, U, U, U}, 1, false},                // 16 twirl
    {"VortexDistortion", {75, 75, U, U, U, U}, 1, false},               // 17 vortex
    {"Pointillize", {20, U, U, U, U, U}, 0, false},                     // 18 pointillize
    {"Pixellate", {20, U, U, U, U, U}, 0, false},                       // 19 pixellate
    {"Bloom", {10, 60, U, U, U, U}, 0, false},                          // 20 bloom
    {"Gloom", {10, 60, U, U, U, U}, 0, false},                          // 21 gloom
    {"Edges", {100, U, U, U, U, U}, 0, false},                          // 22 edges
    {"", {U, U, U, U, U, U}, 0, false},                                 // 23 none
    {"GaussianBlur", {20, U, U, U, U, U}, 0, false},                    // 24 blur
    {"OpTile", {15, 40, 20, U, U, U}, 0, false},                        // 25 op tile
    {"Kaleidoscope", {20, 50, U, U, U, U}, 1, false},                   // 26 kaleidoscope
    {"TriangleTile", {50, 50, U, U, U, U}, 1, false},                   // 27 triangle tile
    {"CircularScreen", {20, 70, U, U, U, U}, 1, false},                 // 28 circular screen
    {"StarShineGenerator", {15, 15, 0, 50, 25, U}, 1, true},            // 29 star shine
    {"LenticularHaloGenerator", {7, 25, 77, 17, 20, U}, 1, true},       // 30 lenticular halo
    {"WhitePointAdjust", {U, U, U, U, U, U}, 0, true},                  // 31 white point
    {"PerspectiveTransform", {U, U, U, U, U, U}, 4, false},             // 32 perspective
    {"BlendWithMask", {65, 50, U, U, U, 0}, 1, false},                  // 33 mask, black surround
    {"BlendWithMask", {60, 20, 0, 0, U, 0}, 1, false},                  // 34 mask, transparent surround
    {"BlendWithMask", {35, 50, U, U, U, 2}, 1, false},                  // 35 mask, blurred surround
}};

const Kind &kindEntry(qint64 kind)
{
    return isKnownKind(kind) ? Kinds[size_t(kind)] : Kinds[0];
}

// The perspective's corners by default: top-left, top-right, bottom-left, bottom-right (y up).
constexpr std::array<QPointF, 4> PerspectiveCorners = {QPointF(0, 1), QPointF(1, 1), QPointF(0, 0), QPointF(1, 0)};

// The angle constant of the effect table is 3.14, not π.
constexpr double Pi314 = 3.14;

// int(x) of the table: truncated toward zero and passed as an integer number.
QVariant truncatedInteger(double x)
{
    return QVariant(qint64(x));
}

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

FilterInputs filterInputs(const QVariantMap &effect, const RenderGeometry &g)
{
    const qint64 kind = kindOf(effect);
    const std::array<qint64, 6> mi = modifiersOf(effect);
    std::array<double, 6> m{};
    for (size_t i = 0; i < 6; ++i)
        m[i] = double(mi[i]);
    const double L = g.longSide();
    const double S = g.shortSide();
    const QPointF centre = g.centreFrom(locationOf(effect, 0, QPointF(0, 0)));
    const QColor color = colorOf(effect);

    FilterInputs in;
    QVariantMap &v = in.values;
    const auto set = [&v](const char *key, const QVariant &value) { v.insert(QString::fromLatin1(key), value); };
    const auto fullTurn = [](double modifier) { return modifier / 100.0 * 2.0 * Pi314 - Pi314; };

    switch (kind) {
    case 2:
        set("inputIntensity", m[0] / 100.0);
        break;
    case 4:
        set("inputLevels", m[0] / 100.0 * -30.0 + 30.0);
        break;
    case 5:
        set("inputRadius", m[0] / 100.0 * S / 2.2);
        set("inputCenter", centre);
        break;
    case 6:
    case 18:
        set("inputCenter", g.imageCentre());
        set("inputRadius", truncatedInteger(m[0] / 100.0 * L / 10.0 + 1.0));
        break;
    case 7:
        set("inputRadius", m[0] / 100.0 * L / 100.0);
        in.cropAtEnd = true;
        break;
    case 8:
        set("inputRadius", m[0] / 100.0 * L * 0.5);
        set("inputScale", m[1] / 5.0 - 10.0);
        set("inputCenter", centre);
        break;
    case 9:
        // The width's product is taken in integers before it is divided.
        set("inputWidth", truncatedInteger(double(mi[0] * qint64(L)) / 2000.0 + 2.0));
        set("inputSharpness", m[1] / 100.0);
        set("inputAngle", m[2] / 100.0);
        break;
    case 10:
        set("inputNoiseLevel", qint64(1));
        set("inputSharpness", 0.0);
        break;
    case 11:
        set("inputRadius", m[0] / 100.0 * L / 10.0);
        set("inputAngle", m[1] / 100.0 * Pi314);
        break;
    case 12:
        set("inputAmount", m[0] / 5.0);
        set("inputCenter", centre);
        in.cropAtEnd = true;
        break;
    case 13:
        set("inputRadius", std::min(600.0, m[0] / 100.0 * S * 2.0));
        set("inputAngle", fullTurn(m[1]));
        break;
    case 14:
        set("inputRadius", std::max(m[0], 1.0) / 100.0 * L);
        set("inputCenter", centre);
        break;
    case 15:
        set("inputRadius", (100.0 - m[0]) / 100.0 * L);
        set("inputScale", m[1] / 100.0);
        set("inputCenter", centre);
        break;
    case 16:
        set("inputRadius", m[0] / 100.0 * L * 0.5);
        set("inputAngle", m[1] / 100.0 * 25.14 - 12.57);
        set("inputCenter", centre);
        break;
    case 17:
        set("inputRadius", m[0] / 100.0 * L * 0.5);
        set("inputAngle", (m[1] / 100.0 * 188.5 - 94.25) * L / 100.0);
        set("inputCenter", centre);
        in.cropAtEnd = true;
        break;
    case 19:
        set("inputCenter", g.imageCentre());
        set("inputScale", truncatedInteger(m[0] / 100.0 * L / 10.0 + 1.0));
        in.cropAtEnd = true;
        break;
    case 20:
    case 21:
        set("inputRadius", m[0] / 700.0 * L);
        set("inputIntensity", m[1] / 100.0);
        in.cropAtEnd = true;
        break;
    case 22:
        set("inputIntensity", m[0] / 100.0);
        in.cropAtEnd = true;
        break;
    case 24:
        set("inputRadius", std::min(100.0, m[0] / 5000.0 * L));
        in.cropAtEnd = true;
        break;
    case 25:
        set("inputWidth", std::max(1.0, m[0] * 5.0 * L / 1000.0));
        set("inputAngle", fullTurn(m[1]));
        set("inputScale", std::max(0.1, m[2] / 10.0));
        set("inputCenter", g.imageCentre());
        break;
    case 26:
        set("inputCount", std::max(1.0, m[0] / 100.0 * 64.0));
        set("inputAngle", fullTurn(m[1]));
        set("inputCenter", centre);
        break;
    case 27:
        set("inputWidth", std::max(1.0, m[0] * 2.0 * L / 400.0));
        set("inputAngle", fullTurn(m[1]));
        set("inputCenter", centre);
        break;
    case 28:
        set("inputWidth", truncatedInteger(double(mi[0] * qint64(L)) / 2000.0 + 2.0));
        set("inputSharpness", m[1] / 100.0);
        set("inputCenter", centre);
        break;
    case StarShineKind:
        set("inputRadius", m[0] / 100.0 * L / 10.0);
        set("inputCrossScale", m[1]);
        set("inputCrossAngle", m[2] / 200.0 * Pi314);
        set("inputCrossOpacity", m[3] / 100.0 * 8.0 - 8.0);
        set("inputCrossWidth", m[4] / 100.0 * 9.5 + 0.5);
        set("inputCenter", centre);
        if (color.isValid())
            set("inputColor", color);
        break;
    case LenticularHaloKind:
        set("inputHaloRadius", m[0] / 100.0 * L * 0.5);
        set("inputHaloWidth", 0.5 * (m[1] / 100.0 * L));
        set("inputHaloOverlap", m[2] / 100.0);
        set("inputStriationStrength", m[3] / 100.0 * 3.0);
        set("inputStriationContrast", m[4] / 100.0 * 5.0);
        set("inputCenter", centre);
        if (color.isValid())
            set("inputColor", color);
        break;
    case WhitePointKind:
        if (color.isValid())
            set("inputColor", color);
        break;
    case PerspectiveKind:
    case BlackMaskKind:
    case TransparentMaskKind:
    case BlurredMaskKind:
        in.cropAtEnd = true;
        break;
    default:
        break;
    }
    return in;
}

}  // namespace EffectDictionary
