#include "ASPlaceholderPanel.h"

#include "ASGraphic.h"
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
    // The definition of placeholders on the canvas is not built yet: the box only shows the state.
    if (m_placeholderCheckbox)
        m_placeholderCheckbox->setEnabled(false);
}

void ASPlaceholderPanel::showSelection(const GraphicList &selection)
{
    if (m_placeholderCheckbox)
        m_placeholderCheckbox->setChecked(selection.first()->isPlaceholder());
}

void ASPlaceholderPanel::placeholderToolsAction()
{
    // The click has flipped the box already: the canvas is to read the state the graphic had. Its
    // placeholder definition (with its sheets and undo name) will be called here; until then the
    // box goes back and nothing changes.
    m_placeholderCheckbox->setChecked(!m_placeholderCheckbox->isChecked());
}
