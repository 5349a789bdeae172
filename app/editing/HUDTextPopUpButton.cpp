/*
 * Draws a combo box as bare text plus an arrow and keeps a pop-up's width matched to its title.
 * Index and item changes lead to fitToTitle(), which measures the title and lets fittedFrame()
 * compute the new geometry. Measuring and painting share titleFont() and the same 7-point gap, so
 * the two must change together.
 */
#include "HUDTextPopUpButton.h"

#include "HUDDrawing.h"
#include "ImageDrawing.h"
#include "NamedImage.h"
#include "PullDownBehaviour.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

HUDTextPopUpButton::HUDTextPopUpButton(bool pullsDown, QWidget *parent)
    : QComboBox(parent),
      m_pullsDown(pullsDown),
      m_arrowImage(NamedImage::controlImage(pullsDown ? QStringLiteral("HUDPullDownArrow") : QStringLiteral("HUDPopUpArrow")))
{
    setFocusPolicy(Qt::NoFocus);
    // A pull-down has no title to fit, so it returns before the fitting connections are made.
    if (pullsDown) {
        PullDownBehaviour::install(this);
        return;
    }
    connect(this, &QComboBox::currentIndexChanged, this, &HUDTextPopUpButton::fitToTitle);
    connect(model(), &QAbstractItemModel::dataChanged, this, &HUDTextPopUpButton::fitToTitle);
}

HUDTextPopUpButton::~HUDTextPopUpButton() = default;

void HUDTextPopUpButton::setTag(int tag)
{
    m_tag = tag;
    update();
}

QFont HUDTextPopUpButton::titleFont()
{
    QFont font;
    font.setPointSizeF(10.0);
    font.setBold(true);
    return font;
}

QString HUDTextPopUpButton::title() const
{
    return m_pullsDown ? QString() : currentText();
}

QRect HUDTextPopUpButton::fittedFrame(const QRect &frame, double titleWidth, double arrowWidth)
{
    // For x 100, width 80, title 40.6 and arrow 9, the wanted width is 56 and the excess 24,
    // giving x 112 and width 56. From width 50 the excess is -6, giving x 97.
    const int excess = int(frame.width() - int(titleWidth + 7.0 + arrowWidth));
    if (excess == 0)
        return frame;
    // Integer division truncates toward zero: a negative excess grows the frame the same way.
    return QRect(frame.x() + excess / 2, frame.y(), frame.width() - excess, frame.height());
}

void HUDTextPopUpButton::fitToTitle()
{
    const QString t = title();
    if (m_pullsDown || t.isEmpty())
        return;
    const double titleWidth = QFontMetricsF(titleFont()).horizontalAdvance(t);
    const QRect fitted = fittedFrame(geometry(), titleWidth, ImageDrawing::naturalSize(m_arrowImage).width());
    if (fitted != geometry())
        setGeometry(fitted);
}

QSize HUDTextPopUpButton::sizeHint() const
{
    const QSizeF arrow = ImageDrawing::naturalSize(m_arrowImage);
    const QFontMetricsF metrics(titleFont());
    const double titleWidth = m_pullsDown ? 0.0 : metrics.horizontalAdvance(title());
    return QSize(int(titleWidth + 7.0 + arrow.width()), int(std::ceil(std::max(metrics.height(), arrow.height()))) + 2);
}

void HUDTextPopUpButton::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitToTitle();
}

void HUDTextPopUpButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double h = height();
    const QSizeF arrow = ImageDrawing::naturalSize(m_arrowImage);
    if (m_pullsDown) {
        // The point is the picture's lower-left corner: with h 20 and an arrow 8 high, y is 14 and
        // the arrow covers 6 to 14.
        ImageDrawing::drawAtPoint(&painter, m_arrowImage, QPointF(0, h - (h - arrow.height()) / 2));
        return;
    }
    const QString t = title();
    if (t.isEmpty())
        return;
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const double tw = metrics.horizontalAdvance(t), th = metrics.height();
    // The tag shifts the text alone; the arrow stays vertically centred.
    HUDDrawing::drawWhiteText(&painter, QRectF(0, (h - th) / 2 + m_tag, tw + 1, th), int(Qt::AlignLeft | Qt::AlignTop), t, font);
    ImageDrawing::drawAtPoint(&painter, m_arrowImage, QPointF(tw + 7, h - (h - arrow.height()) / 2));
}
