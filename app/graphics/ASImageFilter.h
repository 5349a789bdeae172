#pragma once
// A named image filter together with the values of its inputs, kept from one rendering to the next.
// The image filters of the platform are stateless functions of their inputs; a graphic keeps one of
// these per adjustment and per effect, so that inputs that depend only on a setting are set once by
// the setter, while the renderer works out the size-dependent ones at every run over a copy
// (withValues) and the graphic keeps those of the last run.
//
// value() answers a stored value or, for a key never set, the filter's own default, so a new filter
// reads exactly what it will use.
#include "ImageFilter.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class ASImageFilter
{
public:
    // A filter of that name with its defaults; null for a name the platform does not know.
    static std::shared_ptr<ASImageFilter> withName(const QString &name);

    QString name() const { return m_filter->name(); }
    void setValue(const QString &key, const QVariant &value) { m_values.insert(key, value); }
    QVariant value(const QString &key) const;
    // Whether the key was set since the filter was made.
    bool hasValue(const QString &key) const { return m_values.contains(key); }
    // A filter of the same name holding these values over this one's: what one rendering runs, so
    // that the inputs of that rendering leave this filter as it was.
    std::shared_ptr<ASImageFilter> withValues(const QVariantMap &values) const;

    // The output for these images with the stored values; `area` is needed for an output without
    // bounds.
    FilterResult outputImage(const ImageInputs &images, std::optional<QRect> area = std::nullopt) const;
    std::optional<QRect> outputExtent(const ImageInputs &images) const;

private:
    explicit ASImageFilter(std::unique_ptr<ImageFilter> filter) : m_filter(std::move(filter)) {}
    QVariantMap completeValues() const;

    std::unique_ptr<ImageFilter> m_filter;
    QVariantMap m_values;
};
