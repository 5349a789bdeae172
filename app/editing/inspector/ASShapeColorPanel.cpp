/*
 * Builds the controls of an inspector panel, fills them from the selected graphics, and writes the
 * user's changes back to those graphics. makeView creates the widgets once and connects each
 * editable one to an action method; showSelection goes the other way and copies the graphics'
 * state into the widgets. An action reads its control first and then hands applyChange a name and
 * a function that edits one graphic, so the graphics are touched only inside that function. Text
 * graphics take another path than the rest: their fill is a background colour, and soft-fill edits
 * pass them by. While textChangeInvokedByTimer() holds, the text fields are not rewritten, so that
 * half-typed text survives a reload.
 */
#include "ASShapeColorPanel.h"

#include "ASEffectDictionary.h"
#include "ASGraphic.h"
#include "ASImage.h"
#include "ASPanelDragStep.h"
#include "ASPanelValues.h"
#include "ASTextArea.h"
#include "ColorWell.h"
#include "HUDLabel.h"
#include "HUDPopUpButton.h"
#include "HUDRadioButton.h"
#include "HUDSlider.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "SSCircularSlider.h"
#include "StringForms.h"
#include "ASStrokeStyleImages.h"

#include <QWidget>

#include <cmath>

namespace {

// Decides whether fill edits go to the text background (true) or to the graphic's own fill
// (false).
bool isText(const ASGraphic &g)
{
    return g.isTextBox() || g.isShapeWithText();
}

// Serves as test and cast in one: callers branch on null. The kind is tested before the cast, so
// an ASTextArea that is neither a text box nor a shape with text also gives null.
ASTextArea *asText(ASGraphic &g)
{
    return isText(g) ? dynamic_cast<ASTextArea *>(&g) : nullptr;
}

bool isImage(const ASGraphic &g)
{
    return dynamic_cast<const ASImage *>(&g) != nullptr;
}

// Graphics whose fill the panel edits as a fill rather than as a text background.
bool hasOtherFill(const ASGraphic &g)
{
    return !isText(g) && g.canDrawFill();
}

// The unit is part of the text, so strokeWidthFieldAction later has to read its number from a
// string that ends in " pt".
QString widthText(double width)
{
    return HUDWindowController::stripTrailingZerosFromString(format6f(width)) + QStringLiteral(" pt");
}

QString hudTools(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("HUD Tools"));
}

// The zero defaults matter: showSelection displays a default SoftFill when the first graphic has
// no fill of this sort, and type 0 then checks the "Inside" button.
struct SoftFill {
    qint64 type = 0, size = 0, softness = 0, opacity = 0, offset = 0, angle = 0;
};

// colorMaskType fills its out parameters in the order type, size, softness, opacity, offset,
// angle. SoftSetting starts with the offset instead, so the two orders must not be mixed up.
SoftFill softFillOf(const ASGraphic &g)
{
    SoftFill s;
    g.colorMaskType(&s.type, &s.size, &s.softness, &s.opacity, &s.offset, &s.angle);
    return s;
}

}  // namespace

ASShapeColorPanel::ASShapeColorPanel(QObject *parent) : ASInspectorPanel(11, parent) {}

ASShapeColorPanel::~ASShapeColorPanel() = default;

int ASShapeColorPanel::fillStyleIndex(const ASGraphic &g)
{
    // Text is settled first, so it yields 0 or 1 and never reaches the tests for a missing or soft
    // fill.
    if (isText(g)) {
        const auto *text = dynamic_cast<const ASTextArea *>(&g);
        return text && text->drawsBackgroundColor() ? 1 : 0;
    }
    if (!g.canDrawFill())
        return -1;
    // The mask is tested before the fill type and wins over it: a graphic with mask type 2 gives 2
    // whatever its fillType() is. Below, a fill type other than 1 counts as no fill.
    if (g.colorMaskType() > 0)
        return 2;
    return g.fillType() == 1 ? 1 : 0;
}

QWidget *ASShapeColorPanel::makeView()
{
    // Must exist before the first watch() call further down. The undo manager is fetched through
    // the function when it is needed, not stored here.
    m_dragStep = new ASPanelDragStep([this] { return undoManager(); }, this);
    auto *view = new QWidget;
    view->resize(PanelWidth, SolidHeight);

    m_fillControlsView = new QWidget(view);
    m_fillControlsView->setGeometry(0, 0, PanelWidth, 34);
    m_fillColor = new ColorWell(m_fillControlsView);
    m_fillColor->setGeometry(8, 8, 44, 22);
    connect(m_fillColor, &ColorWell::activated, this, [this] { fillColorAction(); });
    m_fillStylePopup = new HUDPopUpButton(false, m_fillControlsView);
    m_fillStylePopup->setGeometry(60, 8, 132, 22);
    // The item order is the numbering of fillStyleIndex (0, 1, 2), which showSelection uses
    // directly as the popup index.
    m_fillStylePopup->addItem(hudTools("No Fill"));
    m_fillStylePopup->addItem(hudTools("Solid Color"));
    m_fillStylePopup->addItem(hudTools("Soft Color"));
    connect(m_fillStylePopup, &QComboBox::activated, this, [this] { fillStyleAction(); });

    // Occupies the same rectangle as the fill row; setLayoutType shows one of the two at a time.
    m_imageTintControlsView = new QWidget(view);
    m_imageTintControlsView->setGeometry(0, 0, PanelWidth, 34);
    m_imageTintColor = new ColorWell(m_imageTintControlsView);
    m_imageTintColor->setGeometry(8, 8, 44, 22);
    connect(m_imageTintColor, &ColorWell::activated, this, [this] { imageTintColorAction(); });
    m_imageTintSlider = new HUDSlider(m_imageTintControlsView);
    m_imageTintSlider->setGeometry(58, 8, 96, 22);
    m_imageTintSlider->setDoubleRange(0, 100);
    connect(m_imageTintSlider, &HUDSlider::activated, this, [this] { imageTintSliderAction(); });
    m_dragStep->watch(m_imageTintSlider);
    m_imageTintField = new HUDTextField(m_imageTintControlsView);
    m_imageTintField->setGeometry(158, 9, 34, 19);
    m_imageTintField->setReadOnly(true);
    m_imageTintControlsView->hide();

    // Sits directly below the 34 high fill row and takes the 200 − 69 = 131 by which the soft
    // layout is taller than the solid one.
    m_softFillControlsView = new QWidget(view);
    m_softFillControlsView->setGeometry(0, 34, PanelWidth, SoftHeight - SolidHeight);
    const char *cellTitles[] = {"Inside", "Outside"};
    // Column 0 stands for mask type 1 and column 1 for mask type 2. Both buttons run the same
    // action, which looks at button 0 to tell them apart.
    for (int column = 0; column < 2; ++column) {
        m_softFillType[size_t(column)] = new HUDRadioButton(hudTools(cellTitles[column]), m_softFillControlsView);
        m_softFillType[size_t(column)]->setGeometry(8 + column * 70, 2, 68, 18);
        connect(m_softFillType[size_t(column)], &QAbstractButton::clicked, this, [this] { softFillTypeAction(); });
    }
    m_softFillAngleSlider = new SSCircularSlider(m_softFillControlsView);
    m_softFillAngleSlider->setGeometry(148, 0, 44, 44);
    m_softFillAngleSlider->setAngleUnits(SSCircularSlider::CompassDegrees);
    m_softFillAngleSlider->setAllowsNonEdgePositions(false);
    m_softFillAngleSlider->setHUDAppearance(true);
    connect(m_softFillAngleSlider, &SSCircularSlider::activated, this, [this] { softFillAngleAction(); });
    m_dragStep->watch(m_softFillAngleSlider);
    m_softFillAngleField = new HUDTextField(m_softFillControlsView);
    m_softFillAngleField->setGeometry(150, 46, 40, 19);
    m_softFillAngleField->setReadOnly(true);
    // The order must follow SoftSetting, because the loop index is cast to it below.
    const char *labels[] = {"Offset", "Size", "Softness", "Opacity"};
    for (int i = 0; i < 4; ++i) {
        // Rows start at 24, 50, 76 and 102; the last one ends at 124, inside the 131 high view.
        const int y = 24 + i * 26;
        auto *label = new HUDLabel(hudTools(labels[i]), m_softFillControlsView);
        label->setGeometry(8, y + 2, 50, 16);
        m_softSliders[i] = new HUDSlider(m_softFillControlsView);
        m_softSliders[i]->setGeometry(58, y, i == 0 ? 48 : 48, 22);
        m_softSliders[i]->setDoubleRange(0, 100);
        m_softFields[i] = new HUDTextField(m_softFillControlsView);
        m_softFields[i]->setGeometry(108, y + 1, 28, 19);
        m_softSteppers[i] = new HUDStepper(m_softFillControlsView);
        m_softSteppers[i]->setGeometry(137, y, 13, 22);
        m_softSteppers[i]->setRange(0, 100);
        // A copy made for each row, captured by value: the connections outlive the loop, so they
        // must not refer to its counter.
        const SoftSetting setting = SoftSetting(i);
        connect(m_softSliders[i], &HUDSlider::activated, this, [this, setting] { softFillSettingAction(setting, FromSlider); });
        m_dragStep->watch(m_softSliders[i]);
        connect(m_softFields[i], &QLineEdit::returnPressed, this, [this, setting] { softFillSettingAction(setting, FromField); });
        // The same action also runs for entry that is still in progress, so it has to cope with
        // unfinished text; textChangeInvokedByTimer() tells it so.
        deferTextEntry(m_softFields[i], [this, setting] { softFillSettingAction(setting, FromField); });
        connect(m_softSteppers[i], &HUDStepper::activated, this, [this, setting] { softFillSettingAction(setting, FromStepper); });
    }
    // The angle's column is narrow; the settings' rows end before it.
    m_softFillControlsView->hide();

    m_strokeControlsView = new QWidget(view);
    m_strokeControlsView->setGeometry(0, SolidHeight - 35, PanelWidth, 35);
    m_strokeColor = new ColorWell(m_strokeControlsView);
    m_strokeColor->setGeometry(8, 5, 44, 22);
    connect(m_strokeColor, &ColorWell::activated, this, [this] { strokeColorAction(); });
    m_strokeSizeField = new HUDTextField(m_strokeControlsView);
    m_strokeSizeField->setGeometry(58, 6, 48, 19);
    connect(m_strokeSizeField, &QLineEdit::returnPressed, this, [this] { strokeWidthFieldAction(); });
    deferTextEntry(m_strokeSizeField, [this] { strokeWidthFieldAction(); });
    m_strokeSizeStepper = new HUDStepper(m_strokeControlsView);
    m_strokeSizeStepper->setGeometry(107, 4, 13, 22);
    // The stepper may go past the accepted widths: the width rule refuses what it reaches there.
    m_strokeSizeStepper->setRange(-1.0, ASPanelValues::MaximumStrokeWidth + 1.0);
    m_strokeSizeStepper->setIncrement(1.0);
    m_strokeSizeStepper->setValue(1.0);
    connect(m_strokeSizeStepper, &HUDStepper::activated, this, [this] { strokeWidthStepperAction(); });
    m_strokeStylePopup = new HUDPopUpButton(false, m_strokeControlsView);
    m_strokeStylePopup->setGeometry(126, 5, 66, 22);
    // Item 0 stands for no stroke, so the dash styles start at item 1. showSelection adds one to
    // the style and strokeStyleAction takes it off again.
    ASStrokeStyleImages::fillStrokeStylePopup(m_strokeStylePopup, true);
    connect(m_strokeStylePopup, &QComboBox::activated, this, [this] { strokeStyleAction(); });

    m_strokeSizeField->setText(widthText(1.0));
    return view;
}

void ASShapeColorPanel::showNothing()
{
    // The field is null until makeView has run. The other controls keep their last values.
    if (m_strokeSizeField)
        m_strokeSizeField->clear();
}

// Uses the popup's item count as its state: three items is the list for fills, two the list for
// text. Calling it again with the same arguments changes nothing, and with neither flag set the
// list stays as it is. A text box together with a filled shape gets the three-item list, since
// hasFill rules out the first branch.
void ASShapeColorPanel::setFillStyleItems(bool hasText, bool hasFill)
{
    QComboBox *popup = m_fillStylePopup;
    if (hasText && !hasFill && popup->count() == 3) {
        popup->setItemText(1, hudTools("Background Color"));
        popup->removeItem(2);
    } else if (hasFill && popup->count() == 2) {
        popup->setItemText(1, hudTools("Solid Color"));
        popup->insertItem(2, hudTools("Soft Color"));
    }
}

void ASShapeColorPanel::setLayoutType(LayoutType type)
{
    m_layoutType = type;
    // Gives 69 for the solid and tint layouts, 200 for the soft one and 41 otherwise.
    const int height = type == SolidLayout || type == TintLayout ? SolidHeight : type == SoftLayout ? SoftHeight : OtherHeight;
    m_fillControlsView->setVisible(type != TintLayout);
    m_softFillControlsView->setVisible(type == SoftLayout);
    m_imageTintControlsView->setVisible(type == TintLayout);
    // The tint takes the fill's place; the stroke row stays at the bottom.
    m_imageTintControlsView->move(0, m_fillControlsView->y());
    // With a row height of 35 this gives y = 34 in the solid layout, right under the fill row, and
    // 165 in the soft layout, right under the soft-fill controls (34 + 131).
    m_strokeControlsView->move(0, std::max(0, height - m_strokeControlsView->height()));
    QWidget *panel = view();
    // The host is told only when the height really changes, and after the resize, so that it finds
    // the new height. Reselecting graphics of the same layout therefore causes no relayout.
    if (panel->height() != height) {
        panel->resize(PanelWidth, height);
        if (host())
            host()->panelHeightChanged(this);
    }
}

void ASShapeColorPanel::updateImageTintControlsForGraphic(const ASGraphic &g)
{
    qint64 amount = 0;
    QColor colour;
    const qint64 index = g.indexOfEffect(TintKind);
    // Without a tint the amount stays 0 and the colour stays invalid. The well then keeps its
    // present colour, which is the one imageTintSliderAction gives to a tint it adds.
    if (const QVariantMap *effect = index >= 0 ? g.effectDictionaryAtIndex(index) : nullptr) {
        amount = EffectDictionary::modifiersOf(*effect)[0];
        colour = EffectDictionary::colorOf(*effect);
    }
    m_imageTintSlider->setDoubleValue(double(amount));
    m_imageTintField->setText(QString::number(amount));
    if (colour.isValid())
        m_imageTintColor->setColor(colour);
}

void ASShapeColorPanel::showSelection(const GraphicList &selection)
{
    // The controls do not exist before makeView has run. Past this point the selection must hold
    // at least one graphic, because its first and last are dereferenced.
    if (!m_fillColor)
        return;
    const ASGraphic &g0 = *selection.first();
    const ASGraphic &last = *selection.last();

    QColor fill;
    if (const auto *text = isText(g0) ? dynamic_cast<const ASTextArea *>(&g0) : nullptr)
        fill = text->backgroundColor();
    else if (g0.canDrawFill())
        fill = g0.fillColor();
    if (!fill.isValid())
        fill = Qt::black;
    const int fillStyle = fillStyleIndex(g0);
    QColor stroke = g0.strokeColor();
    if (!stroke.isValid())
        stroke = Qt::black;
    const bool drawsStroke = g0.drawsStroke();
    const double width = g0.strokeLineWidth();
    const int strokeStyle = ASPanelValues::strokeStyleForPattern(g0.getLineDashPattern(), g0.lineDashCount());
    bool hasText = isText(g0);
    bool hasFill = hasOtherFill(g0);
    bool allImages = isImage(g0);
    bool fillMixed = false, strokeOnMixed = false, widthMixed = false, styleMixed = false;
    for (qsizetype i = 1; i < selection.size(); ++i) {
        const ASGraphic &g = *selection.at(i);
        const int style = fillStyleIndex(g);
        // A graphic without a fill style (−1) has no say in the popup's items and does not make
        // the fill mixed. Its stroke is still compared below.
        if (style >= 0) {
            hasText = hasText || isText(g);
            hasFill = hasFill || hasOtherFill(g);
            fillMixed = fillMixed || style != fillStyle;
        }
        strokeOnMixed = strokeOnMixed || g.drawsStroke() != drawsStroke;
        widthMixed = widthMixed || g.strokeLineWidth() != width;
        styleMixed = styleMixed || ASPanelValues::strokeStyleForPattern(g.getLineDashPattern(), g.lineDashCount()) != strokeStyle;
        allImages = allImages && isImage(g);
    }

    LayoutType type = last.colorMaskType() != 0 ? SoftLayout : SolidLayout;
    // Overrides the soft or solid choice. The tint values come from the last image, unlike the
    // fill and stroke values, which come from the first graphic.
    if (allImages) {
        updateImageTintControlsForGraphic(last);
        type = TintLayout;
    }
    setLayoutType(type);
    // Has to come before the popup's index is set: item 2 exists only in the three-item list.
    setFillStyleItems(hasText, hasFill);

    // If the last graphic draws no fill, the well and the popup keep what they showed before.
    // Setting the index from code does not emit QComboBox::activated, so fillStyleAction does not
    // run in response.
    if (last.canDrawFill()) {
        m_fillColor->setColor(fill);
        m_fillStylePopup->setCurrentIndex(fillMixed || fillStyle < 0 ? -1 : fillStyle);
    }
    m_strokeColor->setColor(stroke);
    if (!textChangeInvokedByTimer())
        m_strokeSizeField->setText(widthMixed ? QString() : widthText(width));
    m_strokeSizeStepper->setValue(width);
    // The order of the tests counts: a differing stroke switch empties the popup first, and
    // differing dash styles matter only when the strokes are drawn.
    if (strokeOnMixed)
        m_strokeStylePopup->setCurrentIndex(-1);
    else if (!drawsStroke)
        m_strokeStylePopup->setCurrentIndex(0);
    else
        m_strokeStylePopup->setCurrentIndex(styleMixed ? -1 : strokeStyle + 1);

    // Only a fill-capable graphic that is not text has soft-fill settings to show.
    const SoftFill soft = hasOtherFill(g0) ? softFillOf(g0) : SoftFill{};
    // Types 0 and 1 both check "Inside". So with a first graphic that has no soft fill, choosing
    // "Soft Color" makes one of type 1 unless the user has picked "Outside".
    m_softFillType[0]->setChecked(soft.type != 2);
    m_softFillType[1]->setChecked(soft.type == 2);
    // Listed in SoftSetting order, so that each value lands in its own row of controls.
    const qint64 values[4] = {soft.offset, soft.size, soft.softness, soft.opacity};
    for (int i = 0; i < 4; ++i) {
        m_softSliders[i]->setDoubleValue(double(values[i]));
        if (!textChangeInvokedByTimer())
            m_softFields[i]->setText(QString::number(values[i]));
        m_softSteppers[i]->setValue(double(values[i]));
    }
    const double sliderAngle = ASPanelValues::sliderAngleForStoredAngle(double(soft.angle));
    m_softFillAngleSlider->setAngle(sliderAngle, 1.0);
    m_softFillAngleField->setText(ASPanelValues::angleText(sliderAngle));
}

void ASShapeColorPanel::reloadUnlessTyping()
{
    if (!textChangeInvokedByTimer())
        update();
}

void ASShapeColorPanel::fillColorAction()
{
    const QColor colour = m_fillColor->color();
    // Only the colour is written; the fill style is left to fillStyleAction.
    applyChange(QStringLiteral("Set Fill Color"), [colour](ASGraphic &g) {
        if (ASTextArea *text = asText(g))
            text->setBackgroundColor(colour);
        else
            g.setFillColor(colour);
    });
}

void ASShapeColorPanel::strokeColorAction()
{
    const QColor colour = m_strokeColor->color();
    applyChange(QStringLiteral("Set Stroke Color"), [colour](ASGraphic &g) { g.setStrokeColor(colour); });
}

void ASShapeColorPanel::fillStyleAction()
{
    const int i = m_fillStylePopup->currentIndex();
    // −1 is the empty popup of a mixed selection and must not be written as a style.
    if (i < 0)
        return;
    const qint64 softKind = m_softFillType[0]->isChecked() ? 1 : 2;
    applyChange(QStringLiteral("Fill Type"), [i, softKind](ASGraphic &g) {
        if (ASTextArea *text = asText(g)) {
            // Soft colour is no text background: a text box in a mixed selection keeps its own.
            if (i != 2)
                text->setDrawsBackgroundColor(i == 1);
            return;
        }
        // Soft colour is stored as fill type 0 plus a mask: item 2 sets fill type 0 and mask type
        // 1 or 2, item 1 sets fill type 1 and clears the mask.
        g.setFillType(i == 1 ? 1 : 0);
        if (i == 2)
            g.setColorMaskType(softKind, -1, -1, -1, -1, -1);
        else if (g.colorMaskType() != 0)
            g.setColorMaskType(0, -1, -1, -1, -1, -1);
    });
}

// Calls next for one graphic after another with its current width and stores the result if it is
// acceptable. The function passed to applyChange holds references to locals, here and in the
// stepper's action, so it must be run before applyChange returns.
void ASShapeColorPanel::applyStrokeWidths(const std::function<double(double)> &next)
{
    applyChange(QStringLiteral("Set Stroke Width"), [&next](ASGraphic &g) {
        // next is called before the width is checked, so a width that is refused still moves on
        // the stepper's running comparison value.
        const double width = next(g.strokeLineWidth());
        if (ASPanelValues::isAcceptableStrokeWidth(width))
            g.setStrokeLineWidth(width);
    }, false);
    reloadUnlessTyping();
}

void ASShapeColorPanel::strokeWidthFieldAction()
{
    const double v = doubleValue(m_strokeSizeField->text());
    applyStrokeWidths([v](double) { return v; });
    // A refused width shows the width the graphic kept, even while the user types.
    if (!ASPanelValues::isAcceptableStrokeWidth(v) && !textChangeInvokedByTimer())
        update();
}

void ASShapeColorPanel::strokeWidthStepperAction()
{
    // The stepper's own value serves only as the first comparison. With the stepper at 4 and a
    // first graphic of width 3, steppedStrokeWidth(3, 4) is computed, and its result, not 4, is
    // compared with the second graphic's width. The outcome thus depends on the order of the
    // selection.
    double compareWith = m_strokeSizeStepper->value();
    applyStrokeWidths([&compareWith](double width) {
        const double stepped = ASPanelValues::steppedStrokeWidth(width, compareWith);
        compareWith = stepped;
        return stepped;
    });
}

void ASShapeColorPanel::strokeStyleAction()
{
    const int i = m_strokeStylePopup->currentIndex();
    if (i < 0)
        return;
    // Item 1 is style 0, item 3 is style 2. Item 0 also takes the dash of style 0, so switching
    // the stroke off resets the pattern too.
    const ASPanelValues::DashPattern dash = ASPanelValues::valuesForStrokeStyle(i >= 1 ? i - 1 : 0);
    applyChange(QStringLiteral("Stroke Style"), [i, dash](ASGraphic &g) {
        g.setDrawsStroke(i != 0);
        g.setLineDash(dash.pattern, dash.count);
    });
}

void ASShapeColorPanel::imageTintSliderAction()
{
    const double a = m_imageTintSlider->doubleValue();
    // The fraction is dropped: a slider at 35.7 stores and shows 35.
    const qint64 amount = qint64(std::trunc(a));
    const QColor colour = m_imageTintColor->color();
    bool first = true;
    applyChange(QStringLiteral("Tint"), [&](ASGraphic &g) {
        const qint64 index = g.indexOfEffect(TintKind);
        // Three cases: a positive amount without a tint adds one, zero with a tint removes it, and
        // otherwise an existing tint gets the new amount. Zero without a tint does nothing. The
        // unset points and default modifiers fill the arguments this panel has no control for.
        if (a > 0 && index < 0) {
            const QPointF unset(EffectDictionary::DefaultLocationX, 0);
            const qint64 d = EffectDictionary::DefaultModifier;
            g.addEffect(TintKind, amount, d, d, d, d, d, unset, unset, unset, unset, colour, false);
        } else if (a == 0 && index >= 0) {
            g.removeEffectAtIndex(index, false);
        } else if (index >= 0) {
            g.setEffectModifier(amount, EffectDictionary::modifierKey(0), index, false);
        }
        // Comes after the edit, so the controls read the new state of the first graphic; later
        // graphics do not overwrite it.
        if (first) {
            updateImageTintControlsForGraphic(g);
            first = false;
        }
    }, false);
    m_imageTintField->setText(QString::number(amount));
}

void ASShapeColorPanel::imageTintColorAction()
{
    const QColor colour = m_imageTintColor->color();
    applyChange(QStringLiteral("Tint"), [colour](ASGraphic &g) {
        // Recolours existing tints only. Without one the colour waits in the well until the slider
        // adds a tint.
        const qint64 index = g.indexOfEffect(TintKind);
        if (index >= 0)
            g.setEffectColor(colour, index, false);
    }, false);
}

void ASShapeColorPanel::softFillTypeAction()
{
    const qint64 kind = m_softFillType[0]->isChecked() ? 1 : 2;
    applyChange(QStringLiteral("Soft Fill Style"), [kind](ASGraphic &g) {
        // Tests for a fill and not for an existing soft fill, so this action can also give a plain
        // fill a soft one. Text and graphics that cannot draw a fill are left alone.
        if (hasOtherFill(g))
            g.setColorMaskType(kind, -1, -1, -1, -1, -1);
    }, !textChangeInvokedByTimer());
}

void ASShapeColorPanel::softFillSettingAction(SoftSetting setting, SoftSender sender)
{
    double raw = 0;
    switch (sender) {
    case FromSlider:
        raw = m_softSliders[setting]->doubleValue();
        break;
    case FromField:
        raw = doubleValue(m_softFields[setting]->text());
        break;
    case FromStepper:
        raw = m_softSteppers[setting]->value();
        break;
    }
    // Infinity and NaN must stop here, since converting them to an integer is undefined.
    if (!std::isfinite(raw))
        return;
    // Truncates toward zero: 12.9 becomes 12.
    const qint64 value = qint64(std::trunc(raw));
    static const char *const keys[] = {"Soft Fill Offset", "Soft Fill Size", "Soft Fill Softness", "Soft Fill Opacity"};
    applyChange(QString::fromLatin1(keys[setting]), [setting, value](ASGraphic &g) {
        // Settings of a soft fill: a graphic without one keeps what it has (see the header).
        if (g.colorMaskType() == 0)
            return;
        // −1 tells the mask to keep a setting, so just one of the four changes. The array is
        // indexed by SoftSetting and the call below picks by name: an offset of 20 is passed as
        // (−1, −1, −1, −1, 20, −1).
        qint64 v[4] = {-1, -1, -1, -1};
        v[setting] = value;
        g.setColorMaskType(-1, v[SoftSize], v[SoftSoftness], v[SoftOpacity], v[SoftOffset], -1);
    }, !textChangeInvokedByTimer());
}

void ASShapeColorPanel::softFillAngleAction()
{
    double angle = 0, distance = 0;
    // getAngle delivers both values, but only the angle is used.
    m_softFillAngleSlider->getAngle(&angle, &distance);
    const qint64 stored = ASPanelValues::storedAngleForSliderAngle(angle);
    applyChange(QStringLiteral("Soft Fill Angle"), [stored](ASGraphic &g) {
        // Skips graphics without a soft fill, for the same reason as the other settings.
        if (g.colorMaskType() != 0)
            g.setColorMaskType(-1, -1, -1, -1, -1, stored);
    }, false);
    // The field repeats the slider's angle, not the converted one that was stored, just as
    // showSelection does.
    m_softFillAngleField->setText(ASPanelValues::angleText(angle));
}
