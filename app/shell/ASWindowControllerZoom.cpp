// The zoom slider of the button bar and the zoom commands: positions on the cubic scale become zoom
// factors here, and the edit area hears of every new factor while it is shown.
#include "ASWindowController.h"

#include "ASDocument.h"
#include "ASDoubleSlider.h"
#include "ASEditController.h"
#include "ASMainWindow.h"
#include "ASPageView.h"
#include "ASZoomScale.h"
#include "ScrollView.h"

double ASWindowController::presetZoomFactorForIndex(int index)
{
    return ASZoomScale::presetZoomFactorForIndex(index);
}

double ASWindowController::zoomFactor() const
{
    return m_editController ? m_editController->zoomFactor() : 1.0;
}

void ASWindowController::applyZoomFactor(double zoom)
{
    // Outside design mode the slider alone keeps the position; entering design mode hands it on.
    if (m_windowMode == DesignMode && m_editController)
        m_editController->setZoomFactor(zoom);
}

void ASWindowController::zoomAction(QObject *)
{
    if (!m_window)
        return;
    ASDoubleSlider *slider = m_window->zoomSlider;
    const double position = slider->doubleValue();
    if (ASZoomScale::snappedSliderPosition(position) != position)
        slider->setDoubleValue(ASZoomScale::snappedSliderPosition(position));
    applyZoomFactor(ASZoomScale::zoomForSliderPosition(slider->doubleValue()));
}

void ASWindowController::zoomIn(QObject *)
{
    if (!m_window)
        return;
    const double position = ASZoomScale::zoomInPosition(m_window->zoomSlider->doubleValue());
    m_window->zoomSlider->setDoubleValue(position);
    applyZoomFactor(ASZoomScale::zoomForSliderPosition(position));
}

void ASWindowController::zoomOut(QObject *)
{
    if (!m_window)
        return;
    const double position = ASZoomScale::zoomOutPosition(m_window->zoomSlider->doubleValue());
    m_window->zoomSlider->setDoubleValue(position);
    applyZoomFactor(ASZoomScale::zoomForSliderPosition(position));
}

void ASWindowController::zoomToActualSize(QObject *)
{
    if (m_window)
        m_window->zoomSlider->setDoubleValue(6.0);
    applyZoomFactor(1.0);
}

void ASWindowController::zoomToFit()
{
    ASPageView *backdrop = m_windowMode == DesignMode && m_editController ? m_editController->pageView() : nullptr;
    ScrollView *scrollView = backdrop ? m_editController->scrollView() : nullptr;
    // Without a backdrop there is no page to fit; the callers make a page first.
    if (!scrollView)
        return;
    const double fit = ASZoomScale::fitRatio(backdrop->pageRectForPageNum(0, 7.0), zoomFactor(),
                                             QSizeF(scrollView->size()), ASEditController::scrollerWidth());
    setZoomSliderValue(ASZoomScale::fitSliderPosition(fit));
}

std::optional<double> ASWindowController::zoomSliderValueForPage(const ASDocument &page) const
{
    if (!m_window || &page != m_document.data())
        return std::nullopt;
    return zoomSliderValue();
}

double ASWindowController::zoomSliderValue() const
{
    return m_window ? m_window->zoomSlider->doubleValue() : 6.0;
}

void ASWindowController::setZoomSliderValue(double position)
{
    if (!m_window)
        return;
    m_window->zoomSlider->setDoubleValue(position);
    zoomAction(m_window->zoomSlider);
}
