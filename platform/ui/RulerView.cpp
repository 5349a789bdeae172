/*
 * Keeps a ruler's measurements and settings and paints its plain background, leaving the marks to
 * a hook that draws nothing here: changes of thickness also make the scroll view lay itself out
 * again, the rest only repaint.
 */
#include "RulerView.h"

#include "ScrollView.h"

#include <QPainter>

RulerView::RulerView(ScrollView *scrollView, Qt::Orientation orientation, QWidget *parent)
    : View(parent), m_scrollView(scrollView), m_orientation(orientation)
{
}

RulerView::~RulerView() = default;

ScrollView *RulerView::scrollView() const
{
    return m_scrollView.data();
}

void RulerView::thicknessChanged()
{
    // The scroll view may have been destroyed before the ruler, in which case the guarded pointer
    // is null and only the repaint remains.
    if (m_scrollView)
        m_scrollView->tile();
    update();
}

void RulerView::setRuleThickness(double thickness)
{
    m_ruleThickness = thickness;
    thicknessChanged();
}

void RulerView::setReservedThicknessForMarkers(double thickness)
{
    m_reservedMarkers = thickness;
    thicknessChanged();
}

void RulerView::setReservedThicknessForAccessoryView(double thickness)
{
    m_reservedAccessory = thickness;
    thicknessChanged();
}

void RulerView::setOriginOffset(double offset)
{
    m_originOffset = offset;
    update();
}

void RulerView::setMeasurementUnits(const QString &unitName)
{
    m_measurementUnits = unitName;
    update();
}

void RulerView::setAccessoryView(QWidget *view)
{
    if (m_accessoryView == view)
        return;
    if (m_accessoryView)
        m_accessoryView->hide();
    // The view replaced is hidden but not deleted or reparented, so it stays a child of the ruler
    // until someone moves it or the ruler is destroyed.
    m_accessoryView = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    update();
}

void RulerView::drawRect(QPainter *painter, const QRectF &dirty)
{
    const QRectF b = bounds();
    painter->fillRect(toPainter(dirty.intersected(b)), QColor(236, 236, 236));
    drawHashMarksAndLabelsInRect(painter, dirty);
}

void RulerView::drawHashMarksAndLabelsInRect(QPainter *, const QRectF &) {}
