/*
 * Edits the shadow of the selected graphics: on or off, colour, offset, blur, strength and angle.
 * showSelection reads each shadow through shadowOf and fills the controls from the first graphic,
 * blanking the number fields whose values differ. In the other direction, each action calls
 * setShadowInfo with a real value for its own property and -1, -1.0 or an invalid colour for the
 * rest, so settings that differ across the selection are not levelled by an unrelated edit. Slider
 * drags are bracketed by the drag step, which must exist before the controls are watched.
 */
#include "ASShadowPanel.h"

#include "ASGraphic.h"
#include "ASPanelDragStep.h"
#include "ASPanelValues.h"
#include "ColorWell.h"
#include "HUDCheckbox.h"
#include "HUDLabel.h"
#include "HUDSlider.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "LocalizedString.h"
#include "SSCircularSlider.h"
#include "StringForms.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

QString hudTools(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("HUD Tools"));
}

struct ShadowValues {
    qint64 type = 0, height = 0, radius = 0, azimuth = 0;
    double alpha = 0;
    QColor colour;
};

ShadowValues shadowOf(const ASGraphic &g)
{
    ShadowValues s;
    s.type = g.shadowInfo(&s.height, &s.radius, &s.azimuth, &s.alpha, &s.colour);
    return s;
}

}  // namespace

ASShadowPanel::ASShadowPanel(QObject *parent) : ASInspectorPanel(6, parent) {}

ASShadowPanel::~ASShadowPanel() = default;

QWidget *ASShadowPanel::makeView()
{
    // The manager is looked up at each press rather than stored, so a drag is grouped on the page
    // being edited at that moment. The panel is the parent and owns the helper.
    m_dragStep = new ASPanelDragStep([this] { return undoManager(); }, this);
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_shadowCheckbox = new HUDCheckbox(hudTools("Shadow"), view);
    m_shadowCheckbox->setGeometry(8, 8, 100, 18);
    connect(m_shadowCheckbox, &QAbstractButton::clicked, this, [this] { checkboxAction(); });
    // Takes the same place as the checkbox; showSelection makes exactly one of the two visible.
    m_shadowColorText = new HUDLabel(hudTools("Shadow Color"), view);
    m_shadowColorText->setGeometry(8, 8, 100, 18);
    m_shadowColorText->hide();
    m_shadowColor = new ColorWell(view);
    m_shadowColor->setGeometry(148, 6, 44, 22);
    connect(m_shadowColor, &ColorWell::activated, this, [this] { colorAction(); });

    const char *labels[] = {"Offset", "Blur", "Strength"};
    const double reach[] = {OffsetSliderReach, BlurSliderReach, 100};
    // The index doubles as the Setting, so the labels, the reaches and the undo names in
    // settingAction must keep the order of its enumerators. Rows start at 36, 62 and 88.
    for (int i = 0; i < 3; ++i) {
        const int y = 36 + i * 26;
        auto *label = new HUDLabel(hudTools(labels[i]), view);
        label->setGeometry(8, y + 2, 50, 16);
        m_sliders[i] = new HUDSlider(view);
        m_sliders[i]->setGeometry(58, y, 60, 22);
        m_sliders[i]->setDoubleRange(0, reach[i]);
        m_fields[i] = new HUDTextField(view);
        m_fields[i]->setGeometry(120, y + 1, 40, 19);
        m_steppers[i] = new HUDStepper(view);
        m_steppers[i]->setGeometry(162, y, 13, 22);
        // The stepper may step below 0 or above 100; the action refuses those values.
        m_steppers[i]->setRange(-1, i == Strength ? 101 : 100000);
        // A copy per row: the handlers run long after the loop, when its counter no longer exists.
        const Setting setting = Setting(i);
        connect(m_sliders[i], &HUDSlider::activated, this, [this, setting] { settingAction(setting, FromSlider); });
        // Sliders send values throughout a drag, so they are watched to make the whole drag one
        // undo step. Fields and steppers are not.
        m_dragStep->watch(m_sliders[i]);
        connect(m_fields[i], &QLineEdit::returnPressed, this, [this, setting] { settingAction(setting, FromField); });
        deferTextEntry(m_fields[i], [this, setting] { settingAction(setting, FromField); });
        connect(m_steppers[i], &HUDStepper::activated, this, [this, setting] { settingAction(setting, FromStepper); });
    }
    auto *angleLabel = new HUDLabel(hudTools("Angle"), view);
    angleLabel->setGeometry(8, 122, 50, 16);
    m_shadowAngleField = new HUDTextField(view);
    m_shadowAngleField->setGeometry(58, 120, 40, 19);
    m_shadowAngleField->setReadOnly(true);
    m_shadowAngleSlider = new SSCircularSlider(view);
    m_shadowAngleSlider->setGeometry(150, 104, 44, 44);
    m_shadowAngleSlider->setAngleUnits(SSCircularSlider::CompassDegrees);
    m_shadowAngleSlider->setAllowsNonEdgePositions(false);
    m_shadowAngleSlider->setHUDAppearance(true);
    connect(m_shadowAngleSlider, &SSCircularSlider::activated, this, [this] { angleAction(); });
    m_dragStep->watch(m_shadowAngleSlider);
    return view;
}

void ASShadowPanel::showSelection(const GraphicList &selection)
{
    if (!m_shadowCheckbox)
        return;
    // The first graphic is the reference for every comparison, so the selection must not be empty.
    // The loop can then start at the second.
    const ShadowValues s0 = shadowOf(*selection.first());
    bool typeMixed = false, heightMixed = false, radiusMixed = false, alphaMixed = false;
    bool anyType2 = s0.type == 2;
    for (qsizetype i = 1; i < selection.size(); ++i) {
        const ShadowValues s = shadowOf(*selection.at(i));
        typeMixed = typeMixed || s.type != s0.type;
        heightMixed = heightMixed || s.height != s0.height;
        radiusMixed = radiusMixed || s.radius != s0.radius;
        alphaMixed = alphaMixed || s.alpha != s0.alpha;
        anyType2 = anyType2 || s.type == 2;
    }
    // A single type 2 shadow in the selection is enough to swap the on/off box for the plain
    // label.
    m_shadowCheckbox->setVisible(!anyType2);
    m_shadowColorText->setVisible(anyType2);
    m_shadowCheckbox->setCheckState(typeMixed ? Qt::PartiallyChecked : s0.type != 0 ? Qt::Checked : Qt::Unchecked);

    const bool typing = textChangeInvokedByTimer();
    // A delayed entry leaves all three number fields alone, so the text being typed survives,
    // while steppers and sliders still follow the model. With mixed values those two take the
    // first graphic's number, as they cannot be blank.
    const auto show = [&](Setting which, qint64 value, bool mixed, int reach, const QString &text) {
        if (!typing)
            m_fields[which]->setText(mixed ? QString() : text);
        m_steppers[which]->setValue(double(value));
        // A value past the slider's reach parks the knob at its end, while the field and the
        // stepper keep the full number.
        m_sliders[which]->setDoubleValue(double(std::min<qint64>(value, reach)));
    };
    show(Offset, s0.height, heightMixed, OffsetSliderReach, QStringLiteral("%1 pt").arg(s0.height));
    show(Blur, s0.radius, radiusMixed, BlurSliderReach, QStringLiteral("%1 pt").arg(s0.radius));
    // The mixed test above compares stored alphas, not this rounded figure: 0.25 and 0.255 both
    // give 75 but still leave the field empty.
    const int strength = ASPanelValues::shadowStrengthForAlpha(s0.alpha);
    show(Strength, strength, alphaMixed, 100, QStringLiteral("%1%").arg(strength));

    const double angle = ASPanelValues::sliderAngleForStoredAngle(double(s0.azimuth));
    m_shadowAngleSlider->setAngle(angle, 1.0);
    m_shadowAngleField->setText(ASPanelValues::angleText(angle));
    // An invalid colour means the shadow reported none, and the well then shows black.
    m_shadowColor->setColor(s0.colour.isValid() ? s0.colour : QColor(Qt::black));
}

void ASShadowPanel::checkboxAction()
{
    // Showing a mixed state makes a Qt checkbox three-state, so a later click on an empty box can
    // land on the partial state. A click has to mean on or off, so partial becomes on.
    if (m_shadowCheckbox->checkState() == Qt::PartiallyChecked)
        m_shadowCheckbox->setCheckState(Qt::Checked);
    const qint64 type = m_shadowCheckbox->checkState() == Qt::Checked ? 1 : 0;
    applyChange(QStringLiteral("Shadow On"), [type](ASGraphic &g) { g.setShadowInfo(type, -1, -1, -1, -1.0, QColor()); },
                !textChangeInvokedByTimer());
}

void ASShadowPanel::settingAction(Setting setting, Sender sender)
{
    double raw = 0;
    switch (sender) {
    case FromSlider:
        raw = m_sliders[setting]->doubleValue();
        break;
    case FromField:
        raw = doubleValue(m_fields[setting]->text());
        break;
    case FromStepper:
        raw = m_steppers[setting]->value();
        break;
    }
    // The checks come before the conversion because casting NaN or a huge double to an integer is
    // undefined. 12.9 becomes 12; -0.5, or 101 for Strength, becomes -1, which the change below
    // takes as refused.
    const bool valid = std::isfinite(raw) && raw >= 0 && (setting != Strength || raw <= 100) && raw < 1e9;
    const qint64 v = valid ? qint64(std::trunc(raw)) : -1;
    static const char *const keys[] = {"Shadow Offset", "Shadow Blur", "Shadow Transparency"};
    applyChange(QString::fromLatin1(keys[setting]), [setting, v](ASGraphic &g) {
        if (v < 0)
            return;
        switch (setting) {
        case Offset:
            g.setShadowInfo(-1, v, -1, -1, -1.0, QColor());
            break;
        case Blur:
            g.setShadowInfo(-1, -1, v, -1, -1.0, QColor());
            break;
        case Strength:
            // Strength is stored inverted, as an alpha: 75 is written as 0.25 and reads back as
            // 75.
            g.setShadowInfo(-1, -1, -1, -1, ASPanelValues::shadowAlphaForStrength(int(v)), QColor());
            break;
        }
    }, !textChangeInvokedByTimer());
}

void ASShadowPanel::angleAction()
{
    double angle = 0, distance = 0;
    m_shadowAngleSlider->getAngle(&angle, &distance);
    // A dial angle of 30 is stored as 420, a turn above 60, and the model folds it back.
    const qint64 azimuth = ASPanelValues::storedAngleForSliderAngle(angle);
    applyChange(QStringLiteral("Shadow Angle"), [azimuth](ASGraphic &g) { g.setShadowInfo(-1, -1, -1, azimuth, -1.0, QColor()); },
                false);
    // Written from the dial's own angle, so the text matches the knob during the drag.
    m_shadowAngleField->setText(ASPanelValues::angleText(angle));
}

void ASShadowPanel::colorAction()
{
    const QColor colour = m_shadowColor->color();
    applyChange(QStringLiteral("Shadow Color"), [colour](ASGraphic &g) { g.setShadowInfo(-1, -1, -1, -1, -1.0, colour); });
}
