/*
 * Places three tool buttons side by side and reports a click on one of them as its index, through
 * one shared signal.
 */
#include "KVActionSegments.h"

#include "NamedImage.h"
#include "TessakitGUI.h"

#include <QToolButton>

KVActionSegments::KVActionSegments(QWidget *parent) : QWidget(parent)
{
    TessakitGUI::initResources();
    const int widths[3] = {29, 28, 28};
    const char *const images[3] = {"KitPlus", "KitMinus", "KitInfo"};
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        auto *button = new QToolButton(this);
        button->setIcon(QIcon(QPixmap::fromImage(NamedImage::controlImage(QString::fromLatin1(images[i])))));
        button->setAutoRaise(false);
        button->setGeometry(x, 0, widths[i], Height);
        // The index is captured by value, so each button keeps its own.
        connect(button, &QToolButton::clicked, this, [this, i] { emit segmentClicked(i); });
        m_segments[i] = button;
        // Left edges come out at 0, 29 and 57.
        x += widths[i];
    }
    resize(Width, Height);
}

QToolButton *KVActionSegments::segment(int index) const
{
    return index >= 0 && index < 3 ? m_segments[index] : nullptr;
}
