/*
 * Shows one text box's curve settings in a small panel and writes the user's changes back to the
 * selected boxes. makeView builds the controls and binds each to curvedTextToolsAction with a tag
 * saying which one moved. showSelection carries values from the first selected graphic into the
 * controls, and the action carries them the other way through applyChange. The controls exist once
 * makeView has run, so both directions test the circular slider pointer before touching the
 * others.
 */
#include "ASCurvedTextPanel.h"

#include "ASTextArea.h"
#include "HUDLabel.h"
#include "HUDRadioButton.h"
#include "HUDSlider.h"
#include "HUDToolTable.h"
#include "SSCircularSlider.h"

#include <QButtonGroup>
#include <QWidget>

#include <cmath>

namespace {

// Gives null for a graphic that is no text area and for a text area that is not a text box; both
// callers then leave it alone.
ASTextArea *textBox(ASGraphic &graphic)
{
    auto *box = dynamic_cast<ASTextArea *>(&graphic);
    return box && box->isTextBox() ? box : nullptr;
}

void check(HUDRadioButton *button, bool on)
{
    // setChecked would otherwise emit toggled; the blocker keeps a refresh from looking like a
    // change by the user.
    const QSignalBlocker quiet(button);
    button->setChecked(on);
}

}  // namespace

ASCurvedTextPanel::ASCurvedTextPanel(QObject *parent) : ASInspectorPanel(HUDToolTable::CurvedTextTools, parent) {}

ASCurvedTextPanel::~ASCurvedTextPanel() = default;

QString ASCurvedTextPanel::angleText(qint64 degrees)
{
    if (degrees >= 360)
        degrees -= 360;
    // The subtraction happens once, so 400 shows as 40, while 725 comes down to 365 and shows as
    // 0, as does a negative angle.
    const qint64 shown = degrees >= 1 && degrees <= 359 ? degrees : 0;
    return QString::number(shown) + QChar(0x00BA);
}

QWidget *ASCurvedTextPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_curvedTextSlider = new SSCircularSlider(view);
    m_curvedTextSlider->setGeometry(8, 8, 56, 56);
    m_curvedTextSlider->setAngleUnits(SSCircularSlider::CompassDegrees);
    m_curvedTextSlider->setAllowsNonEdgePositions(false);
    m_curvedTextSlider->setHUDAppearance(true);
    connect(m_curvedTextSlider, &SSCircularSlider::activated, this, [this] { curvedTextToolsAction(AngleSlider); });
    m_curvedTextSliderValueText = new HUDLabel(angleText(0), view);
    m_curvedTextSliderValueText->setGeometry(8, 68, 56, 16);
    m_curvedTextSliderValueText->setAlignment(Qt::AlignCenter);

    // Two groups of two, as two matrices: outside or inside the curve, circle or spiral.
    m_outsideButton = new HUDRadioButton(QStringLiteral("Outside"), view);
    m_outsideButton->setGeometry(76, 8, 60, 18);
    m_insideButton = new HUDRadioButton(QStringLiteral("Inside"), view);
    m_insideButton->setGeometry(138, 8, 60, 18);
    m_circleButton = new HUDRadioButton(QStringLiteral("Circle"), view);
    m_circleButton->setGeometry(76, 32, 60, 18);
    m_spiralButton = new HUDRadioButton(QStringLiteral("Spiral"), view);
    m_spiralButton->setGeometry(138, 32, 60, 18);
    // Qt makes radio buttons of one parent exclude each other, so without separate groups picking
    // Circle would clear Outside.
    auto *side = new QButtonGroup(view);
    side->addButton(m_outsideButton);
    side->addButton(m_insideButton);
    auto *shape = new QButtonGroup(view);
    shape->addButton(m_circleButton);
    shape->addButton(m_spiralButton);
    // clicked comes from the user and not from setChecked, so filling the buttons in showSelection
    // does not run the action.
    for (HUDRadioButton *button : {m_outsideButton, m_insideButton})
        connect(button, &QAbstractButton::clicked, this, [this] { curvedTextToolsAction(InsideOutside); });
    for (HUDRadioButton *button : {m_circleButton, m_spiralButton})
        connect(button, &QAbstractButton::clicked, this, [this] { curvedTextToolsAction(CircleSpiral); });

    auto *rateLabel = new HUDLabel(QStringLiteral("Rate"), view);
    rateLabel->setGeometry(76, 60, 40, 16);
    m_spiralRateSlider = new HUDSlider(view);
    m_spiralRateSlider->setGeometry(76, 78, 116, 20);
    m_spiralRateSlider->setDoubleRange(MinSpiralRate, MaxSpiralRate);
    connect(m_spiralRateSlider, &HUDSlider::activated, this, [this] { curvedTextToolsAction(SpiralRate); });
    return view;
}

void ASCurvedTextPanel::showSelection(const GraphicList &selection)
{
    if (!m_curvedTextSlider)
        return;
    // first() needs a selection that is not empty. If that graphic is no text box, the controls
    // keep what they showed.
    ASTextArea *box = textBox(*selection.first());
    if (!box)
        return;
    m_curvedTextSliderValueText->setText(angleText(box->curveStartingAngle()));
    m_curvedTextSlider->setAngle(double(box->curveStartingAngle()), 1.0);
    check(m_insideButton, box->drawsOnInsideOfCurve());
    check(m_outsideButton, !box->drawsOnInsideOfCurve());
    check(m_spiralButton, box->isSpiral());
    check(m_circleButton, !box->isSpiral());
    const QSignalBlocker quiet(m_spiralRateSlider);
    m_spiralRateSlider->setDoubleValue(box->spiralRate());
}

void ASCurvedTextPanel::curvedTextToolsAction(Control control)
{
    if (!m_curvedTextSlider)
        return;
    double angle = 0;
    double distance = 0;
    m_curvedTextSlider->getAngle(&angle, &distance);
    // trunc cuts toward zero, so 359.9 gives 359. A NaN or infinite angle becomes 0, because
    // converting it to an integer is undefined.
    const qint64 degrees = std::isfinite(angle) ? qint64(std::trunc(angle)) : 0;
    const bool inside = m_insideButton->isChecked();
    const bool spiral = m_spiralButton->isChecked();
    const double rate = m_spiralRateSlider->doubleValue();
    if (control == AngleSlider)
        m_curvedTextSliderValueText->setText(angleText(degrees));
    applyChange(QStringLiteral("Curved Text Settings"), [&](ASGraphic &graphic) {
        ASTextArea *box = textBox(graphic);
        if (!box)
            return;
        // Just the property behind the moved control is written: after an angle change, two boxes
        // with rates 0.2 and 0.8 still differ in rate.
        switch (control) {
        case AngleSlider:
            box->setCurveStartingAngle(degrees);
            break;
        case InsideOutside:
            box->setDrawsOnInsideOfCurve(inside);
            break;
        case CircleSpiral:
            box->setIsSpiral(spiral);
            break;
        case SpiralRate:
            box->setSpiralRate(rate);
            break;
        }
    });
}
