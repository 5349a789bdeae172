/*
 * Draws a radio button as a named picture with a title, leaving selection and grouping to
 * QRadioButton.
 */
#include "HUDRadioButton.h"

#include "HUDDrawing.h"
#include "NamedImage.h"

#include <QPainter>

HUDRadioButton::HUDRadioButton(QWidget *parent) : QRadioButton(parent) {}

HUDRadioButton::HUDRadioButton(const QString &title, QWidget *parent) : QRadioButton(title, parent) {}

QImage HUDRadioButton::buttonImage(bool selected, bool highlighted)
{
    // A selected button held down gives "HUDRadioButton1H", an unselected one at rest
    // "HUDRadioButton0N".
    return NamedImage::controlImage(QStringLiteral("HUDRadioButton") + (selected ? QLatin1Char('1') : QLatin1Char('0'))
                                    + (highlighted ? QLatin1Char('H') : QLatin1Char('N')));
}

bool HUDRadioButton::hitButton(const QPoint &pos) const
{
    // The whole rectangle takes clicks, not just the style's indicator and text.
    return rect().contains(pos);
}

QSize HUDRadioButton::sizeHint() const
{
    // One fixed picture is measured, so the hint does not change with the button's state.
    return HUDDrawing::titledButtonSize(buttonImage(false, false), text(), font());
}

void HUDRadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    HUDDrawing::drawTitledButton(&painter, buttonImage(isChecked(), isDown()), size(), text(), font());
}
