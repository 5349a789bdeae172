// The list of image effects of a graphic: each an EffectDictionary holding only the keys its kind uses,
// with a parallel list of the filters that render it. Adding and removing are undoable; undoing a
// removal appends the effect again at the end of the list.
#include "ASGraphic.h"

#include "Archiver.h"
#include "NotificationCenter.h"
#include "StringForms.h"

#include <array>

namespace {

const QString UpdateUtilityWindowsForSelection = QStringLiteral("ASUpdateUtilityWindowsForSelection");

constexpr qint64 DefaultModifier = 65535;
constexpr double DefaultLocationX = 4294967295.0;

enum class ColorDefault { None, Red, Black, StarShine, LenticularHalo, WhitePoint };

struct EffectKind {
    std::array<qint64, 6> defaults;  // -1: the kind does not use that modifier
    int locations;                   // 0, 1 ("location0") or 4 (the perspective corners)
    ColorDefault color;
};

constexpr qint64 U = -1;  // unused modifier

// Index = ImageEffectKind (1 to 35); entry 0 and kind 23 have nothing.
constexpr std::array<EffectKind, 36> EffectKinds = {{
    {{U, U, U, U, U, U}, 0, ColorDefault::None},            // 0 (no kind)
    {{U, U, U, U, U, U}, 0, ColorDefault::None},            // 1 invert colours
    {{100, U, U, U, U, U}, 0, ColorDefault::None},          // 2 sepia
    {{30, U, U, U, U, U}, 0, ColorDefault::Red},            // 3 tint
    {{20, U, U, U, U, U}, 0, ColorDefault::None},           // 4 posterize
    {{50, U, U, U, U, U}, 1, ColorDefault::None},           // 5 circle splash
    {{20, U, U, U, U, U}, 0, ColorDefault::None},           // 6 crystallize
    {{50, U, U, U, U, U}, 0, ColorDefault::Black},          // 7 edge work
    {{50, 60, U, U, U, U}, 1, ColorDefault::None},          // 8 bump
    {{20, 70, 0, U, U, U}, 0, ColorDefault::None},          // 9 dot screen
    {{U, U, U, U, U, U}, 0, ColorDefault::None},            // 10 noise reduction
    {{20, 0, U, U, U, U}, 0, ColorDefault::None},           // 11 motion blur
    {{50, U, U, U, U, U}, 1, ColorDefault::None},           // 12 zoom blur
    {{50, 0, U, U, U, U}, 0, ColorDefault::None},           // 13 circular wrap
    {{20, U, U, U, U, U}, 1, ColorDefault::None},           // 14 hole
    {{80, 50, U, U, U, U}, 1, ColorDefault::None},          // 15 pinch
    {{50, 63, U, U, U, U}, 1, ColorDefault::None},          // 16 twirl
    {{75, 75, U, U, U, U}, 1, ColorDefault::None},          // 17 vortex
    {{20, U, U, U, U, U}, 0, ColorDefault::None},           // 18 pointillize
    {{20, U, U, U, U, U}, 0, ColorDefault::None},           // 19 pixellate
    {{10, 60, U, U, U, U}, 0, ColorDefault::None},          // 20 bloom
    {{10, 60, U, U, U, U}, 0, ColorDefault::None},          // 21 gloom
    {{100, U, U, U, U, U}, 0, ColorDefault::None},          // 22 edges
    {{U, U, U, U, U, U}, 0, ColorDefault::None},            // 23 none
    {{20, U, U, U, U, U}, 0, ColorDefault::None},           // 24 blur
    {{15, 40, 20, U, U, U}, 0, ColorDefault::None},         // 25 op tile
    {{20, 50, U, U, U, U}, 1, ColorDefault::None},          // 26 kaleidoscope
    {{50, 50, U, U, U, U}, 1, ColorDefault::None},          // 27 triangle tile
    {{20, 70, U, U, U, U}, 1, ColorDefault::None},          // 28 circular screen
    {{15, 15, 0, 50, 25, U}, 1, ColorDefault::StarShine},   // 29 star shine
    {{7, 25, 77, 17, 20, U}, 1, ColorDefault::LenticularHalo},  // 30 lenticular halo
    {{U, U, U, U, U, U}, 0, ColorDefault::WhitePoint},      // 31 white point
    {{U, U, U, U, U, U}, 4, ColorDefault::None},            // 32 perspective
    {{65, 50, U, U, U, 0}, 1, ColorDefault::None},          // 33 mask, black surround
    {{60, 20, 0, 0, U, 0}, 1, ColorDefault::None},          // 34 mask, transparent surround
    {{35, 50, U, U, U, 2}, 1, ColorDefault::None},          // 35 mask, blurred surround
}};

const EffectKind &kindInfo(qint64 kind)
{
    return (kind >= 1 && kind < qint64(EffectKinds.size())) ? EffectKinds[size_t(kind)] : EffectKinds[0];
}

QColor defaultColor(ColorDefault which)
{
    // The generator and white-point kinds start from their filters' own default colours.
    switch (which) {
    case ColorDefault::Red:
        return QColor::fromRgbF(1, 0, 0);
    case ColorDefault::Black:
        return QColor::fromRgbF(0, 0, 0);
    case ColorDefault::StarShine:
        return QColor::fromRgbF(1.0f, 0.8f, 0.6f);
    case ColorDefault::LenticularHalo:
        return QColor::fromRgbF(1.0f, 0.9f, 0.8f);
    case ColorDefault::WhitePoint:
        return QColor::fromRgbF(1, 1, 1);
    case ColorDefault::None:
        break;
    }
    return QColor();
}

// The perspective's corners by default: top-left, top-right, bottom-left, bottom-right (y up).
constexpr std::array<QPointF, 4> PerspectiveCorners = {QPointF(0, 1), QPointF(1, 1), QPointF(0, 0), QPointF(1, 0)};

QString modifierKey(int index)
{
    return QStringLiteral("modifier%1").arg(index);
}

QString locationKey(int index)
{
    return QStringLiteral("location%1").arg(index);
}

// An effect read back the way it is added again: absent modifiers 0, absent locations the centre.
struct StoredEffect {
    qint64 kind = 0;
    std::array<qint64, 6> modifiers{};
    std::array<QPointF, 4> locations;
    QColor color;
};

StoredEffect readEffect(const QVariantMap &effect)
{
    StoredEffect stored;
    stored.kind = intValue(effect.value(QStringLiteral("effect")));
    for (int i = 0; i < 6; ++i)
        stored.modifiers[size_t(i)] = intValue(effect.value(modifierKey(i)));
    for (int i = 0; i < 4; ++i) {
        const QVariant value = effect.value(locationKey(i));
        stored.locations[size_t(i)] = value.isValid() ? pointFromString(value.toString()) : QPointF(0.5, 0.5);
    }
    const QVariant colorData = effect.value(QStringLiteral("colorData"));
    if (colorData.isValid())
        stored.color = Archiver::unarchiveColor(colorData.toByteArray());
    return stored;
}

}  // namespace

void ASGraphic::addEffect(qint64 kind, qint64 modifier0, qint64 modifier1, qint64 modifier2, qint64 modifier3,
                          qint64 modifier4, qint64 modifier5, const QPointF &location0, const QPointF &location1,
                          const QPointF &location2, const QPointF &location3, const QColor &color, bool notifyHUD)
{
    const qint64 newIndex = m_effects.size();
    registerUndo([newIndex](ASGraphic &g) { g.removeEffectAtIndex(newIndex, true); });

    QVariantMap effect;
    effect.insert(QStringLiteral("effect"), kind);

    // The mask kinds that cut the picture out replace an external mask.
    if ((kind == 33 || kind == 34) && !m_externalMask.isNull())
        setImage(QImage(), ExternalMaskImage);

    // Every effect gets a filter list, even a kind without filters, so the two lists stay aligned by
    // index; the effects pipeline fills in the filters it renders with.
    m_effectFilters.append(QList<std::shared_ptr<ImageFilter>>());

    const EffectKind &info = kindInfo(kind);
    const std::array<qint64, 6> given = {modifier0, modifier1, modifier2, modifier3, modifier4, modifier5};
    for (int i = 0; i < 6; ++i) {
        if (info.defaults[size_t(i)] == U)
            continue;
        effect.insert(modifierKey(i), given[size_t(i)] == DefaultModifier ? info.defaults[size_t(i)] : given[size_t(i)]);
    }
    const std::array<QPointF, 4> locations = {location0, location1, location2, location3};
    for (int i = 0; i < info.locations; ++i) {
        const QPointF fallback = info.locations == 4 ? PerspectiveCorners[size_t(i)] : QPointF(0.5, 0.5);
        const QPointF point = locations[size_t(i)].x() == DefaultLocationX ? fallback : locations[size_t(i)];
        effect.insert(locationKey(i), stringFromPoint(point));
    }
    if (info.color != ColorDefault::None)
        effect.insert(QStringLiteral("colorData"),
                      Archiver::archiveColor(color.isValid() ? color : defaultColor(info.color)));

    m_effects.append(effect);
    clearCachedImage();
    didChange();
    if (notifyHUD)
        NotificationCenter::defaultCenter().postNotification(UpdateUtilityWindowsForSelection,
                                                             static_cast<const ASGraphic *>(this));
}

void ASGraphic::removeEffectAtIndex(qint64 index, bool notifyHUD)
{
    if (index < 0 || index >= m_effects.size())
        return;
    const StoredEffect e = readEffect(m_effects.at(index));
    registerUndo([e](ASGraphic &g) {
        g.addEffect(e.kind, e.modifiers[0], e.modifiers[1], e.modifiers[2], e.modifiers[3], e.modifiers[4],
                    e.modifiers[5], e.locations[0], e.locations[1], e.locations[2], e.locations[3], e.color, true);
    });

    m_effects.removeAt(index);
    if (index < m_effectFilters.size())
        m_effectFilters.removeAt(index);
    clearCachedImage();
    didChange();
    if (notifyHUD)
        NotificationCenter::defaultCenter().postNotification(UpdateUtilityWindowsForSelection,
                                                             static_cast<const ASGraphic *>(this));
}

void ASGraphic::copyImageEffectsFromGraphic(const ASGraphic &other)
{
    QList<qint64> kindsHere;
    for (const QVariantMap &effect : std::as_const(m_effects))
        kindsHere.append(intValue(effect.value(QStringLiteral("effect"))));

    const QList<QVariantMap> source = other.m_effects;  // the other graphic may be this one
    for (const QVariantMap &effect : source) {
        const StoredEffect e = readEffect(effect);
        if (kindsHere.contains(e.kind))
            continue;
        addEffect(e.kind, e.modifiers[0], e.modifiers[1], e.modifiers[2], e.modifiers[3], e.modifiers[4],
                  e.modifiers[5], e.locations[0], e.locations[1], e.locations[2], e.locations[3], e.color, false);
    }
}

qint64 ASGraphic::indexOfEffect(qint64 kind) const
{
    for (qint64 i = m_effects.size() - 1; i >= 0; --i) {
        if (intValue(m_effects.at(i).value(QStringLiteral("effect"))) == kind)
            return i;
    }
    return -1;
}

QVariantMap *ASGraphic::effectDictionaryAtIndex(qint64 index)
{
    return (index >= 0 && index < m_effects.size()) ? &m_effects[index] : nullptr;
}

const QVariantMap *ASGraphic::effectDictionaryAtIndex(qint64 index) const
{
    return (index >= 0 && index < m_effects.size()) ? &m_effects.at(index) : nullptr;
}
