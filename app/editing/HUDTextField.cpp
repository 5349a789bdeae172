/*
 * Paints a line edit's background from three pictures, or a plain frame when one is absent, and
 * leaves text and cursor to QLineEdit.
 */
#include "HUDTextField.h"

#include "HUDDrawing.h"
#include "HUDFieldSelection.h"
#include "ImageDrawing.h"
#include "NamedImage.h"

#include <QPainter>

HUDTextField::HUDTextField(QWidget *parent) : QLineEdit(parent), m_selection(new HUDFieldSelection(this, this))
{
    // QLineEdit's own frame would be painted over the pictures, since its painting comes second.
    setFrame(false);
    setPalette(HUDDrawing::fieldPalette(palette()));
    setTextMargins(2, 0, 2, 0);
}

HUDTextField::~HUDTextField() = default;

HUDTextField::FieldImages HUDTextField::fieldImages()
{
    return {NamedImage::controlImage(QStringLiteral("HUDTextFieldLeft")), NamedImage::controlImage(QStringLiteral("HUDTextFieldCenter")),
            NamedImage::controlImage(QStringLiteral("HUDTextFieldRight"))};
}

bool HUDTextField::selectsAllOnNextPress() const
{
    return m_selection->selectsAllOnNextPress();
}

QSize HUDTextField::sizeHint() const
{
    return {QLineEdit::sizeHint().width(), 19};
}

void HUDTextField::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLineEdit::paintEvent opens its own; two
        // painters cannot be active on one widget.
        QPainter painter(this);
        const FieldImages images = fieldImages();
        const double h = height();
        if (HUDDrawing::allPresent({images.left, images.center, images.right}))
            HUDDrawing::drawThreePiece(&painter, images.left, images.center, images.right, 0.0, width(), h, 0.0, h);
        else
            HUDDrawing::plainFrame(&painter, QRectF(rect()), false);
    }
    QLineEdit::paintEvent(event);
}
