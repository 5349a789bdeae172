// Pictures of the inspector on a real (virtual) display, for a person to look at: a panel of every
// inspector-styled control in the inspector's window over a page, the same window as the key window,
// and a collapsed one. Not a test that passes or fails on what it sees; it fails only when it cannot
// show the windows or write the pictures.
//   hud_screenshots FOLDER      (run under xvfb-run with QT_QPA_PLATFORM=xcb)
// Writes FOLDER/inspector-screen.png (the screen as the display shows it, a window system without a
// compositor drawing the translucent parts as it can) and FOLDER/inspector-composed.png (each window
// drawn over the page by the program, translucency included).
#include "AlbumoraResources.h"
#include "ASCompImageButton.h"
#include "HUDCheckbox.h"
#include "HUDComboBox.h"
#include "HUDContentView.h"
#include "HUDLabel.h"
#include "HUDPopUpButton.h"
#include "HUDRadioButton.h"
#include "HUDResizeBox.h"
#include "HUDSegmentedControl.h"
#include "HUDSlider.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "HUDWindow.h"
#include "HUDWindowController.h"
#include "SSCircularSlider.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// A page with coloured bands, so what shows through the panel can be seen.
class Page : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor bands[] = {QColor(250, 245, 230), QColor(220, 90, 70), QColor(70, 140, 220), QColor(250, 200, 60)};
        for (int i = 0; i * 40 < width(); ++i)
            p.fillRect(i * 40, 0, 40, height(), bands[i % 4]);
    }
};

void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The controls a panel is built from, laid out on the panel view.
void fillPanel(QWidget *panel)
{
    panel->resize(250, 186);
    auto place = [](QWidget *w, int x, int y, int width, int height) {
        w->setGeometry(x, y, width, height);
        w->show();
    };
    auto *label = new HUDLabel(QStringLiteral("Width:"), panel);
    place(label, 10, 8, 50, 16);
    auto *field = new HUDTextField(panel);
    field->setText(QStringLiteral("2.5 in"));
    place(field, 62, 6, 70, 19);
    place(new HUDStepper(panel), 134, 4, 11, 22);
    auto *combo = new HUDComboBox(panel);
    combo->addItems({QStringLiteral("45º"), QStringLiteral("90º")});
    place(combo, 155, 6, 80, 19);
    auto *slider = new HUDSlider(panel);
    slider->setDoubleValue(0.35);
    place(slider, 10, 34, 160, 15);
    auto *box = new HUDCheckbox(QStringLiteral("Shadow"), panel);
    box->setChecked(true);
    place(box, 10, 56, 80, 16);
    auto *mixed = new HUDCheckbox(QStringLiteral("Mixed"), panel);
    mixed->setCheckState(Qt::PartiallyChecked);
    place(mixed, 95, 56, 70, 16);
    auto *radio = new HUDRadioButton(QStringLiteral("Solid"), panel);
    radio->setChecked(true);
    place(radio, 170, 56, 70, 16);
    auto *popup = new HUDPopUpButton(false, panel);
    popup->addItems({QStringLiteral("Solid Color"), QStringLiteral("Gradient")});
    place(popup, 10, 80, 110, 19);
    auto *segments = new HUDSegmentedControl(panel);
    for (const char *s : {"Left", "Mid", "Right"})
        segments->addTab(QString::fromLatin1(s));
    place(segments, 10, 106, 180, 21);
    auto *button = new ASCompImageButton(panel);
    button->setComponentImageString(
        QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH"));
    button->setText(QStringLiteral("Crop"));
    button->setTitleColor(Qt::white);
    place(button, 128, 81, 60, 18);
    auto *circle = new SSCircularSlider(panel);
    circle->setHUDAppearance(true);
    circle->setAngleUnits(SSCircularSlider::CompassDegrees);
    circle->setAngle(60, 1.0);
    circle->setDrawTicksBehavior(SSCircularSlider::SnapAlways);
    place(circle, 196, 126, 48, 48);
    place(new HUDResizeBox(panel), 234, 170, 16, 16);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initAlbumoraResources();
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "hud_screenshots: cannot make %s\n", qPrintable(folder));
        return 1;
    }

    Page page;
    page.setGeometry(0, 0, 760, 520);
    page.show();
    wait(200);
    page.activateWindow();

    // The showcase goes into the body of a tool that has no panel of its own yet (the shadow tools).
    constexpr int ShowcaseTool = 6;
    HUDWindowController inspector(HUDWindowController::NonContextualMode, nullptr);
    HUDWindowController keyInspector(HUDWindowController::NonContextualMode, nullptr);
    HUDWindowController collapsed(HUDWindowController::NonContextualMode, nullptr);
    wait(600);  // the main inspector starts collapsed (and, not contextual, closed) half a second after loading

    fillPanel(inspector.panelView());
    inspector.forceOpen();
    inspector.toolsPopupAction(ShowcaseTool);  // lays the window out around the filled panel
    inspector.setWindowOrigin(QPointF(40, 40));

    auto *keyField = new HUDTextField(keyInspector.panelView());
    keyField->setGeometry(20, 20, 120, 19);
    keyField->setText(QStringLiteral("Typing here"));
    keyInspector.forceOpen();
    keyInspector.toolsPopupAction(ShowcaseTool);
    keyInspector.setWindowOrigin(QPointF(360, 40));

    collapsed.setWindowOrigin(QPointF(360, 260));
    collapsed.forceOpen();
    collapsed.toolsPopupAction(2);
    collapsed.collapseButtonAction();  // closes a non-contextual one; shown again collapsed
    collapsed.orderFront();
    // The built panels, as they stand with nothing selected yet.
    HUDWindowController sizeTools(HUDWindowController::NonContextualMode, nullptr);
    HUDWindowController rotateTools(HUDWindowController::NonContextualMode, nullptr);
    HUDWindowController arrangeTools(HUDWindowController::NonContextualMode, nullptr);
    wait(600);
    const struct {
        HUDWindowController *inspector;
        int tool;
        QPointF origin;
    } panels[] = {{&sizeTools, 2, {40, 300}}, {&rotateTools, 4, {560, 40}}, {&arrangeTools, 15, {560, 300}}};
    for (const auto &shown : panels) {
        shown.inspector->forceOpen();
        shown.inspector->toolsPopupAction(shown.tool);
        shown.inspector->setWindowOrigin(shown.origin);
    }
    wait(300);
    HUDWindow::takeKeyboard(keyField);
    keyField->setFocus();
    wait(300);

    bool written = true;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        written = screen->grabWindow(0).save(folder + QStringLiteral("/inspector-screen.png")) && written;
    QImage composed = page.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&composed);
        for (HUDWindowController *shown : {&inspector, &keyInspector, &collapsed, &sizeTools, &rotateTools, &arrangeTools})
            if (shown->window()->isVisible())
                p.drawPixmap(shown->window()->pos() - page.pos(), shown->window()->grab());
    }
    written = composed.save(folder + QStringLiteral("/inspector-composed.png")) && written;
    std::fprintf(stderr, written ? "hud_screenshots: pictures written to %s\n" : "hud_screenshots: could not write to %s\n",
                 qPrintable(folder));
    return written ? 0 : 1;
}
