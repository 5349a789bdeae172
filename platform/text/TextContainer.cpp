/*
 * Keeps the geometry of a text box and reports changes to it. The size and padding setters clean
 * their argument, return early when the result equals the stored value, and otherwise store it
 * before calling changedGeometry, which does nothing while no layout manager is attached. Binding
 * goes through the view's setTextContainer.
 */
#include "TextContainer.h"

#include "LayoutManager.h"
#include "TextView.h"

#include <cmath>

namespace {
qreal extent(qreal value)
{
    // NaN, minus infinity and negative numbers give 0, while plus infinity becomes a huge finite
    // number, so the result is finite for any input.
    return std::isfinite(value) && value > 0 ? value : (value == INFINITY ? 3.4028234663852886e38 : 0.0);
}
}  // namespace

TextContainer::TextContainer(const QSizeF &size, QObject *parent)
    : QObject(parent), m_size(extent(size.width()), extent(size.height()))
{
}

TextContainer::~TextContainer()
{
    // The view is told while this object's members are still alive.
    if (m_textView)
        m_textView->containerWillGo(this);
}

TextView *TextContainer::textView() const
{
    return m_textView;
}

void TextContainer::setContainerSize(const QSizeF &size)
{
    const QSizeF clean(extent(size.width()), extent(size.height()));
    if (clean == m_size)
        return;
    m_size = clean;
    changedGeometry();
}

void TextContainer::setLineFragmentPadding(qreal padding)
{
    const qreal clean = std::isfinite(padding) && padding > 0 ? padding : 0.0;
    if (clean == m_lineFragmentPadding)
        return;
    m_lineFragmentPadding = clean;
    changedGeometry();
}

void TextContainer::setWidthTracksTextView(bool on)
{
    m_widthTracksTextView = on;
    // Turning tracking on asks the view at once; turning it off leaves the present size alone.
    if (on && m_textView)
        m_textView->trackContainerSize();
}

void TextContainer::setHeightTracksTextView(bool on)
{
    m_heightTracksTextView = on;
    if (on && m_textView)
        m_textView->trackContainerSize();
}

void TextContainer::setTextView(TextView *view)
{
    if (view)
        view->setTextContainer(this);
    else if (m_textView)
        m_textView->setTextContainer(nullptr);
}

bool TextContainer::containsPoint(const QPointF &point) const
{
    return point.x() >= 0 && point.y() >= 0 && point.x() <= m_size.width() && point.y() <= m_size.height();
}

void TextContainer::changedGeometry()
{
    if (m_layoutManager)
        m_layoutManager->textContainerChangedGeometry(this);
}
