/*
 * Puts one slider and one number over the first modifier of the selected shapes. showSelection
 * loads both from the first shape, and modifiedShapeToolsAction sends the slider's whole number
 * back to the selection. While the knob is held only the label moves, so a drag reaches the shapes
 * once, on release.
 */
#include "ASModifiedShapePanel.h"

#include "ASModifiedShape.h"
#include "HUDLabel.h"
#include "HUDSlider.h"

#include <QWidget>

#include <cmath>

ASModifiedShapePanel::ASModifiedShapePanel(QObject *parent) : ASInspectorPanel(18, parent) {}

ASModifiedShapePanel::~ASModifiedShapePanel() = default;

QWidget *ASModifiedShapePanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_modifiedShapeSlider = new HUDSlider(view);
    m_modifiedShapeSlider->setGeometry(8, 6, 150, 24);
    m_modifiedShapeValueText = new HUDLabel(view);
    m_modifiedShapeValueText->setGeometry(164, 10, 30, 16);
    // The number follows the knob; the shapes change once the knob is let go.
    connect(m_modifiedShapeSlider, &HUDSlider::doubleValueChanged, this, [this](double value) {
        if (m_modifiedShapeSlider->isSliderDown())
            m_modifiedShapeValueText->setText(QString::number(qint64(std::trunc(value))));
    });
    connect(m_modifiedShapeSlider, &HUDSlider::activated, this, [this] {
        if (!m_modifiedShapeSlider->isSliderDown())
            modifiedShapeToolsAction();
    });
    connect(m_modifiedShapeSlider, &QSlider::sliderReleased, this, [this] { modifiedShapeToolsAction(); });
    return view;
}

void ASModifiedShapePanel::showSelection(const GraphicList &selection)
{
    if (!m_modifiedShapeSlider)
        return;
    const auto *first = dynamic_cast<const ASModifiedShape *>(selection.first().get());
    if (!first)
        return;
    // The range goes in before the value, which could otherwise be held to the limits of the shape
    // shown before.
    m_modifiedShapeSlider->setDoubleRange(first->minModifier1(), first->maxModifier1());
    m_modifiedShapeSlider->setDoubleValue(first->modifier1());
    bool differ = false;
    for (const GraphicPtr &g : selection) {
        const auto *shape = dynamic_cast<const ASModifiedShape *>(g.get());
        // Exact values are compared, not the whole numbers shown: 5.2 and 5.7 would both read 5
        // but give "-". A graphic without a modifier also counts as different.
        differ = differ || !shape || shape->modifier1() != first->modifier1();
    }
    m_modifiedShapeValueText->setText(differ ? QStringLiteral("-") : QString::number(qint64(std::trunc(first->modifier1()))));
}

void ASModifiedShapePanel::modifiedShapeToolsAction()
{
    const double value = std::trunc(m_modifiedShapeSlider->doubleValue());
    applyChange(QStringLiteral("Modify Shape"), [value](ASGraphic &g) {
        if (auto *shape = dynamic_cast<ASModifiedShape *>(&g))
            shape->setModifier1(value);
    }, false);
    // Replaces a "-" from a mixed selection with the number just sent; 6.9 on the slider reads 6.
    m_modifiedShapeValueText->setText(QString::number(qint64(value)));
}
