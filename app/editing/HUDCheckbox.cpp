/*
 * Paints a check box from a picture chosen by its check state and press state, and lets the whole
 * widget, title included, take the click. Drawing and size hint both go through HUDDrawing, so
 * they agree on where picture and title sit.
 */
#include "HUDCheckbox.h"

#include "HUDDrawing.h"
#include "NamedImage.h"

#include <QPainter>

HUDCheckbox::HUDCheckbox(QWidget *parent) : QCheckBox(parent) {}

HUDCheckbox::HUDCheckbox(const QString &title, QWidget *parent) : QCheckBox(title, parent) {}

QImage HUDCheckbox::checkboxImage(int state, bool highlighted)
{
    // A mixed box held down gives "HUDCheckboxMH", a checked one at rest "HUDCheckbox1N".
    const QString name = QStringLiteral("HUDCheckbox") + (state < 0 ? QStringLiteral("M") : QString::number(state != 0 ? 1 : 0))
                         + (highlighted ? QLatin1Char('H') : QLatin1Char('N'));
    return NamedImage::controlImage(name);
}

void HUDCheckbox::nextCheckState()
{
    // Mixed shows a mixed selection; a click settles it on, as a click on a mixed box means "all".
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

bool HUDCheckbox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

QSize HUDCheckbox::sizeHint() const
{
    // Measured with the off picture whatever the state, so toggling the box does not change its
    // hint.
    return HUDDrawing::titledButtonSize(checkboxImage(0, false), text(), font());
}

void HUDCheckbox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int state = checkState() == Qt::PartiallyChecked ? -1 : (checkState() == Qt::Checked ? 1 : 0);
    HUDDrawing::drawTitledButton(&painter, checkboxImage(state, isDown()), size(), text(), font());
}
