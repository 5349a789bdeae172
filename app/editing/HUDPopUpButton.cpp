/*
 * Draws a combo box from three named pictures with its own white title, leaving the items and the
 * menu to QComboBox. One flag is set while the menu is open and another while the left button is
 * down; together they choose between the normal and the highlighted pictures, and each handler
 * that changes one asks for a repaint. Painting lays down the frame first, then either the
 * shortened title or the style's own label.
 */
#include "HUDPopUpButton.h"

#include "HUDDrawing.h"
#include "NamedImage.h"
#include "PullDownBehaviour.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

HUDPopUpButton::HUDPopUpButton(bool pullsDown, QWidget *parent) : QComboBox(parent), m_pullsDown(pullsDown)
{
    if (pullsDown)
        PullDownBehaviour::install(this);
}

HUDPopUpButton::~HUDPopUpButton() = default;

HUDPopUpButton::ButtonImages HUDPopUpButton::buttonImages(bool pullDown, bool highlighted)
{
    const QString state = highlighted ? QStringLiteral("1") : QStringLiteral("0");
    return {NamedImage::controlImage(QStringLiteral("HUDPopUpButtonLeft") + state),
            NamedImage::controlImage(QStringLiteral("HUDPopUpButtonCenter") + state),
            NamedImage::controlImage((pullDown ? QStringLiteral("HUDPullDownButtonRight") : QStringLiteral("HUDPopUpButtonRight")) + state)};
}

QString HUDPopUpButton::drawnTitle() const
{
    // An empty result sends paintEvent on to the style's label drawing.
    if (m_pullsDown)
        return {};
    const QString title = currentText();
    return title.size() >= 2 ? title : QString();
}

QSize HUDPopUpButton::sizeHint() const
{
    return {QComboBox::sizeHint().width(), 19};
}

void HUDPopUpButton::showPopup()
{
    // Set before the base call, so a paint that comes while the menu is opening already uses the
    // highlighted pictures.
    m_highlighted = true;
    update();
    QComboBox::showPopup();
}

void HUDPopUpButton::hidePopup()
{
    QComboBox::hidePopup();
    m_highlighted = false;
    update();
}

void HUDPopUpButton::mousePressEvent(QMouseEvent *event)
{
    // A press of another button clears the flag, so only the left one highlights.
    m_mouseDown = event->button() == Qt::LeftButton;
    update();
    QComboBox::mousePressEvent(event);
}

void HUDPopUpButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_mouseDown = false;
    update();
    QComboBox::mouseReleaseEvent(event);
}

void HUDPopUpButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    const double w = width(), h = height();
    const ButtonImages images = buttonImages(m_pullsDown, isHighlighted());
    if (HUDDrawing::allPresent({images.left, images.center, images.right}))
        HUDDrawing::drawThreePiece(&painter, images.left, images.center, images.right, 0.0, w, h - 2, 0.0, h - 2);
    else
        HUDDrawing::plainFrame(&painter, QRectF(rect()), isHighlighted());
    const QString title = drawnTitle();
    if (!title.isEmpty()) {
        // At w = 120 the title may take 94 points: 11 stay free on its left and 15 on its right.
        const QString shown = HUDDrawing::elided(title, font(), w - 26);
        HUDDrawing::drawWhiteText(&painter, QRectF(11, 3, w - 11, h - 3), int(Qt::AlignLeft | Qt::AlignTop), shown, font());
        return;
    }
    // A picture item or a one-character title keeps the standard drawing of the item.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // A pull-down shows item 0 whatever the current index is; an empty one keeps the option as the
    // style filled it.
    if (m_pullsDown && count() > 0) {
        option.currentText = itemText(0);
        option.currentIcon = itemIcon(0);
    }
    // Both roles are set, so the label is white whichever of them the style draws with.
    option.palette.setColor(QPalette::ButtonText, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::white);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
