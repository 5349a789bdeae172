// The floating preview and level meter over the recorder's view: which mode has which, where they
// lie (big, small, the meter centred above the strip, with and without the settings panel), growing
// and shrinking on the clock, a click in the live picture, following the view's size, and closing.
#include "NotificationCenter.h"
#include "RecorderFixture.h"
#include "VLCaptureView.h"
#include "VLOverlayWindow.h"
#include "VLRecorderAudioMeter.h"
#include "VLRecorderGeometry.h"
#include "VLRecorderPreview.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace media_test;

namespace {

// Fixture for the windows laid over the recorder's view. The expected places are computed from the
// view's size at the moment of the call, so big() and meter() are right after a resize without
// being told of it. Small is fixed, since it hangs from the top left corner.
class RecorderChildWindows : public RecorderTest
{
protected:
    // Plugs both devices in before the mode is set, because setMode() picks and opens its devices
    // from those present. The child windows come last: they are made for the mode already set.
    VLRecorderController &recorderIn(int mode)
    {
        media().plugCamera();
        media().plugMicrophone();
        VLRecorderController &r = recorder();
        r.setMode(mode);
        r.setupChildWindows();
        return r;
    }
    QSize viewSize() { return recorder().view()->size(); }
    // The places, worked out here in the widgets' own y-down terms.
    QRect big(int margin = 92) { return QRect(0, 0, viewSize().width(), viewSize().height() - margin); }
    // Centred, with its bottom edge 6 above the margin. In a view 480 × 400 with margin 92, x is
    // (480 - 101) / 2 = 189 in whole numbers and y is 400 - 92 - 6 - 10 = 292.
    QRect meter(int margin = 92)
    {
        return QRect((viewSize().width() - 101) / 2, viewSize().height() - margin - 6 - 10, 101, 10);
    }
    static const QRect Small;
};

const QRect RecorderChildWindows::Small(10, 10, 130, 100);

// One mode and what it must show. The two expectations are kept apart from the setting, so the
// same mode appears with the meter allowed and turned off.
struct ModeCase {
    const char *name;
    int mode;
    bool preview;
    bool meter;
    // Stored in the user defaults before the recorder is set up, not switched on a running one.
    bool meterTurnedOff;
};

// GoogleTest finds this by the argument's type and prints the name when a case fails, instead of
// the bytes of the struct.
void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderChildWindowModes : public RecorderChildWindows, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P(RecorderChildWindowModes, AreMadeForTheModeAndPlacedOverTheView)
{
    const ModeCase &c = GetParam();
    // The setting has to be stored before recorderIn() makes the windows, since that is where it
    // decides whether there is a meter.
    if (c.meterTurnedOff)
        UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::HideAudioMeter);
    VLRecorderController &r = recorderIn(c.mode);
    const VLRecorderOutlets &o = outlets();
    // These two stop the test on a mismatch, because the windows are dereferenced below on the
    // strength of the expected values.
    ASSERT_EQ(r.previewWindow() != nullptr, c.preview);
    ASSERT_EQ(r.audioMeterWindow() != nullptr, c.meter);
    EXPECT_EQ(o.previewView->isVisible(), c.preview);
    EXPECT_EQ(o.audioMeterView->isVisible(), c.meter);
    if (c.preview) {
        EXPECT_TRUE(r.previewWindowIsBig());
        EXPECT_EQ(r.previewWindow()->geometry(), big());
        EXPECT_EQ(r.previewWindow()->parentWidget(), r.view());
        // In the overlay window's own coordinates, hence from (0, 0): the live picture fills its
        // window.
        EXPECT_EQ(o.previewView->geometry(), QRect(QPoint(0, 0), big().size()));
        EXPECT_FALSE(o.previewView->drawsBorder());
        EXPECT_EQ(o.previewView->qtCaptureView()->captureSession(), r.captureSession());
    }
    if (c.meter) {
        EXPECT_EQ(r.audioMeterWindow()->geometry(), meter());
    }
    // Without a meter window, showing and hiding it do nothing.
    if (!c.meter) {
        r.hideAudioMeterWindow();
        EXPECT_FALSE(o.audioMeterView->isMeterHidden());
        r.showAudioMeterWindow();
        EXPECT_EQ(r.audioMeterWindow(), nullptr);
    }
    // Set up again, the windows are replaced, not doubled.
    r.setupChildWindows();
    // A widget given to deleteLater() stays a child of the view until this event is delivered, and
    // findChildren() would still count it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Each flag counts as 0 or 1: two windows for a movie, one for a picture, none for audio with
    // the meter turned off.
    EXPECT_EQ(r.view()->findChildren<VLOverlayWindow *>().size(), int(c.preview) + int(c.meter));
}

INSTANTIATE_TEST_SUITE_P(Modes, RecorderChildWindowModes,
                         ::testing::Values(ModeCase{"Movie", 1, true, true, false},
                                           ModeCase{"MovieWithTheMeterTurnedOff", 1, true, false, true},
                                           ModeCase{"Audio", 2, false, true, false},
                                           ModeCase{"AudioWithTheMeterTurnedOff", 2, false, false, true},
                                           ModeCase{"Picture", 3, true, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Plain arithmetic on rectangles; no recorder or device is needed.
TEST_F(RecorderChildWindows, ThePlacesAreWorkedOutWithYUp)
{
    // A view 480 × 400: y counts up from its bottom edge.
    const QRectF v(0, 0, 480, 400);
    // What is left above the margin: 400 - 92 = 308 high, standing on y = 92.
    EXPECT_EQ(VLRecorderGeometry::bigPreviewFrame(v, 92), QRectF(0, 92, 480, 308));
    // Ten from the top, which is 400 - 10 - 100 = 290 when counted from below.
    EXPECT_EQ(VLRecorderGeometry::smallPreviewFrame(v), QRectF(10, 290, 130, 100));
    EXPECT_EQ(VLRecorderGeometry::audioMeterFrame(v, 92), QRectF(189.5, 98, 101, 10));
    // The margin with a settings panel 200 high added: the meter rises by the same 200.
    EXPECT_EQ(VLRecorderGeometry::audioMeterFrame(v, 292), QRectF(189.5, 298, 101, 10));
    // The flip takes the top edge from the height: 400 - (290 + 100) = 10.
    EXPECT_EQ(VLRecorderGeometry::toWidgetRect(QRectF(10, 290, 130, 100), 400), QRect(10, 10, 130, 100));
    // The half pixel is cut off, not rounded up, which agrees with the whole-number division in
    // meter().
    EXPECT_EQ(VLRecorderGeometry::toWidgetRect(QRectF(189.5, 98, 101, 10), 400), QRect(189, 292, 101, 10));
}

TEST_F(RecorderChildWindows, ThePreviewShrinksAndGrowsOnTheClockAndOnlyOnce)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    VLOverlayWindow *preview = r.previewWindow();
    r.shrinkPreviewWindow();
    // The state, the border and the target frame change at once; only the geometry moves with the
    // clock. That is why frame() already gives Small here while geometry() is still on its way.
    EXPECT_FALSE(r.previewWindowIsBig());
    EXPECT_TRUE(outlets().previewView->drawsBorder());
    EXPECT_EQ(preview->frame(), Small);
    EXPECT_TRUE(preview->isAnimating());
    advance(100);
    // Half way, it lies between the two frames.
    EXPECT_LT(preview->width(), big().width());
    EXPECT_GT(preview->width(), Small.width());
    advance(200);
    EXPECT_FALSE(preview->isAnimating());
    EXPECT_EQ(preview->geometry(), Small);
    EXPECT_EQ(outlets().previewView->size(), Small.size());
    // Asking for the layout already in force must start no animation, or the window would count as
    // moving with nowhere to go.
    r.shrinkPreviewWindow();  // already small
    EXPECT_FALSE(preview->isAnimating());
    EXPECT_EQ(preview->geometry(), Small);

    r.growPreviewWindow();
    EXPECT_TRUE(r.previewWindowIsBig());
    EXPECT_FALSE(outlets().previewView->drawsBorder());
    advance(300);
    EXPECT_EQ(preview->geometry(), big());
    r.growPreviewWindow();  // already big
    EXPECT_FALSE(preview->isAnimating());
}

TEST_F(RecorderChildWindows, AClickInTheLivePictureTogglesTheLayout)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const VLRecorderOutlets &o = outlets();
    // The point is in the preview's own coordinates. The later click uses (50, 50), which must lie
    // inside the small preview's 130 × 100.
    QTest::mouseClick(o.previewView, Qt::LeftButton, {}, QPoint(100, 100));
    advance(300);
    EXPECT_FALSE(r.previewWindowIsBig());
    EXPECT_EQ(r.previewWindow()->geometry(), Small);
    EXPECT_TRUE(o.audioMeterView->isMeterHidden());
    EXPECT_FALSE(o.audioMeterView->isVisible());
    EXPECT_NE(r.audioMeterWindow(), nullptr);  // the window stays, the meter goes

    QTest::mouseClick(o.previewView, Qt::LeftButton, {}, QPoint(50, 50));
    advance(300);
    EXPECT_TRUE(r.previewWindowIsBig());
    EXPECT_EQ(r.previewWindow()->geometry(), big());
    EXPECT_FALSE(o.audioMeterView->isMeterHidden());
    EXPECT_TRUE(o.audioMeterView->isVisible());
}

TEST_F(RecorderChildWindows, TheyFollowTheViewsSizeExceptASmallPreview)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    window()->resize(640, 520);
    processEvents();
    // The expected places are derived from the view's size, so without this check a view that
    // ignored the window would still match them.
    ASSERT_EQ(viewSize(), QSize(640, 520));
    EXPECT_EQ(r.previewWindow()->geometry(), big());
    EXPECT_EQ(r.audioMeterWindow()->geometry(), meter());

    r.shrinkPreviewWindow();
    advance(300);
    // Only the meter has to move now: the small preview hangs from the top left corner, which a
    // resize leaves where it is.
    window()->resize(500, 420);
    processEvents();
    EXPECT_EQ(r.previewWindow()->geometry(), Small);
    EXPECT_EQ(r.audioMeterWindow()->geometry(), meter());
}

TEST_F(RecorderChildWindows, WithTheSettingsPanelShownTheyLeaveItFree)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    // The panel opens on the clock too, so its height is read only after 300 ms have passed.
    QTest::mouseClick(outlets().settingsButton, Qt::LeftButton);
    advance(300);
    ASSERT_TRUE(r.settingsShowing());
    const int panel = r.settingsView()->height();
    ASSERT_GT(panel, 0);
    // The panel's height is added to the strip's 92, and every place over the view is then worked
    // out from this one margin.
    EXPECT_EQ(r.bottomMargin(), 92 + panel);
    EXPECT_EQ(r.previewWindow()->geometry(), big(92 + panel));
    // The host's resizes with the panel shown keep both in their places above it.
    window()->resize(window()->width() + 40, window()->height() + 30);
    processEvents();
    EXPECT_EQ(r.previewWindow()->geometry(), big(92 + panel));
    r.showAudioMeterWindow();
    EXPECT_EQ(r.audioMeterWindow()->geometry(), meter(92 + panel));
}

TEST_F(RecorderChildWindows, ClosingGivesTheViewsBackAndStopsTheLivePicture)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    const VLRecorderOutlets &o = outlets();
    r.removeChildWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(r.previewWindow(), nullptr);
    EXPECT_EQ(r.audioMeterWindow(), nullptr);
    EXPECT_TRUE(r.view()->findChildren<VLOverlayWindow *>().isEmpty());
    // The views outlive their overlay windows: they go back to the keeper before the windows are
    // deleted, which would otherwise delete them as children.
    EXPECT_EQ(o.previewView->parentWidget(), r.recorderView()->viewKeeper());
    EXPECT_FALSE(o.previewView->isVisible());
    EXPECT_EQ(o.previewView->qtCaptureView()->captureSession(), nullptr);
    // A press in the preview reaches nothing any more.
    NotificationCenter::defaultCenter().postNotification(VLRecorderPreview::MouseDownInCaptureViewNotification,
                                                         o.previewView);
    // Still big means the notification toggled nothing, as a recorder that still listened would
    // have shrunk the layout.
    EXPECT_TRUE(r.previewWindowIsBig());
    // Set up again, they come back.
    r.setupChildWindows();
    EXPECT_TRUE(o.previewView->isVisible());
    EXPECT_EQ(o.previewView->qtCaptureView()->captureSession(), r.captureSession());
}

}  // namespace
