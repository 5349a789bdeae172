#pragma once
// The image effect kinds (ImageEffectKind 1 to 35) and how one EffectDictionary turns into the inputs
// of its filter: one row of a table per kind, with its filter, its defaults and its input mapping. The
// graphic keeps the list of effects and their filters (ASGraphicEffects.cpp); the renderer
// (ASEffectsRenderer.cpp) asks here for each effect's inputs, which depend on the effect's modifiers
// and location and on the size of the picture being rendered.
//
// Keys of an EffectDictionary: "effect" (the kind), "modifier0" … "modifier5" (integers), "location0"
// … "location3" (unit points of the picture, y up, in the point-string form) and "colorData" (an
// archived colour); only those the kind uses are present.
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <array>

namespace EffectDictionary {

inline const QString EffectKey = QStringLiteral("effect");
inline const QString ColorDataKey = QStringLiteral("colorData");
QString modifierKey(int index);  // "modifier0" … "modifier5"
QString locationKey(int index);  // "location0" … "location3"

// Sentinels of the add operation: the kind's default modifier, location and (an invalid colour) colour.
constexpr qint64 DefaultModifier = 65535;
constexpr double DefaultLocationX = 4294967295.0;

constexpr qint64 TintKind = 3;
constexpr qint64 EdgeWorkKind = 7;
constexpr qint64 NoneKind = 23;
constexpr qint64 StarShineKind = 29;
constexpr qint64 LenticularHaloKind = 30;
constexpr qint64 WhitePointKind = 31;
constexpr qint64 PerspectiveKind = 32;
constexpr qint64 BlackMaskKind = 33;
constexpr qint64 TransparentMaskKind = 34;
constexpr qint64 BlurredMaskKind = 35;

// Kinds 1 to 35; every other number is no kind and renders nothing.
bool isKnownKind(qint64 kind);
// The platform filter that renders the kind; empty for the tint, kind 23 and unknown kinds.
QString filterName(qint64 kind);
// The modifier's default, or −1 when the kind does not use that modifier.
qint64 defaultModifier(qint64 kind, int index);
// How many locations the kind keeps: 0, 1 ("location0") or 4 (the perspective's corners).
int locationCount(qint64 kind);
QPointF defaultLocation(qint64 kind, int index);
// Whether the kind keeps a colour, and the colour it starts with (`filterColor` is the "inputColor" of
// the kind's new filter, which the generators and the white point start from).
bool usesColor(qint64 kind);
QColor defaultColor(qint64 kind, const QColor &filterColor);

// Reading a stored effect: the kind, the integer modifiers (0 when absent), location0 ((0, 0) when
// absent, as a point string that does not read) and the colour (invalid when absent or unreadable).
qint64 kindOf(const QVariantMap &effect);
std::array<qint64, 6> modifiersOf(const QVariantMap &effect);
QPointF locationOf(const QVariantMap &effect, int index, const QPointF &absent);
QColor colorOf(const QVariantMap &effect);

// The picture as one rendering sees it: W × H pixels, and the part a cropped shape shows (the whole
// picture otherwise), all y-up.
struct RenderGeometry {
    int width = 0;
    int height = 0;
    QRectF crop;
    double longSide() const { return std::max(width, height); }
    double shortSide() const { return std::min(width, height); }
    QPointF imageCentre() const { return QPointF(width / 2, height / 2); }
    QPointF centreFrom(const QPointF &u) const
    {
        return QPointF(crop.x() + crop.width() * u.x(), crop.y() + crop.height() * u.y());
    }
};

struct FilterInputs {
    QVariantMap values;
    bool cropAtEnd = false;  // the result is cut back to the picture instead of scaled back to it
};

// The inputs that the table of kinds gives the filter of one effect (kinds 1, 2, 4 to 22, 24 to 31);
// the perspective and mask kinds are worked out by the renderer, the tint is no filter.
FilterInputs filterInputs(const QVariantMap &effect, const RenderGeometry &geometry);

}  // namespace EffectDictionary
