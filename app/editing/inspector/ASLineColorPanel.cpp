/*
 * Edits the stroke of the selected graphics and the two ends of the selected lines. showSelection
 * reads each ASLine into a LineValues, compares them with the first line's, and fills the controls
 * with the common values or a mixed sign. The actions go through applyChange: colour, width and
 * dash are set on every selected graphic, while arrow types and sizes reach only those that are an
 * ASLine. Ends are numbered 1 and 2 in the actions but 0 and 1 in the control arrays.
 */
#include "ASLineColorPanel.h"

#include "ASGraphic.h"
#include "ASLine.h"
#include "ASPanelValues.h"
#include "ASStrokeStyleImages.h"
#include "ColorWell.h"
#include "HUDLabel.h"
#include "HUDPopUpButton.h"
#include "HUDStepper.h"
#include "HUDTextField.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "StringForms.h"

#include <QWidget>

#include <cmath>

namespace {

QString widthText(double width)
{
    return HUDWindowController::stripTrailingZerosFromString(format6f(width)) + QStringLiteral(" pt");
}

QString sizeText(double size)
{
    // Sizes show in quarters, cut to a whole number: 0.25 shows as 1, 1.5 as 6, and 1.3 (5.2
    // quarters) as 5.
    return QString::number(qint64(std::trunc(4.0 * size)));
}

// One line's settings in the form the controls use, so that lines can be compared value by value;
// index 0 of the arrays is the start.
struct LineValues {
    QColor colour;
    double width = 0;
    int style = 0;
    std::array<qint64, 2> types{};
    std::array<double, 2> sizes{};
};

LineValues valuesOf(const ASLine &line)
{
    LineValues v;
    // A line without a valid stroke colour shows as black; the line itself is not changed.
    v.colour = line.strokeColor().isValid() ? line.strokeColor() : QColor(Qt::black);
    v.width = line.strokeLineWidth();
    // The line holds a dash pattern, not a style number. The number worked out here serves as the
    // pop-up's index, and strokeStyleAction turns an index back into a pattern.
    v.style = ASPanelValues::strokeStyleForPattern(line.getLineDashPattern(), line.lineDashCount());
    v.types = {line.arrow1Type(), line.arrow2Type()};
    v.sizes = {line.arrow1Size(), line.arrow2Size()};
    return v;
}

}  // namespace

ASLineColorPanel::ASLineColorPanel(QObject *parent) : ASInspectorPanel(12, parent) {}

ASLineColorPanel::~ASLineColorPanel() = default;

QWidget *ASLineColorPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_lineStrokeColor = new ColorWell(view);
    m_lineStrokeColor->setGeometry(8, 8, 44, 22);
    connect(m_lineStrokeColor, &ColorWell::activated, this, [this] { strokeColorAction(); });
    m_lineStrokeSizeField = new HUDTextField(view);
    m_lineStrokeSizeField->setGeometry(58, 9, 48, 19);
    m_lineStrokeSizeField->setText(widthText(1.0));
    connect(m_lineStrokeSizeField, &QLineEdit::returnPressed, this, [this] { strokeWidthFieldAction(); });
    deferTextEntry(m_lineStrokeSizeField, [this] { strokeWidthFieldAction(); });
    m_lineStrokeSizeStepper = new HUDStepper(view);
    m_lineStrokeSizeStepper->setGeometry(107, 7, 13, 22);
    // The range runs one past the maximum and below zero, so the stepper's raw value is no valid
    // width by itself; strokeWidthStepperAction passes it through steppedStrokeWidth and the
    // acceptance test first.
    m_lineStrokeSizeStepper->setRange(-1.0, ASPanelValues::MaximumStrokeWidth + 1.0);
    m_lineStrokeSizeStepper->setValue(1.0);
    connect(m_lineStrokeSizeStepper, &HUDStepper::activated, this, [this] { strokeWidthStepperAction(); });
    m_lineStrokeStylePopup = new HUDPopUpButton(false, view);
    m_lineStrokeStylePopup->setGeometry(126, 8, 66, 22);
    ASStrokeStyleImages::fillStrokeStylePopup(m_lineStrokeStylePopup, false);
    connect(m_lineStrokeStylePopup, &QComboBox::activated, this, [this] { strokeStyleAction(); });

    // The two rows differ only in label, arrowhead images and position: y is 38 for the start and
    // 66 for the end. The lambdas capture end by value, as the loop variable is gone when they
    // run.
    for (int end = 1; end <= 2; ++end) {
        const int y = 38 + (end - 1) * 28;
        auto *label = new HUDLabel(LocalizedString(end == 1 ? QStringLiteral("Start") : QStringLiteral("End"),
                                                   QStringLiteral("HUD Tools")), view);
        label->setGeometry(8, y + 3, 40, 16);
        auto *popup = new HUDPopUpButton(false, view);
        popup->setGeometry(50, y, 80, 22);
        ASStrokeStyleImages::fillArrowheadPopup(popup, ArrowTypeCount, end == 1);
        connect(popup, &QComboBox::activated, this, [this, end] { endpointTypeAction(end); });
        auto *field = new HUDTextField(view);
        field->setGeometry(136, y + 1, 36, 19);
        // The size is changed by the stepper alone; this field only displays it.
        field->setReadOnly(true);
        auto *stepper = new HUDStepper(view);
        stepper->setGeometry(174, y - 1, 13, 22);
        // In the field's quarters this is 1 to 100 in steps of 1.
        stepper->setRange(0.25, 25.0);
        stepper->setIncrement(0.25);
        connect(stepper, &HUDStepper::activated, this, [this, end] { endpointSizeAction(end); });
        m_endpointPopups[size_t(end - 1)] = popup;
        m_endpointSizeFields[size_t(end - 1)] = field;
        m_endpointSteppers[size_t(end - 1)] = stepper;
    }
    return view;
}

void ASLineColorPanel::showNothing()
{
    if (m_lineStrokeSizeField)
        m_lineStrokeSizeField->clear();
}

void ASLineColorPanel::showSelection(const GraphicList &selection)
{
    if (!m_lineStrokeColor)
        return;
    const ASLine *first = nullptr;
    const ASLine *last = nullptr;
    for (const GraphicPtr &g : selection) {
        if (const auto *line = dynamic_cast<const ASLine *>(g.get())) {
            // first stays at the first line met while last moves on; with a single line selected
            // both point to it.
            first = first ? first : line;
            last = line;
        }
    }
    // With no line in the selection the controls keep what they showed before.
    if (!first)
        return;
    const LineValues v0 = valuesOf(*first);
    bool widthMixed = false, styleMixed = false;
    std::array<bool, 2> typeMixed{}, sizeMixed{};
    for (const GraphicPtr &g : selection) {
        const auto *line = dynamic_cast<const ASLine *>(g.get());
        if (!line || line == first)
            continue;
        const LineValues v = valuesOf(*line);
        // One differing line is enough to set a flag, and it stays set. Colour has no flag: the
        // well shows the first line's colour even when others differ.
        widthMixed = widthMixed || v.width != v0.width;
        styleMixed = styleMixed || v.style != v0.style;
        for (size_t e = 0; e < 2; ++e) {
            typeMixed[e] = typeMixed[e] || v.types[e] != v0.types[e];
            sizeMixed[e] = sizeMixed[e] || v.sizes[e] != v0.sizes[e];
        }
    }
    m_lineStrokeColor->setColor(v0.colour);
    // During deferred entry the user may still be typing, so the text is left alone; rewriting it
    // would disturb the entry.
    if (!textChangeInvokedByTimer())
        m_lineStrokeSizeField->setText(widthMixed ? QString() : widthText(v0.width));
    m_lineStrokeSizeStepper->setValue(v0.width);
    // Index -1 selects no item, which is how the pop-ups show mixed values.
    m_lineStrokeStylePopup->setCurrentIndex(styleMixed ? -1 : v0.style);
    const LineValues lastValues = valuesOf(*last);
    for (size_t e = 0; e < 2; ++e) {
        m_endpointPopups[e]->setCurrentIndex(typeMixed[e] ? -1 : int(v0.types[e]));
        m_endpointSteppers[e]->setValue(v0.sizes[e]);
        // The last line's size appears only when all sizes agree, so it equals the first's, which
        // the stepper holds. Sizes of 1 and 2 show "-" while the stepper stands at 1.
        m_endpointSizeFields[e]->setText(sizeMixed[e] ? QStringLiteral("-") : sizeText(lastValues.sizes[e]));
    }
}

void ASLineColorPanel::strokeColorAction()
{
    const QColor colour = m_lineStrokeColor->color();
    applyChange(QStringLiteral("Set Stroke Color"), [colour](ASGraphic &g) { g.setStrokeColor(colour); });
}

void ASLineColorPanel::strokeWidthFieldAction()
{
    const double v = doubleValue(m_lineStrokeSizeField->text());
    const bool typing = textChangeInvokedByTimer();
    applyChange(QStringLiteral("Set Stroke Width"), [v](ASGraphic &g) {
        // A width that is not acceptable leaves the graphics as they are. After Return the refresh
        // then puts the real width back in the field; after deferred entry there is no refresh and
        // the typed text stays.
        if (ASPanelValues::isAcceptableStrokeWidth(v))
            g.setStrokeLineWidth(v);
    }, !typing);
}

void ASLineColorPanel::strokeWidthStepperAction()
{
    const double v = m_lineStrokeSizeStepper->value();
    applyChange(QStringLiteral("Set Stroke Width"), [v](ASGraphic &g) {
        // Worked out for each graphic from its own width and the stepper's value, so graphics of
        // different widths need not end up with the same one. The refresh afterwards sets the
        // stepper to the first line's width.
        const double width = ASPanelValues::steppedStrokeWidth(g.strokeLineWidth(), v);
        if (ASPanelValues::isAcceptableStrokeWidth(width))
            g.setStrokeLineWidth(width);
    });
}

void ASLineColorPanel::strokeStyleAction()
{
    const int i = m_lineStrokeStylePopup->currentIndex();
    // Nothing is chosen while the pop-up shows mixed styles, and -1 is no style to look up.
    if (i < 0)
        return;
    const ASPanelValues::DashPattern dash = ASPanelValues::valuesForStrokeStyle(i);
    applyChange(QStringLiteral("Line Style"), [dash](ASGraphic &g) { g.setLineDash(dash.pattern, dash.count); });
}

void ASLineColorPanel::endpointTypeAction(int end)
{
    const int i = m_endpointPopups[size_t(end - 1)]->currentIndex();
    if (i < 0)
        return;
    applyChange(QStringLiteral("Set Arrow Type"), [i, end](ASGraphic &g) {
        // The selection may hold other graphics, which have no ends; they pass through unchanged.
        if (auto *line = dynamic_cast<ASLine *>(&g)) {
            if (end == 1)
                line->setArrow1Type(i);
            else
                line->setArrow2Type(i);
        }
    });
}

void ASLineColorPanel::endpointSizeAction(int end)
{
    const double size = m_endpointSteppers[size_t(end - 1)]->value();
    applyChange(QStringLiteral("Set Arrow Size"), [this, size, end](ASGraphic &g) {
        if (auto *line = dynamic_cast<ASLine *>(&g)) {
            if (end == 1)
                line->setArrow1Size(size);
            else
                line->setArrow2Size(size);
            // Runs for each line in turn, so the last one's sizes remain in the fields, in keeping
            // with showSelection. Both ends are read back from the line instead of using the
            // stepper's value, and applyChange's own refresh is turned off below.
            m_endpointSizeFields[0]->setText(sizeText(line->arrow1Size()));
            m_endpointSizeFields[1]->setText(sizeText(line->arrow2Size()));
        }
    }, false);
}
