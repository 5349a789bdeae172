// VLRecorderController: the floating preview and level meter over the recorder's view.
#include "VLRecorderController.h"

#include "NotificationCenter.h"
#include "UserDefaults.h"
#include "VLCaptureView.h"
#include "VLOverlayWindow.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderGeometry.h"
#include "VLRecorderPreview.h"
#include "VLRecorderView.h"

// Opens the overlay windows that the current mode needs and computes their frames from the
// recorder view's present size. setupChildWindows creates them and closeChildWindow undoes what
// creation attached: the mouse observer, the capture session and the window pointer. A press on
// the preview, the start or end of a take and a resize then move or hide them.
// m_previewWindowIsBig is the state these paths share, and the connections must be known first,
// because the meter window depends on m_audioConnection.
double VLRecorderController::bottomMargin()
{
    // The panel's height counts only while it is showing, so with a size hint of 120 the big
    // preview and the meter sit 120 higher above the bottom than without it.
    const int panel = m_settingsShowing && m_settingsView ? m_settingsView->sizeHint().height() : 0;
    return kPreviewBottomMargin + panel;
}

QRectF VLRecorderController::viewBounds()
{
    return QRectF(QPointF(0, 0), QSizeF(recorderView()->size()));
}

QRect VLRecorderController::bigPreviewRect()
{
    const QRectF v = viewBounds();
    return VLRecorderGeometry::toWidgetRect(VLRecorderGeometry::bigPreviewFrame(v, bottomMargin()), v.height());
}

// Takes no bottom margin, unlike the big preview and the meter, so an open settings panel does not
// affect this frame.
QRect VLRecorderController::smallPreviewRect()
{
    const QRectF v = viewBounds();
    return VLRecorderGeometry::toWidgetRect(VLRecorderGeometry::smallPreviewFrame(v), v.height());
}

QRect VLRecorderController::audioMeterRect()
{
    const QRectF v = viewBounds();
    return VLRecorderGeometry::toWidgetRect(VLRecorderGeometry::audioMeterFrame(v, bottomMargin()), v.height());
}

void VLRecorderController::setupChildWindows()
{
    switch (m_mode) {
    case MovieMode:
        createPreviewWindow();
        createAudioMeterWindow();
        break;
    case AudioMode:
        createAudioMeterWindow();
        break;
    case PictureMode:
        createPreviewWindow();
        break;
    default:
        break;
    }
}

void VLRecorderController::removeChildWindows()
{
    closeChildWindow(m_previewWindow);
    closeChildWindow(m_audioMeterWindow);
}

// Takes the member pointer itself by reference, so that clearing it here also makes the checks in
// the grow, shrink, show and hide methods see that the window is gone.
void VLRecorderController::closeChildWindow(QPointer<VLOverlayWindow> &window)
{
    // This must come before the comparison below: two null pointers are equal, so an absent meter
    // window would otherwise pass for an absent preview.
    if (!window)
        return;
    if (window == m_previewWindow) {
        NotificationCenter::defaultCenter().removeObserver(this, VLRecorderPreview::MouseDownInCaptureViewNotification);
        // No frames for a preview that is not shown.
        const VLRecorderOutlets &o = outlets();
        if (o.previewView->hasCaptureView())
            o.previewView->qtCaptureView()->setCaptureSession(nullptr);
    }
    window->close();
    window = nullptr;
}

void VLRecorderController::createPreviewWindow()
{
    // Set up again (the same mode chosen again): the new window replaces the old.
    closeChildWindow(m_previewWindow);
    VLRecorderView *view = recorderView();
    const VLRecorderOutlets &o = outlets();
    auto *preview = new VLOverlayWindow(view, view->viewKeeper(), m_environment.clock);
    preview->setObjectName(QStringLiteral("previewWindow"));
    preview->setFrame(bigPreviewRect(), false);
    preview->setContentView(o.previewView);
    o.previewView->setDrawBorder(false);
    // The view gets a plain pointer to the session, which closeChildWindow takes back when the
    // window goes.
    o.previewView->qtCaptureView()->setCaptureSession(m_captureSession.get());
    // Only presses from this preview view are delivered. The closing of the old window has to come
    // before this line, since it removes the observer by the same name and would take the new one
    // away.
    NotificationCenter::defaultCenter().addObserver(this, VLRecorderPreview::MouseDownInCaptureViewNotification,
                                                    o.previewView, [this](const Notification &) { mouseDownInPreviewView(); });
    preview->orderFront();
    m_previewWindow = preview;
    m_previewWindowIsBig = true;
}

void VLRecorderController::createAudioMeterWindow()
{
    if (!m_audioConnection || UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::HideAudioMeter))
        return;
    closeChildWindow(m_audioMeterWindow);
    VLRecorderView *view = recorderView();
    auto *meter = new VLOverlayWindow(view, view->viewKeeper(), m_environment.clock);
    meter->setObjectName(QStringLiteral("audioMeterWindow"));
    meter->setFrame(audioMeterRect(), false);
    // The meter keeps its own visibility: hidden after a take, shown when the next one starts.
    meter->setContentView(outlets().audioMeterView);
    meter->orderFront();
    m_audioMeterWindow = meter;
}

// Does nothing when the preview is already big, so startTake can call it whatever size the user
// left.
void VLRecorderController::growPreviewWindow()
{
    if (!m_previewWindow || m_previewWindowIsBig)
        return;
    outlets().previewView->setDrawBorder(false);
    m_previewWindowIsBig = true;
    m_previewWindow->setFrame(bigPreviewRect(), true);
}

void VLRecorderController::shrinkPreviewWindow()
{
    if (!m_previewWindow || !m_previewWindowIsBig)
        return;
    // Small, the picture sits in a white frame.
    outlets().previewView->setDrawBorder(true);
    m_previewWindow->setFrame(smallPreviewRect(), true);
    m_previewWindowIsBig = false;
}

void VLRecorderController::showAudioMeterWindow()
{
    if (!m_audioMeterWindow)
        return;
    // Placed again each time, because windowDidResize passes over a hidden meter and its frame may
    // belong to an earlier view size.
    m_audioMeterWindow->setFrame(audioMeterRect(), false);
    VLRecorderAudioMeter *meter = outlets().audioMeterView;
    meter->hideMeter(false);
    meter->show();
}

void VLRecorderController::hideAudioMeterWindow()
{
    if (!m_audioMeterWindow)
        return;
    // The window stays; only the meter goes.
    VLRecorderAudioMeter *meter = outlets().audioMeterView;
    meter->hideMeter(true);
    meter->hide();
}

// Toggles between two layouts: big preview with the meter, or small preview without it.
void VLRecorderController::mouseDownInPreviewView()
{
    if (m_previewWindowIsBig) {
        hideAudioMeterWindow();
        shrinkPreviewWindow();
    } else {
        growPreviewWindow();
        showAudioMeterWindow();
    }
}

void VLRecorderController::windowDidResize()
{
    // Showing or hiding the settings panel moves nothing: the display keeps its place meanwhile.
    if (m_togglingSettings)
        return;
    const bool bigPreview = m_previewWindow && m_previewWindowIsBig;
    // The window exists even while its meter is hidden, so the meter view has to be asked as well.
    const bool meter = m_audioMeterWindow && !outlets().audioMeterView->isHidden();
    if (bigPreview)
        m_previewWindow->setFrame(bigPreviewRect(), false);
    if (meter)
        m_audioMeterWindow->setFrame(audioMeterRect(), false);
}
