/*
 * Shows the first selected graphic's fill in the controls and writes a control's new value to the
 * selected graphics. The action methods read their control, turn its position into the model's
 * value and pass a small setter to applyGradientChange, which closes a running text edit and hands
 * on to applyChange. The conversions in showSelection and in the actions are inverses and have to
 * be changed together. The three sliders are also watched by a shared ASPanelDragStep, which
 * makeView creates before them.
 */
#include "ASGradientPanel.h"

#include "ASCompImageButton.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASPanelDragStep.h"
#include "ASPanelValues.h"
#include "ColorWell.h"
#include "HUDLabel.h"
#include "HUDRadioButton.h"
#include "HUDSlider.h"
#include "LocalizedString.h"
#include "SSCircularSlider.h"

#include <QButtonGroup>
#include <QWidget>

namespace {

const QString kButtonImages = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");

QString hudTools(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("HUD Tools"));
}

}  // namespace

ASGradientPanel::ASGradientPanel(QObject *parent) : ASInspectorPanel(13, parent) {}

ASGradientPanel::~ASGradientPanel() = default;

QWidget *ASGradientPanel::makeView()
{
    // Made first because the sliders below register with it. It gets a function rather than a
    // pointer, so the undo manager is looked up when needed and not fixed when the view is built.
    m_dragStep = new ASPanelDragStep([this] { return undoManager(); }, this);
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    // The group is exclusive, so checking one cell unchecks the others; showSelection relies on
    // this when it checks a single cell.
    auto *cells = new QButtonGroup(view);
    const char *titles[] = {"No Gradient", "Linear", "Radial"};
    for (int cell = 0; cell < 3; ++cell) {
        m_typeCells[size_t(cell)] = new HUDRadioButton(hudTools(titles[cell]), view);
        m_typeCells[size_t(cell)]->setGeometry(8 + cell * 62, 6, 60, 18);
        cells->addButton(m_typeCells[size_t(cell)], cell);
        // Bound to clicked, which setChecked does not emit, so a refresh that checks a cell does
        // not write a fill type back.
        connect(m_typeCells[size_t(cell)], &QAbstractButton::clicked, this, [this] { typeAction(); });
    }
    m_leftGradientColor = new ColorWell(view);
    m_leftGradientColor->setGeometry(8, 30, 44, 22);
    connect(m_leftGradientColor, &ColorWell::activated, this, [this] { leftColorAction(); });
    m_gradientColorSwapButton = new ASCompImageButton(view);
    m_gradientColorSwapButton->setComponentImageString(kButtonImages);
    m_gradientColorSwapButton->setText(QStringLiteral("\u21c4"));
    m_gradientColorSwapButton->setTitleColor(Qt::white);
    m_gradientColorSwapButton->setGeometry(56, 31, 26, 20);
    connect(m_gradientColorSwapButton, &QAbstractButton::clicked, this, [this] { swapAction(); });
    m_rightGradientColor = new ColorWell(view);
    m_rightGradientColor->setGeometry(86, 30, 44, 22);
    connect(m_rightGradientColor, &ColorWell::activated, this, [this] { rightColorAction(); });

    auto *centerLabel = new HUDLabel(hudTools("Center"), view);
    centerLabel->setGeometry(8, 62, 44, 16);
    m_gradientCenterSlider = new HUDSlider(view);
    m_gradientCenterSlider->setGeometry(52, 60, 86, 22);
    // The range matches the stored fraction, which lets the centre be mirrored as 1 minus the
    // value in both directions.
    m_gradientCenterSlider->setDoubleRange(0, 1);
    connect(m_gradientCenterSlider, &HUDSlider::activated, this, [this] { centerAction(); });
    m_dragStep->watch(m_gradientCenterSlider);
    auto *sizeLabel = new HUDLabel(hudTools("Size"), view);
    sizeLabel->setGeometry(8, 86, 44, 16);
    m_gradientSizeSlider = new HUDSlider(view);
    m_gradientSizeSlider->setGeometry(52, 84, 86, 22);
    m_gradientSizeSlider->setDoubleRange(0, 1);
    connect(m_gradientSizeSlider, &HUDSlider::activated, this, [this] { sizeAction(); });
    m_dragStep->watch(m_gradientSizeSlider);
    m_gradientAngleSlider = new SSCircularSlider(view);
    m_gradientAngleSlider->setGeometry(144, 34, 50, 50);
    m_gradientAngleSlider->setAngleUnits(SSCircularSlider::CompassDegrees);
    m_gradientAngleSlider->setAllowsNonEdgePositions(false);
    m_gradientAngleSlider->setHUDAppearance(true);
    connect(m_gradientAngleSlider, &SSCircularSlider::activated, this, [this] { angleAction(); });
    m_dragStep->watch(m_gradientAngleSlider);
    return view;
}

// Answers 0, the cell for no gradient, when nothing is checked or the cells have not been made
// yet.
int ASGradientPanel::selectedTypeCell() const
{
    for (int cell = 0; cell < 3; ++cell)
        if (m_typeCells[size_t(cell)] && m_typeCells[size_t(cell)]->isChecked())
            return cell;
    return 0;
}

// Needs a selection of at least one graphic, since the first is read without a test. The others
// are compared with it, and a single difference marks that value as mixed.
void ASGradientPanel::showSelection(const GraphicList &selection)
{
    if (!m_leftGradientColor)
        return;
    const ASGraphic &g0 = *selection.first();
    bool typeMixed = false, centerMixed = false, sizeMixed = false, angleMixed = false;
    for (qsizetype i = 1; i < selection.size(); ++i) {
        const ASGraphic &g = *selection.at(i);
        typeMixed = typeMixed || g.fillType() != g0.fillType();
        centerMixed = centerMixed || g.gradientCenter() != g0.gradientCenter();
        sizeMixed = sizeMixed || g.gradientCenterSize() != g0.gradientCenterSize();
        angleMixed = angleMixed || g.gradientAngle() != g0.gradientAngle();
    }
    const qint64 type = g0.fillType();
    // Types 0 and 1 go to cell 0, type 2 to cell 1 and any higher type to cell 2. typeAction holds
    // the reverse table.
    const int cell = typeMixed || type <= 1 ? 0 : type == 2 ? 1 : 2;
    m_typeCells[size_t(cell)]->setChecked(true);
    // The wells take the first graphic's colours even where the others differ, and an invalid
    // colour leaves a well as it was.
    if (g0.fillColor().isValid())
        m_leftGradientColor->setColor(g0.fillColor());
    if (g0.fillColor1().isValid())
        m_rightGradientColor->setColor(g0.fillColor1());
    // A stored centre of 0.3 puts the slider at 0.7. The mixed value 0 is a slider position, not a
    // stored centre.
    m_gradientCenterSlider->setDoubleValue(centerMixed ? 0.0 : 1.0 - g0.gradientCenter());
    m_gradientSizeSlider->setDoubleValue(sizeMixed ? 0.0 : g0.gradientCenterSize());
    m_gradientAngleSlider->setAngle(angleMixed ? 0.0 : g0.gradientAngle(), 1.0);
}

// The editing test is made for each graphic just before its change, so an editor open on another
// graphic stays open. Without a canvas the change is still applied. The refresh argument goes
// straight to applyChange.
bool ASGradientPanel::applyGradientChange(const QString &actionKey, const std::function<void(ASGraphic &)> &change, bool refresh)
{
    ASGraphicView *canvas = selectedGraphicView();
    return applyChange(actionKey, [canvas, &change](ASGraphic &g) {
        if ((g.isTextBox() || g.isShapeWithText()) && canvas && canvas->editingGraphic() == &g)
            canvas->endEditing();
        change(g);
    }, refresh);
}

// Cells 0, 1 and 2 write fill types 0, 2 and 3; type 1 is never written here. No refresh is asked
// for, as the clicked cell already shows the choice.
void ASGradientPanel::typeAction()
{
    const int cell = selectedTypeCell();
    const qint64 type = cell == 0 ? 0 : cell == 1 ? 2 : 3;
    applyGradientChange(QStringLiteral("Gradient Type"), [type](ASGraphic &g) { g.setFillType(type); }, false);
}

void ASGradientPanel::leftColorAction()
{
    const QColor colour = m_leftGradientColor->color();
    applyGradientChange(QStringLiteral("Gradient Color"), [colour](ASGraphic &g) { g.setFillColor(colour); }, false);
}

void ASGradientPanel::rightColorAction()
{
    const QColor colour = m_rightGradientColor->color();
    applyGradientChange(QStringLiteral("Gradient Color"), [colour](ASGraphic &g) { g.setFillColor1(colour); }, false);
}

// Mirrors the slider back: a position of 0.7 stores a centre of 0.3.
void ASGradientPanel::centerAction()
{
    const double center = 1.0 - m_gradientCenterSlider->doubleValue();
    applyGradientChange(QStringLiteral("Gradient Center"), [center](ASGraphic &g) { g.setGradientCenter(center); }, false);
}

void ASGradientPanel::sizeAction()
{
    const double size = m_gradientSizeSlider->doubleValue();
    applyGradientChange(QStringLiteral("Gradient Size"), [size](ASGraphic &g) { g.setGradientCenterSize(size); }, false);
}

void ASGradientPanel::angleAction()
{
    double angle = 0, distance = 0;
    m_gradientAngleSlider->getAngle(&angle, &distance);
    const double snapped = ASPanelValues::snappedGradientAngle(angle);
    // The change below asks for no refresh, so the knob is moved to the snapped angle here, at the
    // distance it had. Otherwise it would stay at 47 while the graphics got 45.
    m_gradientAngleSlider->setAngle(snapped, distance);
    applyGradientChange(QStringLiteral("Gradient Angle"), [snapped](ASGraphic &g) { g.setGradientAngle(snapped); }, false);
}

// Each graphic swaps its own two colours, so graphics with different gradients keep their own
// pairs. This action asks for a refresh, because nothing else puts the swapped colours into the
// wells.
void ASGradientPanel::swapAction()
{
    applyGradientChange(QStringLiteral("Gradient Color"), [](ASGraphic &g) {
        // Both colours are read before either is set; setting one first would lose the other.
        const QColor first = g.fillColor();
        const QColor second = g.fillColor1();
        g.setFillColor(second);
        g.setFillColor1(first);
    }, true);
}
