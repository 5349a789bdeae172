/*
 * Fills a pop-up from the current selection and turns the chosen row back into one graphic for the
 * canvas to select. The row's tag is the link between the two: showSelection writes it and
 * popupAction checks it against the selection as it is at that moment. The check box works apart
 * from this, on a stored setting.
 */
#include "ASGroupPanel.h"

#include "ASGraphicView.h"
#include "ASSettings.h"
#include "HUDCheckbox.h"
#include "HUDPopUpButton.h"

#include <QWidget>

ASGroupPanel::ASGroupPanel(QObject *parent) : ASInspectorPanel(20, parent) {}

ASGroupPanel::~ASGroupPanel() = default;

QWidget *ASGroupPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_groupSelectPopup = new HUDPopUpButton(false, view);
    m_groupSelectPopup->setGeometry(8, 6, 184, 20);
    m_groupSelectPopup->addItem(QStringLiteral("Select Member"), 0);
    m_groupSelectPopup->insertSeparator(1);
    connect(m_groupSelectPopup, &QComboBox::activated, this, [this](int index) { popupAction(index); });
    m_groupSelectCheckbox = new HUDCheckbox(QStringLiteral("Don't show for groups"), view);
    m_groupSelectCheckbox->setGeometry(8, 32, 184, 18);
    connect(m_groupSelectCheckbox, &QAbstractButton::clicked, this, [this] { checkboxAction(); });
    return view;
}

void ASGroupPanel::showSelection(const GraphicList &selection)
{
    if (!m_groupSelectPopup)
        return;
    // Keeps the pop-up's index signals quiet while its rows are removed and added again.
    const QSignalBlocker quiet(m_groupSelectPopup);
    while (m_groupSelectPopup->count() > 2)
        m_groupSelectPopup->removeItem(m_groupSelectPopup->count() - 1);
    // Tags start at 1 because the title row has 0: the third graphic gets tag 3 and stands at row
    // 4.
    for (qsizetype i = 0; i < selection.size(); ++i)
        m_groupSelectPopup->addItem(ASGraphicView::nameForGraphic(selection.at(i).get()), int(i + 1));
    m_groupSelectPopup->setCurrentIndex(0);
    m_groupSelectCheckbox->setChecked(!ASSettings::ShowGroupHUDWindow.value());
}

// The title's tag is 0 and the separator has no data, which also reads as 0, so neither selects
// anything. The upper bound covers a selection that has become shorter since the rows were made.
void ASGroupPanel::popupAction(int index)
{
    ASGraphicView *canvas = selectedGraphicView();
    const int tag = m_groupSelectPopup->itemData(index).toInt();
    const GraphicList selection = selectedGraphics();
    if (!canvas || tag <= 0 || tag > selection.size())
        return;
    canvas->selectSubGraphicInGroup(selection.at(tag - 1));
}

void ASGroupPanel::checkboxAction()
{
    // The box says: do not offer this panel.
    ASSettings::ShowGroupHUDWindow.setValue(!m_groupSelectCheckbox->isChecked());
}
