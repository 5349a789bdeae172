/*
 * Shows the selection's rotation on a dial and in a combo box, and sends changes from either
 * through rotateTo. The dial snaps its angle first, while the box checks its limits first.
 * m_origFloatValue links the two directions: showSelection records the angle on show, and rotateTo
 * ignores a request equal to it. The flip buttons take a separate path and leave that value alone.
 */
#include "ASRotationPanel.h"

#include "ASCompImageButton.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "HUDComboBox.h"
#include "HUDLabel.h"
#include "HUDWindowController.h"
#include "SSCircularSlider.h"
#include "StringForms.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include <cmath>

namespace {
const QString kButtonImages = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");
}

ASRotationPanel::ASRotationPanel(QObject *parent) : ASInspectorPanel(4, parent) {}

ASRotationPanel::~ASRotationPanel() = default;

double ASRotationPanel::snappedSliderAngle(double degrees)
{
    // Cutting comes before the zone tests and so decides the edges: 9.8 becomes 9 and snaps to 0,
    // while 350.9 becomes 350 and stays there.
    const double a = std::trunc(degrees);
    if (a > 350 || a < 10)
        return 0;
    if (a > 80 && a < 100)
        return 90;
    if (a > 170 && a < 190)
        return 180;
    if (a > 260 && a < 280)
        return 270;
    return a;
}

QString ASRotationPanel::angleText(double degrees)
{
    const QString number = degrees == 0 ? QStringLiteral("0") : HUDWindowController::stripTrailingZerosFromString(format6f(degrees));
    return number + QChar(0x00BA);
}

QWidget *ASRotationPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_rotateSlider = new SSCircularSlider(view);
    m_rotateSlider->setGeometry(8, 8, 56, 56);
    m_rotateSlider->setAngleUnits(SSCircularSlider::CompassDegrees);
    m_rotateSlider->setAllowsNonEdgePositions(false);
    m_rotateSlider->setHUDAppearance(true);
    connect(m_rotateSlider, &SSCircularSlider::activated, this, [this] { sliderAction(); });

    m_rotateComboBox = new HUDComboBox(view);
    m_rotateComboBox->setGeometry(74, 10, 70, 22);
    for (int preset : {0, 45, 90, 135, 180, 225, 270, 315})
        m_rotateComboBox->addItem(angleText(preset));
    // Qt makes the first item added to an empty combo box current, so without this the box would
    // open on the 0 preset before any selection is shown.
    m_rotateComboBox->setCurrentIndex(-1);
    connect(m_rotateComboBox, &QComboBox::activated, this, [this] { comboBoxAction(); });
    if (QLineEdit *field = m_rotateComboBox->lineEdit()) {
        connect(field, &QLineEdit::returnPressed, this, [this] { comboBoxAction(); });
        // Typing is applied after a delay without Return. During that call
        // textChangeInvokedByTimer() is true, which showSelection and rotateTo both check.
        deferTextEntry(field, [this] { comboBoxAction(); });
    }

    auto *flipLabel = new HUDLabel(QStringLiteral("Flip"), view);
    flipLabel->setGeometry(74, 42, 26, 16);
    auto makeFlip = [this, view](const QString &title, int tag, int x) {
        auto *button = new ASCompImageButton(view);
        button->setComponentImageString(kButtonImages);
        button->setText(title);
        button->setTitleColor(Qt::white);
        button->setTag(tag * 1000);
        button->setGeometry(x, 40, 44, 20);
        // The handler captures the plain 1 or 2 that flipAction expects, not the button's own tag
        // of 1000 or 2000.
        connect(button, &QAbstractButton::clicked, this, [this, tag] { flipAction(tag); });
        return button;
    };
    m_flipHorizontalButton = makeFlip(QStringLiteral("\u2194"), 1, 102);
    m_flipVerticalButton = makeFlip(QStringLiteral("\u2195"), 2, 148);
    return view;
}

void ASRotationPanel::showSelection(const GraphicList &selection)
{
    // Rewriting the box during a delayed entry would replace the text the user is still typing.
    if (textChangeInvokedByTimer() || !m_rotateSlider)
        return;
    const auto angleOf = [](const ASGraphic &g) { return g.isGrouped() ? g.groupRotation() : g.rotation(); };
    const double a = angleOf(*selection.first());
    bool differ = false;
    for (const GraphicPtr &g : selection)
        differ = differ || angleOf(*g) != a;
    m_origFloatValue = differ ? 0.0 : a;
    m_rotateComboBox->setEditText(differ ? QString() : angleText(a));
    m_rotateSlider->setAngle(differ ? 0.0 : a, 1.0);
}

void ASRotationPanel::sliderAction()
{
    double angle = 0, distance = 1;
    m_rotateSlider->getAngle(&angle, &distance);
    const double a = snappedSliderAngle(angle);
    // The dial is moved to the snapped angle before the graphics turn, so a knob let go at 84.6
    // sits at 90 like the selection.
    m_rotateSlider->setAngle(a, distance);
    rotateTo(a);
}

void ASRotationPanel::comboBoxAction()
{
    const double a = doubleValue(m_rotateComboBox->currentText());
    if (!std::isfinite(a) || a < -360 || a > 360) {
        QApplication::beep();
        update();
        return;
    }
    rotateTo(a);
}

void ASRotationPanel::rotateTo(double a)
{
    // Dragging from 82 to 97 yields 90 throughout; once 90 is on show, the repeats stop here
    // instead of changing the graphics again. The same test makes Return harmless after a delayed
    // entry of the same number.
    if (a == m_origFloatValue)
        return;
    ASGraphicView *canvas = selectedGraphicView();
    applyChange(QStringLiteral("Set Rotation"), [canvas, a](ASGraphic &g) {
        if (canvas && (g.isTextBox() || g.isShapeWithText()))
            g.endEditingInView(canvas);
        // Invalidated while the graphic still has its old angle, so the area it is about to leave
        // gets repainted.
        if (canvas)
            canvas->invalidateGraphic(&g);
        if (!g.isGrouped())
            g.setRotation(a);
        else if (g.groupedChildrenCount() != 0 && canvas)
            canvas->setRotation(a, &g);
        // Other members turn with their group's parent.
    });
    // The panel shows the new angle; a deferred entry leaves the typed text as it is.
    if (textChangeInvokedByTimer())
        m_origFloatValue = a;
}

// Unlike rotateTo, this does not single out group members: each selected graphic is mirrored by
// its own call.
void ASRotationPanel::flipAction(int tag)
{
    ASGraphicView *canvas = selectedGraphicView();
    applyChange(QStringLiteral("Flip"), [canvas, tag](ASGraphic &g) {
        if (tag == 1)
            g.flipHorizontally();
        else
            g.flipVertically();
        if (canvas)
            canvas->invalidateGraphic(&g);
    }, false);
}
