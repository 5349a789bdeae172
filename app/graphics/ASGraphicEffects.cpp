// The list of image effects of a graphic: each an EffectDictionary holding only the keys its kind uses,
// with a parallel list of the filters that render it, and the knobs that drag an effect's locations.
// Every edit is undoable; undoing a removal puts the effect back where it was.
#include "ASGraphic.h"

#include "ASEffectDictionary.h"
#include "ASImageFilter.h"

#include "Archiver.h"
#include "NotificationCenter.h"
#include "StringForms.h"

#include <array>
#include <cmath>

namespace {

using namespace EffectDictionary;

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
    stored.kind = kindOf(effect);
    stored.modifiers = modifiersOf(effect);
    for (int i = 0; i < 4; ++i)
        stored.locations[size_t(i)] = locationOf(effect, i, QPointF(0.5, 0.5));
    stored.color = colorOf(effect);
    return stored;
}

void notify(const ASGraphic *graphic, bool notifyHUD)
{
    if (notifyHUD)
        NotificationCenter::defaultCenter().postNotification(ASGraphic::UpdateUtilityWindowsForSelectionNotification, graphic);
}

}  // namespace

void ASGraphic::addEffect(qint64 kind, qint64 modifier0, qint64 modifier1, qint64 modifier2, qint64 modifier3,
                          qint64 modifier4, qint64 modifier5, const QPointF &location0, const QPointF &location1,
                          const QPointF &location2, const QPointF &location3, const QColor &color, bool notifyHUD)
{
    insertEffect(m_effects.size(), kind, {modifier0, modifier1, modifier2, modifier3, modifier4, modifier5},
                 {location0, location1, location2, location3}, color, notifyHUD);
}

void ASGraphic::insertEffect(qint64 index, qint64 kind, const std::array<qint64, 6> &modifiers,
                             const std::array<QPointF, 4> &locations, const QColor &color, bool notifyHUD)
{
    index = std::clamp<qint64>(index, 0, m_effects.size());
    registerUndo([index](ASGraphic &g) { g.removeEffectAtIndex(index, true); });

    QVariantMap effect;
    effect.insert(EffectKey, kind);

    // The mask kinds that cut the picture out replace an external mask.
    if ((kind == BlackMaskKind || kind == TransparentMaskKind) && !m_externalMask.isNull())
        setImage(QImage(), ExternalMaskImage);

    // Every effect gets a filter list, empty for a kind without a filter, so the two lists stay
    // aligned by index.
    QList<std::shared_ptr<ASImageFilter>> filters;
    if (std::shared_ptr<ASImageFilter> filter = ASImageFilter::withName(filterName(kind)))
        filters.append(filter);

    for (int i = 0; i < 6; ++i) {
        const qint64 byDefault = defaultModifier(kind, i);
        if (byDefault == -1)
            continue;
        effect.insert(modifierKey(i), modifiers[size_t(i)] == DefaultModifier ? byDefault : modifiers[size_t(i)]);
    }
    for (int i = 0; i < locationCount(kind); ++i) {
        const QPointF point = locations[size_t(i)].x() == DefaultLocationX ? defaultLocation(kind, i) : locations[size_t(i)];
        effect.insert(locationKey(i), stringFromPoint(point));
    }
    if (usesColor(kind)) {
        const QColor filterColor = filters.isEmpty() ? QColor() : filters.first()->value(QStringLiteral("inputColor")).value<QColor>();
        effect.insert(ColorDataKey, Archiver::archiveColor(color.isValid() ? color : defaultColor(kind, filterColor)));
    }

    m_effects.insert(index, effect);
    m_effectFilters.insert(index, filters);
    clearCachedImage();
    didChange(ASGraphicChange::Content);
    notify(this, notifyHUD);
}

void ASGraphic::removeEffectAtIndex(qint64 index, bool notifyHUD)
{
    if (index < 0 || index >= m_effects.size())
        return;
    const StoredEffect e = readEffect(m_effects.at(index));
    // Undoing puts the effect back at the index it had, so the order of the list comes back too.
    registerUndo([e, index](ASGraphic &g) { g.insertEffect(index, e.kind, e.modifiers, e.locations, e.color, true); });

    m_effects.removeAt(index);
    m_effectFilters.removeAt(index);
    clearCachedImage();
    didChange(ASGraphicChange::Content);
    notify(this, notifyHUD);
}

void ASGraphic::copyImageEffectsFromGraphic(const ASGraphic &other)
{
    QList<qint64> kindsHere;
    for (const QVariantMap &effect : std::as_const(m_effects))
        kindsHere.append(kindOf(effect));

    const QList<QVariantMap> source = other.m_effects;  // the other graphic may be this one
    for (const QVariantMap &effect : source) {
        const StoredEffect e = readEffect(effect);
        if (kindsHere.contains(e.kind))
            continue;
        insertEffect(m_effects.size(), e.kind, e.modifiers, e.locations, e.color, false);
    }
}

qint64 ASGraphic::indexOfEffect(qint64 kind) const
{
    for (qint64 i = m_effects.size() - 1; i >= 0; --i) {
        if (kindOf(m_effects.at(i)) == kind)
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

const QList<std::shared_ptr<ASImageFilter>> *ASGraphic::effectFilterSubarrayAtIndex(qint64 index) const
{
    return (index >= 0 && index < m_effectFilters.size()) ? &m_effectFilters.at(index) : nullptr;
}

void ASGraphic::setEffectModifier(qint64 value, const QString &key, qint64 effectIndex, bool notifyHUD)
{
    QVariantMap *effect = effectDictionaryAtIndex(effectIndex);
    if (!effect)
        return;
    const qint64 old = intValue(effect->value(key));
    if (old == value)
        return;
    registerUndo([old, key, effectIndex](ASGraphic &g) { g.setEffectModifier(old, key, effectIndex, false); });
    effect->insert(key, value);
    clearCachedImage();
    didChange(ASGraphicChange::Content);
    notify(this, notifyHUD);
}

void ASGraphic::setEffectColor(const QColor &color, qint64 effectIndex, bool notifyHUD)
{
    QVariantMap *effect = effectDictionaryAtIndex(effectIndex);
    if (!effect)
        return;
    // No equality test: the same colour again is one more undo step.
    const QColor old = colorOf(*effect);
    registerUndo([old, effectIndex](ASGraphic &g) { g.setEffectColor(old, effectIndex, false); });
    effect->insert(ColorDataKey, Archiver::archiveColor(color));
    clearCachedImage();
    didChange(ASGraphicChange::Content);
    notify(this, notifyHUD);
}

void ASGraphic::setEffectLocation(const QPointF &unitPoint, const QString &key, qint64 effectIndex)
{
    QVariantMap *effect = effectDictionaryAtIndex(effectIndex);
    if (!effect)
        return;
    const auto it = effect->constFind(key);
    const QPointF old = it == effect->cend() ? QPointF(0, 0) : pointFromString(it->toString());
    if (old == unitPoint)
        return;
    registerUndo([old, key, effectIndex](ASGraphic &g) { g.setEffectLocation(old, key, effectIndex); });
    effect->insert(key, stringFromPoint(unitPoint));
    clearCachedImage();
    didChange(ASGraphicChange::Content);
}

// ---- Location knobs ----

qint64 ASGraphic::effectLocationKnobTypeInForce() const
{
    // The knobs belong to an effect; once it is gone (removed, undone) there are none to show or drag.
    return effectDictionaryAtIndex(m_effectIndexForEffectKnob) ? m_effectLocationKnobType : 0;
}

void ASGraphic::saveOriginalEffectLocations()
{
    if (effectLocationKnobTypeInForce() == 0)
        return;
    QPointF *saved[4] = {&m_origEffectLocation0, &m_origEffectLocation1, &m_origEffectLocation2,
                         &m_origEffectLocation3};
    for (int i = 0; i < 4; ++i)
        *saved[i] = effectLocationKnobPointForIndex(i);
}

QPointF ASGraphic::pinPoint(const QPointF &point, const QRectF &rect)
{
    return QPointF(std::min(std::max(point.x(), rect.x()), rect.x() + rect.width()),
                   std::min(std::max(point.y(), rect.y()), rect.y() + rect.height()));
}

KnobNumber ASGraphic::moveEffectKnob(KnobNumber knob, const QPointF &point, bool constrainProportions)
{
    if (effectLocationKnobTypeInForce() == 0)
        return knob;
    QPointF p = point;
    if (constrainProportions) {
        const QPointF saved[4] = {m_origEffectLocation0, m_origEffectLocation1, m_origEffectLocation2,
                                  m_origEffectLocation3};
        const QPointF o = knob >= 12 && knob <= 15 ? saved[knob - 12] : QPointF(0, 0);
        // The knob moves along the axis the drag mostly follows.
        p = std::abs(p.y() - o.y()) > std::abs(p.x() - o.x()) ? QPointF(o.x(), p.y()) : QPointF(p.x(), o.y());
    }
    const QRectF b = bounds();
    p = pinPoint(p, b);
    if (!(b.width() > 0.0) || !(b.height() > 0.0))
        return knob;
    // The inverse of the knob's place (effectLocationKnobPointForIndex).
    const auto [across, upDown] = effectPictureMirrors();
    double ux = (p.x() - b.x()) / b.width();
    double uy = (b.y() + b.height() - p.y()) / b.height();
    if (across)
        ux = 1.0 - ux;
    if (upDown)
        uy = 1.0 - uy;
    if (knob >= 12 && knob <= 15)
        setEffectLocation(QPointF(ux, uy), locationKey(int(knob - 12)), m_effectIndexForEffectKnob);
    return knob;
}
