// The preferences window through the real program, as a user reaches it: Preferences… by its key,
// the panes by their toolbar buttons, a grid spacing typed in centimetres that the canvas's grid
// follows, a resolution typed in the Appearance pane that the edit area's pop-up shows and the next
// start keeps, and the edit area's "Other..." opening the Appearance pane.
#include "ASDisplayPrefsPane.h"
#include "ASGeneralPrefsPane.h"
#include "ASZoomScrollView.h"
#include "Alert.h"
#include "Beep.h"
#include "PopUpImageButton.h"
#include "PreferencesWindowController.h"
#include "RealWindowFixture.h"
#include "RulerView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }

class PreferencesEndToEndTest : public RealWindowTest
{
protected:
    PreferencesWindowController *prefs() const { return m_app ? m_app->prefsWindow() : nullptr; }
    void clickPaneButton(const char *identifier)
    {
        QAction *item = prefs()->toolbarItemNamed(QString::fromLatin1(identifier));
        ASSERT_NE(item, nullptr) << identifier;
        auto *button = qobject_cast<QToolButton *>(prefs()->toolBar()->widgetForAction(item));
        ASSERT_NE(button, nullptr) << identifier;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    PopUpImageButton *dpiPopup() const { return controller()->editController()->zoomScrollView()->dpiPopupButton(); }
    // Whether the canvas draws a vertical grid line at x (canvas units), judged against the pixels
    // a few points to either side on the same row.
    bool gridLineAt(const QImage &shot, double x, double y) const
    {
        const QPoint at = pixelsOf(QPointF(x, y));
        const QColor line = shot.pixelColor(at);
        for (const QPoint &beside : {pixelsOf(QPointF(x - 4.0, y)), pixelsOf(QPointF(x + 4.0, y))})
            if (shot.pixelColor(beside) == line)
                return false;
        return true;
    }
};

TEST_F(PreferencesEndToEndTest, TheKeyOpensGeneralTheToolbarSwitchesToAppearanceAndTheCanvasFollowsWhatIsTyped)
{
    BeepTesting::setSilent(true);
    defaults().setBool(true, QStringLiteral("Show Grid"));
    launch();
    ASSERT_EQ(canvas()->showsGrid(), 1);
    const double oldSpacing = canvas()->gridSpacing();

    // Preferences… by its key opens the window on General.
    QTest::keyClick(window(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_NE(prefs(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(prefs()->window()));
    EXPECT_EQ(prefs()->selectedPaneName(), QStringLiteral("GeneralPrefs"));
    EXPECT_EQ(prefs()->window()->windowTitle(), QStringLiteral("General"));
    auto *general = dynamic_cast<ASGeneralPrefsPane *>(prefs()->paneNamed(QStringLiteral("GeneralPrefs")));
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->unitsTypePopup->currentIndex(), 0);

    // Centimetres chosen there: the edit area's rulers measure in them at once.
    RulerView *ruler = controller()->editController()->zoomScrollView()->horizontalRulerView();
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->measurementUnits(), QStringLiteral("Inches"));
    general->unitsTypePopup->setCurrentIndex(1);
    Q_EMIT general->unitsTypePopup->activated(1);
    EXPECT_EQ(ruler->measurementUnits(), QStringLiteral("Centimeters"));

    // Appearance by its toolbar button; the window takes the pane's height.
    clickPaneButton("DisplayPrefs");
    EXPECT_EQ(prefs()->window()->windowTitle(), QStringLiteral("Appearance"));
    auto *display = dynamic_cast<ASDisplayPrefsPane *>(prefs()->paneNamed(QStringLiteral("DisplayPrefs")));
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->gridSpacingText->isVisible());
    EXPECT_FALSE(general->unitsTypePopup->isVisible());
    EXPECT_EQ(display->gridSpacingUnitsText->text(), QStringLiteral("centimeters"));
    EXPECT_EQ(prefs()->window()->height(), prefs()->toolBar()->height() + display->mainView()->sizeHint().height());

    // Two centimetres of grid: the canvas draws its lines that far apart.
    typeInto(display->gridSpacingText, QStringLiteral("2"));
    const double newSpacing = 2 * 28.3464567;
    EXPECT_DOUBLE_EQ(defaults().doubleForKey(QStringLiteral("Grid Spacing")), newSpacing);
    EXPECT_DOUBLE_EQ(canvas()->gridSpacing(), newSpacing);
    runPendingEvents();
    const QImage shot = canvas()->grab().toImage();
    const QPointF page = canvas()->visiblePageRect().topLeft();
    const double row = page.y() + newSpacing * 1.5;
    EXPECT_TRUE(gridLineAt(shot, page.x() + newSpacing, row)) << "a line one new step in";
    EXPECT_FALSE(gridLineAt(shot, page.x() + 3 * oldSpacing, row)) << "none where the old grid had one";

    // A resolution typed in the pane: the edit area's pop-up shows it.
    ScriptedAlerts alerts;
    alerts.answer(Alert::FirstButton, true);  // the notice, silenced
    typeInto(display->imageQualityBox->lineEdit(), QStringLiteral("300"));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(dpiPopup()->currentText(), QStringLiteral("Slow Drawing (300 dpi)"));

    // "Other..." in the edit area's pop-up brings the window back on Appearance.
    clickPaneButton("GeneralPrefs");
    prefs()->window()->close();
    const int other = dpiPopup()->count() - 1;
    dpiPopup()->setCurrentIndex(other);
    Q_EMIT dpiPopup()->activated(other);
    EXPECT_TRUE(prefs()->window()->isVisible());
    EXPECT_EQ(prefs()->selectedPaneName(), QStringLiteral("DisplayPrefs"));
    EXPECT_EQ(prefs()->window()->windowTitle(), QStringLiteral("Appearance"));
    EXPECT_EQ(display->imageQualityBox->currentText(), QStringLiteral("300 dpi"));
    EXPECT_EQ(dpiPopup()->currentText(), QStringLiteral("Slow Drawing (300 dpi)"));

    // The next start keeps the resolution and the silenced notice.
    restart();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("Image Quality")), 300);
    EXPECT_EQ(ASApplicationContext::current().ASImageDisplayDPI, 300.0);
    EXPECT_EQ(dpiPopup()->currentText(), QStringLiteral("Slow Drawing (300 dpi)"));
    EXPECT_TRUE(defaults().boolForKey(QStringLiteral("DisableImageResolutionChangeAlert")));
}

// A grid spacing that is no number is stored as 0 points; with snapping on, a drag and a knob drag
// then move by whole points, as without a grid, instead of landing the shape nowhere.
TEST_F(PreferencesEndToEndTest, AGridSpacingOfNoNumberLeavesSnappingDragsOnWholePoints)
{
    defaults().setBool(true, QStringLiteral("Snap To Grid"));
    launch();
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    ASSERT_TRUE(canvas()->snapsToGrid());
    m_app->selectPrefPaneNamed(QStringLiteral("DisplayPrefs"));
    auto *display = dynamic_cast<ASDisplayPrefsPane *>(prefs()->paneNamed(QStringLiteral("DisplayPrefs")));
    ASSERT_NE(display, nullptr);
    typeInto(display->gridSpacingText, QStringLiteral("none"));
    ASSERT_EQ(defaults().doubleForKey(QStringLiteral("Grid Spacing")), 0.0);
    prefs()->window()->close();

    const GraphicPtr shape = theShape();
    ASSERT_NE(shape, nullptr);
    const QRectF before = pageBounds(*shape);
    const QPoint grip = pixelsOf(shape->bounds().center());
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, grip);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, grip);
    for (int dx = 5; dx <= 20; dx += 5)
        QTest::mouseMove(canvas(), grip + QPoint(dx, 0));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, grip + QPoint(20, 0));
    runPendingEvents();
    EXPECT_EQ(pageBounds(*shape), before.translated(20, 0));

    // The bottom-right knob dragged 10 points further out.
    const QRectF moved = shape->bounds();
    const QPoint knob = pixelsOf(moved.bottomRight());
    QTest::mousePress(canvas(), Qt::LeftButton, {}, knob);
    for (int d = 2; d <= 10; d += 2)
        QTest::mouseMove(canvas(), knob + QPoint(d, d));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, knob + QPoint(10, 10));
    runPendingEvents();
    const QRectF resized = shape->bounds();
    ASSERT_TRUE(std::isfinite(resized.width()) && std::isfinite(resized.height()));
    EXPECT_EQ(resized.topLeft(), moved.topLeft());
    EXPECT_EQ(resized.size(), moved.size() + QSizeF(10, 10));
}

}  // namespace
