/*
 * Shows the selected graphics' transparency on a slider and writes the slider's value back to
 * them. Graphics store opacity and the slider shows its opposite, so each crossing between the two
 * is 1 minus the value. makeView has to build the controls before the action can run, while
 * showSelection does nothing until then.
 */
#include "ASTransparencyPanel.h"

#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASPanelDragStep.h"
#include "HUDLabel.h"
#include "HUDSlider.h"
#include "HUDTextField.h"
#include "LocalizedString.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Truncates instead of rounding, so 0.999 shows as 99% and 100% is kept for fully clear.
QString percentText(double fraction)
{
    return QStringLiteral("%1%").arg(qint64(std::trunc(100.0 * fraction)));
}

}  // namespace

ASTransparencyPanel::ASTransparencyPanel(QObject *parent) : ASInspectorPanel(5, parent) {}

ASTransparencyPanel::~ASTransparencyPanel() = default;

QWidget *ASTransparencyPanel::makeView()
{
    // The undo manager is asked for each time the lambda runs, not fixed when the view is built.
    m_dragStep = new ASPanelDragStep([this] { return undoManager(); }, this);
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_transparencySlider = new HUDSlider(view);
    m_transparencySlider->setGeometry(8, 8, 140, 22);
    m_transparencySlider->setDoubleRange(0.0, 1.0);
    connect(m_transparencySlider, &HUDSlider::activated, this, [this] { transparencyToolsAction(); });
    m_dragStep->watch(m_transparencySlider);
    m_transparencyField = new HUDTextField(view);
    m_transparencyField->setGeometry(152, 9, 40, 19);
    m_transparencyField->setReadOnly(true);
    m_transparencyField->setFocusPolicy(Qt::NoFocus);
    return view;
}

void ASTransparencyPanel::showSelection(const GraphicList &selection)
{
    if (!m_transparencySlider)
        return;
    // Needs a selection of at least one graphic.
    const ASGraphic &g0 = *selection.first();
    // The smaller opacity is the larger transparency: a crop with picture 0.4 and own 0.8 puts the
    // slider at 0.6 and the field at 60%.
    const double value = g0.isImageCrop() ? std::min(g0.fillImageTransparency(), g0.graphicAlpha()) : g0.graphicAlpha();
    bool mixed = false;
    for (qsizetype i = 1; i < selection.size(); ++i) {
        const ASGraphic &g = *selection.at(i);
        mixed = mixed || (g.isImageCrop() ? g.fillImageTransparency() : g.graphicAlpha()) != value;
    }
    const double slider = mixed ? 0.0 : 1.0 - value;
    m_transparencySlider->setDoubleValue(slider);
    m_transparencyField->setText(percentText(slider));
}

void ASTransparencyPanel::transparencyToolsAction()
{
    const double t = m_transparencySlider->doubleValue();
    ASGraphicView *canvas = selectedGraphicView();
    applyChange(QStringLiteral("Change Transparency"), [t, canvas](ASGraphic &g) {
        // Text being typed into is drawn by its editor: the box ends editing to show its new look.
        if ((g.isTextBox() || g.isShapeWithText()) && canvas && canvas->editingGraphic() == &g)
            canvas->endEditing();
        // In spite of its name, this setter takes an opacity like setGraphicAlpha: t = 0.25 stores
        // 0.75 in both.
        if (g.isImageCrop())
            g.setFillImageTransparency(1.0 - t);
        g.setGraphicAlpha(1.0 - t);
    }, false);
    m_transparencyField->setText(percentText(t));
}
