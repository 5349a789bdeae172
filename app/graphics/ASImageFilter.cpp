/*
 * Pairs a platform filter, created by name, with the input values set on it. Stored values take
 * precedence over the filter's defaults, which are looked up on reading rather than kept in the
 * stored map.
 */
#include "ASImageFilter.h"

std::shared_ptr<ASImageFilter> ASImageFilter::withName(const QString &name)
{
    std::unique_ptr<ImageFilter> filter = ImageFilter::create(name);
    if (!filter)
        return nullptr;
    return std::shared_ptr<ASImageFilter>(new ASImageFilter(std::move(filter)));
}

std::shared_ptr<ASImageFilter> ASImageFilter::withValues(const QVariantMap &values) const
{
    std::shared_ptr<ASImageFilter> copy = withName(name());
    if (!copy)
        return nullptr;
    copy->m_values = m_values;
    // Inserted after the stored values so that a given one wins: with 4 stored and 9 given for a
    // key, the copy holds 9 and this filter keeps 4.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        copy->m_values.insert(it.key(), it.value());
    return copy;
}

QVariant ASImageFilter::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    return it != m_values.cend() ? *it : m_filter->defaults().value(key);
}

QVariantMap ASImageFilter::completeValues() const
{
    QVariantMap values = m_filter->defaults();
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        values.insert(it.key(), it.value());
    return values;
}

FilterResult ASImageFilter::outputImage(const ImageInputs &images, std::optional<QRect> area) const
{
    return m_filter->apply(images, m_values, area);
}

std::optional<QRect> ASImageFilter::outputExtent(const ImageInputs &images) const
{
    // A missing input image gives an empty rectangle, not nullopt, and the filter is not asked.
    for (const QString &key : m_filter->imageKeys())
        if (!images.value(key))
            return QRect();
    return m_filter->outputExtent(images, completeValues());
}
