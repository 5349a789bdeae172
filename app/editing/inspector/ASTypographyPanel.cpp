/*
 * Builds the typography controls and carries their values to and from text. Each text action takes
 * one of two paths: if textViews gives any editors, their ranges change, otherwise the whole text
 * of the selected boxes does, mostly through the ASTextRuns functions. showSelection makes the
 * same choice when it fills the fields and steppers. Between calls the panel remembers the last
 * kerning stepper value, which gives the next step its direction, and which balance buttons are
 * lit. An entry that comes from the deferral timer skips the refresh, so the field being typed in
 * is not rewritten.
 */
#include "ASTypographyPanel.h"

#include "ASCompImageButton.h"
#include "ASTextArea.h"
#include "HUDLabel.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "HUDToolTable.h"
#include "HUDWindowController.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"

#include <QLocale>
#include <QWidget>

#include <cmath>

namespace {

using namespace ASTextRuns;

const QString kButtonOff = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");
const QString kButtonOn = QStringLiteral("HUDSmCapLeft1|HUDSmMiddle1|HUDSmDividerRight1|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");

// Six decimals at most, with the zeros at the end cut: 1.5 is printed as 1.500000 and shown as
// 1.5. The decimal point suits the C locale in which fieldAction reads the field.
QString numberText(double value)
{
    return HUDWindowController::stripTrailingZerosFromString(QString::asprintf("%f", value));
}

ASCompImageButton *smallButton(QWidget *parent, const QString &title, const QRect &frame)
{
    auto *button = new ASCompImageButton(parent);
    button->setComponentImageString(kButtonOff);
    button->setText(title);
    button->setTitleColor(Qt::white);
    button->setGeometry(frame);
    return button;
}

}  // namespace

ASTypographyPanel::ASTypographyPanel(QObject *parent) : ASTextPanel(HUDToolTable::TypographyTools, parent) {}

ASTypographyPanel::~ASTypographyPanel() = default;

// The buttons are numbered 0, 1, 2 for lower, upper and capitalised, while changeCase goes by the
// sign: -1, 1, 0. The button number must not be passed on directly.
int ASTypographyPanel::caseCodeOfButton(CaseButton button)
{
    switch (button) {
    case LowerCaseButton:
        return -1;
    case UpperCaseButton:
        return 1;
    case NormalCaseButton:
        break;
    }
    return 0;
}

QWidget *ASTypographyPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    // In the order of ParagraphValue, since the index picks the label, the field and the value
    // alike.
    const char *labels[] = {"Line Height", "Spacing", "After", "First Indent", "Indent"};
    for (int i = 0; i < ParagraphValueCount; ++i) {
        const int y = 8 + i * 24;
        auto *label = new HUDLabel(QString::fromLatin1(labels[i]), view);
        label->setGeometry(8, y + 2, 80, 16);
        m_fields[i] = new HUDTextField(view);
        m_fields[i]->setGeometry(96, y, 70, 19);
        m_steppers[i] = new HUDStepper(view);
        m_steppers[i]->setGeometry(170, y - 1, 13, 22);
        // The multiple starts at 0.1 because 0 would be read back as 1.0. Spacings stop at 0, and
        // the two indents may go negative.
        m_steppers[i]->setRange(i == LineMultiple ? 0.1 : (i == LineSpacing || i == SpaceAfter ? 0.0 : -1000.0), 1000.0);
        m_steppers[i]->setIncrement(i == LineMultiple ? 0.1 : 1.0);
        const auto which = ParagraphValue(i);
        connect(m_fields[i], &QLineEdit::returnPressed, this, [this, which] { fieldAction(which); });
        // Return and the deferred entry both end in fieldAction, which tells them apart by
        // textChangeInvokedByTimer.
        deferTextEntry(m_fields[i], [this, which] { fieldAction(which); });
        connect(m_steppers[i], &HUDStepper::activated, this, [this, which] { stepperAction(which); });
    }
    auto *kernLabel = new HUDLabel(QStringLiteral("Kerning"), view);
    kernLabel->setGeometry(8, 130, 80, 16);
    m_kernStepper = new HUDStepper(view);
    m_kernStepper->setGeometry(96, 127, 13, 22);
    // Wide enough that a step is never stopped by an end: the direction is read from the change.
    m_kernStepper->setRange(-100000.0, 100000.0);
    m_kernStepper->setIncrement(1.0);
    // Matches the initial m_kernStepperValue, so the first step is compared with the right number.
    m_kernStepper->setValue(0);
    connect(m_kernStepper, &HUDStepper::activated, this, [this] { kernStepperAction(); });
    m_defaultKernButton = smallButton(view, QStringLiteral("Default"), QRect(116, 128, 76, 18));
    connect(m_defaultKernButton, &QAbstractButton::clicked, this, [this] { defaultKernAction(); });

    // In the order of CaseButton, as the index is cast to it; the balance letters below follow
    // BalanceButton in the same way.
    const char *cases[] = {"abc", "ABC", "Abc"};
    for (int i = 0; i < 3; ++i) {
        m_caseButtons[i] = smallButton(view, QString::fromLatin1(cases[i]), QRect(8 + i * 62, 154, 60, 18));
        const auto which = CaseButton(i);
        connect(m_caseButtons[i], &QAbstractButton::clicked, this, [this, which] { caseAction(which); });
    }
    const char *balance[] = {"L", "C", "R", "T", "M", "B"};
    for (int i = 0; i < 6; ++i) {
        m_balanceButtons[i] = smallButton(view, QString::fromLatin1(balance[i]), QRect(8 + i * 31, 180, 29, 18));
        const auto which = BalanceButton(i);
        connect(m_balanceButtons[i], &QAbstractButton::clicked, this, [this, which] { balanceAction(which); });
    }
    return view;
}

// ---- Refresh

void ASTypographyPanel::showNothing()
{
    // The fields are null until makeView has run.
    for (HUDTextField *field : m_fields)
        if (field)
            field->clear();
}

void ASTypographyPanel::showSelection(const GraphicList &)
{
    // A deferred entry leaves the field being typed in as it is.
    if (textChangeInvokedByTimer() || !m_fields[0])
        return;
    ParagraphValues shown;
    bool first = true;
    // Folds one text into the values shown. The first text that has a range to read sets them and
    // later ones can only mark a value as mixed: boxes with 0 and 6 after the paragraph leave that
    // field empty and its stepper at 0.
    const auto take = [&](const TextStorage &text, TextRange range) {
        // Fresh for each text, because paragraphValuesForText does not clear old mixed flags.
        ParagraphValues read;
        if (!paragraphValuesForText(text, range, &read))
            return;
        for (int i = 0; i < ParagraphValueCount; ++i) {
            if (first) {
                shown.values[i] = read.values[i];
                shown.mixed[i] = read.mixed[i];
            } else if (read.mixed[i] || read.values[i] != shown.values[i]) {
                shown.mixed[i] = true;
            }
        }
        first = false;
    };
    const QList<TextView *> views = textViews();
    if (!views.isEmpty()) {
        for (TextView *view : views) {
            const TextStorage *text = view->textStorage();
            // The same range that the kerning and case actions look at. A negative location means
            // there is nothing to read in this editor.
            const TextRange range = view->rangeForUserCharacterAttributeChange();
            if (text && range.location >= 0 && text->length() > 0 && range.location < text->length())
                take(*text, range);
        }
    } else {
        for (const TextGraphic &graphic : textGraphics())
            if (graphic.text->length() > 0)
                take(*graphic.text, {0, graphic.text->length()});
    }
    for (int i = 0; i < ParagraphValueCount; ++i) {
        m_fields[i]->setText(shown.mixed[i] ? QString() : numberText(shown.values[i]));
        m_steppers[i]->setValue(shown.values[i]);
    }
    updatePerfectBalanceTools();
}

void ASTypographyPanel::updatePerfectBalanceTools()
{
    // A button is lit when every selected box's block sits where it says.
    std::array<bool, 6> lit{};
    bool first = true;
    for (const TextGraphic &graphic : textGraphics()) {
        const qint64 h = graphic.box->textBlockHorizontalAlignment();
        const qint64 v = graphic.box->textBlockVerticalAlignment();
        for (int i = 0; i < 6; ++i) {
            // Buttons 0 to 2 stand for the horizontal codes 0 to 2, and buttons 3 to 5 for the
            // vertical codes 0 to 2.
            const bool here = i < 3 ? h == i : v == i - 3;
            // The first box sets the lights and each later one can only put them out: two boxes
            // both at the left, one at the top and one in the middle, light L alone. Without a box
            // nothing is lit.
            lit[i] = first ? here : lit[i] && here;
        }
        first = false;
    }
    m_balanceLit = lit;
    for (int i = 0; i < 6; ++i)
        if (m_balanceButtons[i])
            m_balanceButtons[i]->setComponentImageString(lit[i] ? kButtonOn : kButtonOff);
}

bool ASTypographyPanel::balanceButtonIsLit(BalanceButton button) const
{
    // The answer dates from the last updatePerfectBalanceTools; the boxes are not read again.
    return m_balanceLit[button];
}

// ---- Paragraph values

void ASTypographyPanel::fieldAction(ParagraphValue which)
{
    HUDTextField *field = m_fields[which];
    if (!field)
        return;
    bool ok = false;
    // Single precision, as the field keeps its number.
    const double value = double(QLocale::c().toFloat(field->text().trimmed(), &ok));
    const bool refused = !ok || !std::isfinite(value) || (which == LineMultiple && value <= 0)
                         || ((which == LineSpacing || which == SpaceAfter) && value < 0);
    if (refused) {
        // During typing a refused entry may be unfinished, such as a lone minus sign, so it stays.
        // After Return the refresh replaces it.
        if (!textChangeInvokedByTimer())
            update();
        return;
    }
    m_steppers[which]->setValue(value);
    // Passes on the typed number, not the stepper's, so the stepper's range does not limit it: a
    // multiple of 0.05 is accepted although the stepper starts at 0.1.
    applyParagraphValue(which, value);
}

void ASTypographyPanel::stepperAction(ParagraphValue which)
{
    if (!m_steppers[which])
        return;
    // With mixed texts the stepper starts from the first text's value, so one step up from 0 and 6
    // sets both to 1.
    const double value = m_steppers[which]->value();
    m_fields[which]->setText(numberText(value));
    applyParagraphValue(which, value);
}

void ASTypographyPanel::applyParagraphValue(ParagraphValue which, double value)
{
    const auto set = [which, value](TextStorage &text, TextRange range) { setParagraphValue(text, range, which, value); };
    if (!textViews().isEmpty())
        editViewTexts(QStringLiteral("Set Paragraph"), [](TextView &view) {
            return view.rangeForUserParagraphAttributeChange();
        }, set);
    else
        editBoxTexts(QStringLiteral("Set Paragraph"), [&](TextStorage &copy) { set(copy, {0, copy.length()}); });
    if (!textChangeInvokedByTimer())
        update();
}

// ---- Kerning

void ASTypographyPanel::kernStepperAction()
{
    if (!m_kernStepper)
        return;
    const double value = m_kernStepper->value();
    // Only the direction counts, not the distance: going from 0 to 1 loosens and from 1 back to 0
    // tightens. An unchanged value counts as up.
    const int direction = value >= m_kernStepperValue ? 1 : -1;
    const QList<TextView *> views = textViews();
    if (!views.isEmpty()) {
        for (TextView *view : views) {
            if (view->rangeForUserCharacterAttributeChange().location < 0)
                continue;
            if (direction < 0)
                view->tightenKerning();
            else
                view->loosenKerning();
        }
    } else {
        editBoxTexts(QStringLiteral("Set Kerning"), [direction](TextStorage &copy) { adjustKerning(copy, direction); });
    }
    // Has to follow every step, on both paths, or the next direction would be measured from an old
    // value.
    m_kernStepperValue = value;
}

void ASTypographyPanel::defaultKernAction()
{
    if (m_kernStepper)
        m_kernStepper->setValue(0);
    const QList<TextView *> views = textViews();
    if (!views.isEmpty()) {
        for (TextView *view : views)
            if (view->rangeForUserCharacterAttributeChange().location >= 0)
                view->useStandardKerning();
    } else {
        editBoxTexts(QStringLiteral("Set Kerning"), [](TextStorage &copy) { removeKerning(copy); });
    }
    // Goes together with the stepper's reset above. If 5 were still remembered, the next step up,
    // from 0 to 1, would be read as a step down.
    m_kernStepperValue = 0;
}

// ---- Case and balance

void ASTypographyPanel::caseAction(CaseButton button)
{
    const int code = caseCodeOfButton(button);
    // Shared by both paths; forceCase makes no edit where the letters already have the wanted
    // case.
    const auto change = [code](TextStorage &text, TextRange range) { forceCase(text, range, code); };
    if (!textViews().isEmpty()) {
        editViewTexts(QStringLiteral("Change Case"), [](TextView &view) {
            const TextRange range = view.rangeForUserCharacterAttributeChange();
            // An insertion point has no letters to change.
            return range.length > 0 ? range : TextRange{TextView::NotFound, 0};
        }, change);
    } else {
        editBoxTexts(QStringLiteral("Change Case"), [&](TextStorage &copy) { change(copy, {0, copy.length()}); });
    }
}

void ASTypographyPanel::balanceAction(BalanceButton button)
{
    applyChange(QStringLiteral("Perfect Balance"), [button](ASGraphic &graphic) {
        ASTextArea *box = nullptr;
        // The box stays null for a graphic that has no text area, and such a graphic is passed
        // over.
        textOf(graphic, &box);
        if (!box)
            return;
        // Relies on the three horizontal buttons coming first in the enum. Subtracting the first
        // of each group gives the code 0 to 2: BalanceMiddle is 4 - 3 = 1.
        if (button <= BalanceRight)
            box->setTextBlockHorizontalAlignment(button - BalanceLeft);
        else
            box->setTextBlockVerticalAlignment(button - BalanceTop);
    });
    // Lights the buttons from the boxes' new placement, not from the button pressed.
    updatePerfectBalanceTools();
}
