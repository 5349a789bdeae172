/*
 * Shows the first selected graphic's fill-image scaling in a pop-up and writes the user's choice
 * back to that graphic. On the way in, itemTagForScaling turns the scaling into an item tag; on
 * the way out, the chosen item's tag is the scaling itself, and the canvas is then asked to redraw
 * the graphic.
 */
#include "ASImageMaskPanel.h"

#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "HUDLabel.h"
#include "HUDPopUpButton.h"

#include <QWidget>

ASImageMaskPanel::ASImageMaskPanel(QObject *parent) : ASInspectorPanel(7, parent) {}

ASImageMaskPanel::~ASImageMaskPanel() = default;

int ASImageMaskPanel::itemTagForScaling(qint64 scaling)
{
    // Clamped to the tags makeView adds, so findData has an item to find: 5 gives 2, -1 gives 0.
    return scaling > 2 ? 2 : scaling < 0 ? 0 : int(scaling);
}

QWidget *ASImageMaskPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    auto *label = new HUDLabel(QStringLiteral("Image"), view);
    label->setGeometry(8, 12, 44, 16);
    m_maskScalingPopup = new HUDPopUpButton(false, view);
    m_maskScalingPopup->setGeometry(54, 9, 138, 22);
    m_maskScalingPopup->addItem(QStringLiteral("Actual Size"), 0);
    m_maskScalingPopup->addItem(QStringLiteral("Tile"), 1);
    m_maskScalingPopup->addItem(QStringLiteral("Fill Shape"), 2);
    // Qt sends activated for the user's choice only, so showSelection can set the index without
    // starting an edit.
    connect(m_maskScalingPopup, &QComboBox::activated, this, [this] { imageMaskToolsAction(); });
    return view;
}

void ASImageMaskPanel::showSelection(const GraphicList &selection)
{
    if (!m_maskScalingPopup)
        return;
    m_maskScalingPopup->setCurrentIndex(m_maskScalingPopup->findData(itemTagForScaling(selection.first()->fillImageScaling())));
}

void ASImageMaskPanel::imageMaskToolsAction()
{
    const GraphicList selection = selectedGraphics();
    if (selection.isEmpty() || m_maskScalingPopup->currentIndex() < 0)
        return;
    selection.first()->setFillImageScaling(m_maskScalingPopup->currentData().toInt());
    if (ASGraphicView *canvas = selectedGraphicView())
        canvas->invalidateGraphic(selection.first().get());
}
