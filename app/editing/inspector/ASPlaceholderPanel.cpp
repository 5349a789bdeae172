#include "ASPlaceholderPanel.h"

#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "HUDCheckbox.h"

#include <QWidget>

ASPlaceholderPanel::ASPlaceholderPanel(QObject *parent) : ASInspectorPanel(21, parent) {}

ASPlaceholderPanel::~ASPlaceholderPanel() = default;

QWidget *ASPlaceholderPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_placeholderCheckbox = new HUDCheckbox(QStringLiteral("Placeholder"), view);
    m_placeholderCheckbox->setGeometry(8, 6, 184, 18);
    m_placeholderCheckbox->setEnabled(false);
    connect(m_placeholderCheckbox, &QAbstractButton::clicked, this, [this] { placeholderToolsAction(); });
    return view;
}

void ASPlaceholderPanel::setControlsEnabled(bool enabled)
{
    ASInspectorPanel::setControlsEnabled(enabled);
}

void ASPlaceholderPanel::showSelection(const GraphicList &selection)
{
    if (m_placeholderCheckbox)
        m_placeholderCheckbox->setChecked(selection.first()->isPlaceholder());
}

void ASPlaceholderPanel::placeholderToolsAction()
{
    // The click has flipped the box already: it goes back to the graphic's state, which the canvas
    // reads from it, and then shows the graphic as it is (a sheet or question may still be deciding).
    m_placeholderCheckbox->setChecked(!m_placeholderCheckbox->isChecked());
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    canvas->defineAsPlaceholder(m_placeholderCheckbox);
    const GraphicList selection = canvas->selectedGraphics(false);
    m_placeholderCheckbox->setChecked(!selection.isEmpty() && selection.first()->isPlaceholder());
}
