/*
 * Sets six image adjustments through a slider and a pair of step buttons each, with a read-only
 * field showing the whole number. Everything is indexed by the adjustment: the label table, the
 * control arrays, and valueOf and setValue, which map the index to the model's accessors. Sliders
 * and buttons change the graphics through applyChange without a refresh, so those actions update
 * the controls themselves. The placeholder box takes another way, through the canvas.
 */
#include "ASImageAdjustPanel.h"

#include "ASCompImageButton.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASPanelDragStep.h"
#include "HUDCheckbox.h"
#include "HUDLabel.h"
#include "HUDSlider.h"
#include "HUDTextField.h"
#include "LocalizedString.h"

#include <QWidget>

#include <cmath>

namespace {

const QString kButtonImages = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");

// The adjustments, written once: label and undo name, and the model's accessors by adjustment.
struct Row {
    const char *label;
    const char *undoKey;
};
// Indexed by the adjustment's number, so the rows have to stay in the order of the enum.
const Row kRows[ASImageAdjustPanel::AdjustmentCount] = {
    {"Brightness", "Brightness"}, {"Contrast", "Contrast"},   {"Hue", "Hue"},
    {"Saturation", "Saturation"}, {"Sharpness", "Sharpness"}, {"Exposure", "Exposure"},
};

// Has to list the same cases as setValue, and both treat any number not named as exposure. A new
// adjustment needs a case in each, or it would read and write exposure.
double valueOf(const ASGraphic &g, int adjustment)
{
    switch (adjustment) {
    case ASImageAdjustPanel::Brightness: return g.brightness();
    case ASImageAdjustPanel::Contrast: return g.contrast();
    case ASImageAdjustPanel::Hue: return g.hue();
    case ASImageAdjustPanel::Saturation: return g.saturation();
    case ASImageAdjustPanel::Sharpness: return g.sharpness();
    default: return g.exposure();
    }
}

void setValue(ASGraphic &g, int adjustment, double value)
{
    switch (adjustment) {
    case ASImageAdjustPanel::Brightness: g.setBrightness(value); break;
    case ASImageAdjustPanel::Contrast: g.setContrast(value); break;
    case ASImageAdjustPanel::Hue: g.setHue(value); break;
    case ASImageAdjustPanel::Saturation: g.setSaturation(value); break;
    case ASImageAdjustPanel::Sharpness: g.setSharpness(value); break;
    default: g.setExposure(value); break;
    }
}

// Cuts towards zero instead of rounding: 12.9 shows as 12 and -3.7 as -3. The value must be
// finite, as NaN has no defined conversion to an integer.
QString wholeText(double value)
{
    return QString::number(qint64(std::trunc(value)));
}

}  // namespace

ASImageAdjustPanel::ASImageAdjustPanel(QObject *parent) : ASInspectorPanel(8, parent) {}

ASImageAdjustPanel::~ASImageAdjustPanel() = default;

// Gives each adjustment two neighbouring thousands, the odd one for down and the even one for up:
// index 2 has 5000 and 6000. stepAction undoes this arithmetic, so the two change together.
int ASImageAdjustPanel::stepTag(Adjustment adjustment, int direction)
{
    return 1000 * (2 * int(adjustment) + (direction > 0 ? 2 : 1));
}

QWidget *ASImageAdjustPanel::makeView()
{
    // Created before the loop because each slider is registered with it there.
    m_dragStep = new ASPanelDragStep([this] { return undoManager(); }, this);
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    for (int i = 0; i < AdjustmentCount; ++i) {
        const Adjustment adjustment = Adjustment(i);
        const int y = 6 + i * 26;
        auto *label = new HUDLabel(LocalizedString(QString::fromLatin1(kRows[i].label), QStringLiteral("HUD Tools")), view);
        label->setGeometry(8, y + 3, 62, 16);
        for (int d = 0; d < 2; ++d) {
            auto *button = new ASCompImageButton(view);
            button->setComponentImageString(kButtonImages);
            button->setText(d == 0 ? QStringLiteral("\u2212") : QStringLiteral("+"));
            button->setTitleColor(Qt::white);
            button->setTag(stepTag(adjustment, d == 0 ? -1 : 1));
            button->setGeometry(d == 0 ? 70 : 156, y + 1, 16, 20);
            // The button's tag alone tells stepAction which adjustment to move and which way.
            connect(button, &QAbstractButton::clicked, this, [this, button] { stepAction(int(button->tag())); });
            m_stepButtons[i][d] = button;
        }
        m_sliders[i] = new HUDSlider(view);
        m_sliders[i]->setGeometry(88, y, 66, 22);
        m_sliders[i]->setDoubleRange(-100, 100);
        connect(m_sliders[i], &HUDSlider::activated, this, [this, adjustment] { sliderAction(adjustment); });
        m_dragStep->watch(m_sliders[i]);
        m_fields[i] = new HUDTextField(view);
        m_fields[i]->setGeometry(174, y + 1, 24, 19);
        m_fields[i]->setReadOnly(true);
        // Display only: without focus the field takes no keys away from the canvas.
        m_fields[i]->setFocusPolicy(Qt::NoFocus);
    }
    m_originalImageButton = new ASCompImageButton(view);
    m_originalImageButton->setComponentImageString(kButtonImages);
    m_originalImageButton->setText(LocalizedString(QStringLiteral("Original Image"), QStringLiteral("HUD Tools")));
    m_originalImageButton->setTitleColor(Qt::white);
    m_originalImageButton->setGeometry(8, 166, 100, 20);
    connect(m_originalImageButton, &QAbstractButton::clicked, this, [this] { originalImageAction(); });
    m_imagePlaceholderCheckbox = new HUDCheckbox(LocalizedString(QStringLiteral("Placeholder"), QStringLiteral("HUD Tools")), view);
    m_imagePlaceholderCheckbox->setGeometry(114, 167, 84, 18);
    connect(m_imagePlaceholderCheckbox, &QAbstractButton::clicked, this, [this] { placeholderToolsAction(); });
    return view;
}

void ASImageAdjustPanel::setControlsEnabled(bool enabled)
{
    ASInspectorPanel::setControlsEnabled(enabled);
}

// The click has already flipped the box when this runs. With no canvas the method ends after
// flipping it back, so the box does not claim a change that was never made.
void ASImageAdjustPanel::placeholderToolsAction()
{
    // Put back to the graphic's state, which the canvas reads from the box; then the graphic as it is.
    m_imagePlaceholderCheckbox->setChecked(!m_imagePlaceholderCheckbox->isChecked());
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    canvas->defineAsPlaceholder(m_imagePlaceholderCheckbox);
    const GraphicList selection = canvas->selectedGraphics(false);
    // Read afresh from the canvas, since the call above may have left the graphic as it was. An
    // empty selection clears the box.
    m_imagePlaceholderCheckbox->setChecked(!selection.isEmpty() && selection.first()->isPlaceholder());
}

void ASImageAdjustPanel::showValue(Adjustment adjustment, double value)
{
    m_sliders[adjustment]->setDoubleValue(value);
    m_fields[adjustment]->setText(wholeText(value));
}

// Needs at least one graphic and shows the first one's values even where the others differ. The
// first slider stands for the whole view: makeView creates all the controls together.
void ASImageAdjustPanel::showSelection(const GraphicList &selection)
{
    if (!m_sliders[0])
        return;
    const ASGraphic &g = *selection.first();
    for (int i = 0; i < AdjustmentCount; ++i)
        showValue(Adjustment(i), valueOf(g, i));
    m_imagePlaceholderCheckbox->setChecked(g.isPlaceholder());
}

// Gives one value to the graphics it changes, unlike stepAction, which moves each from where it
// is. Both ends of the dead zone count as zero: 5 becomes 0, while 5.1 stays.
void ASImageAdjustPanel::sliderAction(Adjustment adjustment)
{
    HUDSlider *slider = m_sliders[adjustment];
    double v = slider->doubleValue();
    if (!std::isfinite(v))
        return;
    // Near zero is zero: an adjustment that is almost nothing is hard to find again.
    if (v >= -5 && v <= 5) {
        slider->setDoubleValue(0);
        v = 0;
    }
    const Row &row = kRows[adjustment];
    applyChange(QString::fromLatin1(row.undoKey), [v, adjustment](ASGraphic &g) {
        // Sharpness is costly to render: a move within the same whole number is no change at all
        // (and, changing nothing, leaves no undo step).
        if (adjustment == Sharpness && std::trunc(v) == std::trunc(valueOf(g, adjustment)))
            return;
        setValue(g, adjustment, v);
    }, false);
    // No refresh was asked for, so the field is brought up to date here.
    m_fields[adjustment]->setText(wholeText(v));
}

// Takes the tags stepTag makes, whole thousands from 1000 to 12000, and ignores others, which
// keeps the table index within 0 to 5.
void ASImageAdjustPanel::stepAction(int tag)
{
    if (tag < 1000 || tag > 12000 || tag % 1000 != 0)
        return;
    // For tag 5000, (5 - 1) / 2 is 2 and 5 is odd, so index 2 goes down. For 6000, (6 - 1) / 2 is
    // again 2 by whole division and 6 is even, so it goes up.
    const int index = (tag / 1000 - 1) / 2;
    const int direction = (tag / 1000) % 2 == 0 ? 1 : -1;
    const Adjustment adjustment = Adjustment(index);
    const Row &row = kRows[index];
    double shown = 0;
    bool first = true;
    // Each graphic steps from its own value, so differences within the selection remain: 10 and 40
    // become 11 and 41. The first result is kept for the controls, in line with showSelection.
    applyChange(QString::fromLatin1(row.undoKey), [&](ASGraphic &g) {
        const double next = valueOf(g, index) + direction;
        setValue(g, index, next);
        if (first) {
            shown = next;
            first = false;
        }
    }, false);
    // If the change reached no graphic, nothing was computed and the controls keep what they show.
    if (!first)
        showValue(adjustment, shown);
}

// Sets the six adjustments to 0 inside one applyChange call, so they share one action name. The
// placeholder state is not touched.
void ASImageAdjustPanel::originalImageAction()
{
    applyChange(QStringLiteral("Original Image"), [](ASGraphic &g) {
        for (int i = 0; i < AdjustmentCount; ++i)
            setValue(g, i, 0.0);
    });
}
