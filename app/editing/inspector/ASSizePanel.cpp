/*
 * Shows and edits the position, size, proportion lock and perspective effect of the selected
 * graphics. showSelection fills the controls and keeps a copy of each field's text, and
 * fieldAction compares against that copy to tell a real edit from an untouched field. Typed
 * values, converted to points, and stepper values, already in points, meet in applyValue, which
 * rewrites the graphics' bounds inside applyChange. The controls exist only once makeView has run,
 * so the handlers test their pointers first. One flag for perspective mode is shared by both
 * buttons and endTemporaryModes, and the button images have to follow it.
 */
#include "ASSizePanel.h"

#include "ASCompImageButton.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASSettings.h"
#include "HUDCheckbox.h"
#include "HUDLabel.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "StringForms.h"

#include <QLocale>
#include <QWidget>

#include <cmath>

namespace {

const QString kPerspectiveOff = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");
const QString kPerspectiveOn = QStringLiteral("HUDSmCapLeft1|HUDSmMiddle1|HUDSmDividerRight1|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");
const QString kResetImages = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");
constexpr double UnsetLocation = 4294967295.0;
constexpr qint64 DefaultModifier = 65535;

}  // namespace

ASSizePanel::ASSizePanel(QObject *parent) : ASInspectorPanel(2, parent) {}

ASSizePanel::~ASSizePanel() = default;

// The factor multiplies a length in points, so 144 points become 2 in. A value other than 0 or 1
// falls back to points.
ASSizePanel::Unit ASSizePanel::unitFor(qint64 unitsType)
{
    switch (unitsType) {
    case 0:
        return {QStringLiteral("in"), 1.0 / 72.0, true};
    case 1:
        return {QStringLiteral("cm"), 1.0 / HUDWindowController::PointsPerCentimetre, true};
    default:
        return {QStringLiteral("pt"), 1.0, false};
    }
}

QString ASSizePanel::fieldText(double points, const Unit &unit)
{
    // With inches, 108 points give "1.50", which is trimmed to "1.5 in", and 72 points give
    // "1.00", which is trimmed to "1 in".
    const double value = points * unit.perPoint;
    // The two number carriers: up to two decimals, trailing zeros dropped, or a whole number.
    const QLocale c = QLocale::c();
    QString number = unit.decimal ? c.toString(value, 'f', 2) : c.toString(std::round(value), 'f', 0);
    // Zeros are cut only behind a decimal point; without this test a whole number such as 100
    // would shrink to 1.
    if (unit.decimal && number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    // A small negative value can round to a negative zero, which would otherwise show a minus sign
    // in front of nothing.
    if (number == QLatin1String("-0"))
        number = QStringLiteral("0");
    return QStringLiteral("%1 %2").arg(number, unit.abbreviation);
}

QWidget *ASSizePanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    const char *labels[] = {"X", "Y", "W", "H"};
    // The loop index doubles as the Field value, so labels, fields and steppers must keep the
    // order of that enum. Column i % 2 and row i / 2 put X and Y on the first row and W and H on
    // the second: W, at index 2, lands at x 8, y 36.
    for (int i = 0; i < 4; ++i) {
        const int column = i % 2;
        const int row = i / 2;
        const int x = 8 + column * 96;
        const int y = 8 + row * 28;
        auto *label = new HUDLabel(QString::fromLatin1(labels[i]), view);
        label->setGeometry(x, y + 2, 14, 16);
        m_fields[i] = new HUDTextField(view);
        m_fields[i]->setGeometry(x + 16, y, 60, 19);
        m_steppers[i] = new HUDStepper(view);
        m_steppers[i]->setGeometry(x + 78, y, 13, 22);
        m_steppers[i]->setIncrement(1.0);
        // Positions may be negative, while sizes stop at 1 so that a stepper cannot reach the zero
        // or negative size that applyValue refuses.
        if (i < 2)
            m_steppers[i]->setRange(-100000.0, 100000.0);
        else
            m_steppers[i]->setRange(1.0, 100000.0);
        // A fresh constant in each pass, captured by value, ties each handler to its own field;
        // capturing i by reference would leave them all with a dead variable.
        const Field which = Field(i);
        connect(m_fields[i], &QLineEdit::returnPressed, this, [this, which] { fieldAction(which); });
        deferTextEntry(m_fields[i], [this, which] { fieldAction(which); });
        connect(m_steppers[i], &HUDStepper::activated, this, [this, which] { stepperAction(which); });
    }
    m_constrainProportionsCheckbox = new HUDCheckbox(QStringLiteral("Constrain Proportions"), view);
    m_constrainProportionsCheckbox->setGeometry(8, 64, 184, 18);
    connect(m_constrainProportionsCheckbox, &QAbstractButton::clicked, this, [this] { constrainProportionsAction(); });

    m_adjustPerspectiveButton = new ASCompImageButton(view);
    m_adjustPerspectiveButton->setComponentImageString(kPerspectiveOff);
    m_adjustPerspectiveButton->setText(QStringLiteral("Adjust Perspective"));
    m_adjustPerspectiveButton->setTitleColor(Qt::white);
    m_adjustPerspectiveButton->setGeometry(8, 96, 120, 20);
    connect(m_adjustPerspectiveButton, &QAbstractButton::clicked, this, [this] { adjustPerspectiveAction(); });
    m_resetPerspectiveButton = new ASCompImageButton(view);
    m_resetPerspectiveButton->setComponentImageString(kResetImages);
    m_resetPerspectiveButton->setText(QStringLiteral("Reset"));
    m_resetPerspectiveButton->setTitleColor(Qt::white);
    m_resetPerspectiveButton->setGeometry(130, 96, 62, 20);
    connect(m_resetPerspectiveButton, &QAbstractButton::clicked, this, [this] { resetPerspectiveAction(); });
    // Hidden until showSelection finds that the selection consists of images.
    m_adjustPerspectiveButton->hide();
    m_resetPerspectiveButton->hide();
    return view;
}

void ASSizePanel::showNothing()
{
    for (HUDTextField *field : m_fields)
        if (field)
            field->clear();
}

// The first graphic supplies the values, and the others are only compared with it. The selection
// must not be empty, since its first element is read without a test.
void ASSizePanel::showSelection(const GraphicList &selection)
{
    // A deferred entry leaves the field being typed in as it is.
    if (textChangeInvokedByTimer() || !m_fields[0])
        return;
    ASGraphicView *canvas = selectedGraphicView();
    const ASGraphic &g0 = *selection.first();
    QRectF position = g0.rotatedBounds();
    QSizeF size = g0.bounds().size();
    bool keep = g0.constrainProportions();
    bool allImages = dynamic_cast<const ASImage *>(&g0) != nullptr;
    std::array<bool, 4> differs{};
    bool keepDiffers = false;
    bool lockedRotatedGroup = false;
    bool wholeGroup = false;
    if (g0.groupedChildrenCount() != 0) {
        if (g0.rotation() != 0.0) {
            keep = true;
            lockedRotatedGroup = true;
        }
        // The first graphic's child count plus itself equals the selection's size when exactly its
        // group is selected, for example 3 children and 4 selected graphics. The group's own
        // bounds then replace the first graphic's, and the comparison below is skipped, so no
        // field is left blank.
        if (selection.size() - 1 == g0.groupedChildrenCount()) {
            position = g0.groupRotatedDrawingBounds();
            size = g0.groupBounds().size();
            wholeGroup = true;
        }
    }
    if (!wholeGroup) {
        for (qsizetype i = 1; i < selection.size(); ++i) {
            const ASGraphic &g = *selection.at(i);
            // Positions are compared by the rotated box but sizes by the unrotated bounds,
            // matching what the fields show for each.
            const QRectF turned = g.rotatedBounds();
            differs[XField] = differs[XField] || turned.x() != position.x();
            differs[YField] = differs[YField] || turned.y() != position.y();
            differs[WidthField] = differs[WidthField] || g.bounds().width() != size.width();
            differs[HeightField] = differs[HeightField] || g.bounds().height() != size.height();
            if (g.isGrouped() && g.rotation() != 0.0)
                keep = true;
            keepDiffers = keepDiffers || g.constrainProportions() != keep;
            allImages = allImages && dynamic_cast<const ASImage *>(&g) != nullptr;
        }
    }
    const Unit unit = unitFor(ASSettings::UnitsType.value());
    const QPointF origin = canvas ? canvas->visiblePageRect().topLeft() : QPointF();
    // Fields count from the page's corner; applyValue adds the same origin back before it touches
    // the bounds.
    position.translate(-origin);
    const double values[4] = {position.x(), position.y(), size.width(), size.height()};
    // A field with differing values is blank, but its stepper still starts from the first
    // graphic's value. The comparison text is read back from the field after filling it, so an
    // untouched blank field also counts as unchanged.
    for (int i = 0; i < 4; ++i) {
        m_fields[i]->setText(differs[i] ? QString() : fieldText(values[i], unit));
        m_steppers[i]->setValue(values[i]);
        m_origFieldStr[i] = m_fields[i]->text();
    }
    // Disagreement takes precedence over the value found, so a mixed selection shows the partial
    // state.
    m_constrainProportionsCheckbox->setCheckState(keepDiffers ? Qt::PartiallyChecked : keep ? Qt::Checked : Qt::Unchecked);
    m_constrainProportionsCheckbox->setEnabled(!(lockedRotatedGroup && keep));

    // Room for the perspective buttons while only images are selected.
    QWidget *panelView = view();
    const int height = panelView->height();
    // Only two heights are stable. For images 116 grows to 160, because 136 is below 160, and 160
    // then stays; for other graphics 160 shrinks to 116, because 180 is above 160, and 116 then
    // stays. The host therefore hears of a height only when it really changes.
    const int wanted = allImages ? (height + 20 < 160 ? ImagePanelHeight : height) : (height + 20 > 160 ? PanelHeight : height);
    if (wanted != height) {
        panelView->resize(PanelWidth, wanted);
        if (host())
            host()->panelHeightChanged(this);
    }
    m_adjustPerspectiveButton->setVisible(allImages);
    m_resetPerspectiveButton->setVisible(allImages);
    if (allImages) {
        // The buttons hang 26 above the bottom edge, which is y 134 at a height of 160.
        m_adjustPerspectiveButton->move(8, wanted - 26);
        m_resetPerspectiveButton->move(130, wanted - 26);
    }
}

void ASSizePanel::fieldAction(Field which)
{
    HUDTextField *field = m_fields[which];
    if (!field)
        return;
    const QString text = field->text();
    // The comparison is on text, not on numbers. The field shows a rounded value, so applying an
    // untouched text would shift a graphic by the rounding: 100 points show as 1.39 in, which
    // reads back as 100.08.
    if (text != m_origFieldStr[which]) {
        const double value = doubleValue(text);
        // The check comes before the conversion to points. Zero and negative numbers are fine for
        // a position but not for a size.
        const bool valid = std::isfinite(value) && (which == XField || which == YField || value > 0);
        if (valid) {
            applyValue(which, HUDWindowController::convertValueToPixels(value));
            return;  // the change shows itself again
        }
    }
    // Nothing changed: the last values come back (not while typing goes on).
    update();
}

void ASSizePanel::stepperAction(Field which)
{
    HUDStepper *stepper = m_steppers[which];
    // The stepper holds points whatever the display unit, so its value skips the conversion that
    // typed text goes through.
    if (stepper)
        applyValue(which, stepper->value());
}

void ASSizePanel::applyValue(Field which, double p)
{
    // Repeated here because stepper values arrive without passing fieldAction's check. The update
    // puts the last accepted value back into the controls.
    if (!std::isfinite(p) || ((which == WidthField || which == HeightField) && p <= 0)) {
        update();
        return;
    }
    ASGraphicView *canvas = selectedGraphicView();
    const QPointF origin = canvas ? canvas->visiblePageRect().topLeft() : QPointF();
    // The partial state counts as keeping proportions. This is used for grouped graphics only; an
    // ungrouped one follows its own flag.
    const bool boxKeeps = m_constrainProportionsCheckbox && m_constrainProportionsCheckbox->checkState() != Qt::Unchecked;
    const bool changed = applyChange(QString(), [&](ASGraphic &g) {
        const bool grouped = g.isGrouped();
        // For a grouped graphic the rectangle being edited is the group's, and the member is
        // fitted to the result further down.
        QRectF r = grouped ? g.groupBounds() : g.bounds();
        const bool keep = grouped ? boxKeeps : g.constrainProportions();
        switch (which) {
        case XField:
            r.moveLeft(p + origin.x());
            break;
        case YField:
            r.moveTop(p + origin.y());
            break;
        case WidthField:
            // The other side is worked out before this one is overwritten, because the ratio needs
            // the old width. A 200 by 100 box set to width 50 gets height 100 * 50 / 200 = 25. A
            // zero width has no ratio, so the height is then left alone.
            if (keep && r.width() != 0)
                r.setHeight(r.height() * p / r.width());
            r.setWidth(p);
            break;
        case HeightField:
            if (keep && r.height() != 0)
                r.setWidth(r.width() * p / r.height());
            r.setHeight(p);
            break;
        }
        if (!grouped) {
            g.setBounds(r);
            return;
        }
        const QRectF group = g.groupBounds();
        QRectF member = g.bounds();
        // One call changes either the position or the size, so a moved corner means a pure shift
        // and an unmoved one means scaling.
        if (r.topLeft() != group.topLeft()) {
            member.translate(r.topLeft() - group.topLeft());
        } else if (group.width() != 0 && group.height() != 0) {
            // Members scale about the group's top left corner. If the group goes from 200 to 100
            // wide, sx is 0.5, and a member 40 from the left edge and 60 wide ends up 20 from it
            // and 30 wide. The branch above keeps an empty group from causing a division by zero.
            const double sx = r.width() / group.width();
            const double sy = r.height() / group.height();
            member = QRectF(r.x() + (member.x() - group.x()) * sx, r.y() + (member.y() - group.y()) * sy,
                            member.width() * sx, member.height() * sy);
        }
        g.setBounds(member);
        g.setGroupBounds(r);
    });
    // Without a change nothing else is sure to refill the controls, so the old values are put back
    // here.
    if (!changed)
        update();
}

void ASSizePanel::constrainProportionsAction()
{
    HUDCheckbox *box = m_constrainProportionsCheckbox;
    if (!box)
        return;
    // A click may leave the box in the partial state, which is no value a graphic can take, so it
    // is settled as on. Setting the state from code does not emit clicked, so this handler does
    // not run again.
    if (box->checkState() == Qt::PartiallyChecked)
        box->setCheckState(Qt::Checked);
    const bool on = box->checkState() == Qt::Checked;
    applyChange(QStringLiteral("Constrain Proportions"), [on](ASGraphic &g) { g.setConstrainProportions(on); });
}

void ASSizePanel::setPerspectiveImages(bool adjusting)
{
    if (m_adjustPerspectiveButton)
        m_adjustPerspectiveButton->setComponentImageString(adjusting ? kPerspectiveOn : kPerspectiveOff);
}

void ASSizePanel::adjustPerspectiveAction()
{
    m_adjustingPerspective = !m_adjustingPerspective;
    setPerspectiveImages(m_adjustingPerspective);
    const bool adjusting = m_adjustingPerspective;
    applyChange(QString(), [adjusting](ASGraphic &g) {
        if (adjusting) {
            // An existing effect is reused with its settings, so switching the mode off and on
            // does not stack a second one.
            if (g.indexOfEffect(PerspectiveEffect) < 0) {
                const QPointF unset(UnsetLocation, 0);
                g.addEffect(PerspectiveEffect, DefaultModifier, DefaultModifier, DefaultModifier, DefaultModifier,
                            DefaultModifier, DefaultModifier, unset, unset, unset, unset, QColor(), false);
            }
            // The index is looked up after the possible insertion, so it also holds for an effect
            // that was just added.
            g.setEffectLocationKnobType(2, g.indexOfEffect(PerspectiveEffect));
        } else {
            g.setEffectLocationKnobType(0, 0);
        }
        g.refreshGraphic(false);
        g.didChange();
    });
}

void ASSizePanel::resetPerspectiveAction()
{
    m_adjustingPerspective = false;
    applyChange(QString(), [](ASGraphic &g) {
        // The knobs are put away while the effect is still there, and only then is it removed. A
        // graphic without the effect answers a negative index and skips the removal.
        g.setEffectLocationKnobType(0, 0);
        const qint64 index = g.indexOfEffect(PerspectiveEffect);
        if (index >= 0)
            g.removeEffectAtIndex(index, false);
    });
    setPerspectiveImages(false);
}

void ASSizePanel::endTemporaryModes()
{
    // With the mode off the graphics are left alone, so a call at that point triggers no refresh
    // or change notice.
    if (!m_adjustingPerspective)
        return;
    m_adjustingPerspective = false;
    setPerspectiveImages(false);
    // The effect stays; only its knobs go.
    for (const GraphicPtr &g : selectedGraphics()) {
        g->setEffectLocationKnobType(0, 0);
        g->refreshGraphic(false);
        g->didChange();
    }
}
