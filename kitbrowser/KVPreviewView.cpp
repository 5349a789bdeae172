/*
 * Paints a picture fitted into its widget and places the parts of a preview by hand, without a Qt
 * layout. The constructor makes the child widgets first and sets the size last, because
 * resizeEvent moves those children and works out their places from the current width and height.
 * The picture area follows the height by one factor, while the text rows keep fixed heights and
 * hang from the bottom edge.
 */
#include "KVPreviewView.h"

#include "ImageButton.h"
#include "KVTessakitStrings.h"

#include <QLabel>
#include <QPainter>

void KVPreviewImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void KVPreviewImageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The largest size with the picture's proportions that fits, also when that means enlarging:
    // 800 × 400 in a widget of 364 × 400 becomes 364 × 182, drawn 109 down.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height()),
                      m_image);
}

namespace {

QLabel *plainLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // kit texts come from outside
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

KVPreviewView::KVPreviewView(Kind kind, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_image(new KVPreviewImageView(this)), m_title(plainLabel(this)),
      m_second(plainLabel(this)), m_tags(plainLabel(this)), m_close(new ImageButton(this))
{
    const QString captions[3] = {KVTessakitStrings::view(QStringLiteral("Name:")),
                                 KVTessakitStrings::view(kind == Kind::Kit ? QStringLiteral("Description:") : QStringLiteral("Kit:")),
                                 KVTessakitStrings::view(QStringLiteral("Tags:"))};
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = plainLabel(this);
        m_labels[i]->setWordWrap(false);
        m_labels[i]->setText(captions[i]);
    }
    m_title->setWordWrap(false);
    m_close->setToolTip(KVTessakitStrings::view(QStringLiteral("Close")));
    if (kind == Kind::Graphic) {
        m_kitLink = new ImageButton(this);
        m_kitLink->setToolTip(KVTessakitStrings::view(QStringLiteral("Show this graphic's kit")));
    }
    resetSize();
}

void KVPreviewView::resetSize()
{
    resize(BaseSize);
}

void KVPreviewView::resizeEvent(QResizeEvent *)
{
    // At a height of 840 the factor is 1.5: the picture starts at 30 and is 600 high, and the
    // texts start at 710.
    const double s = double(height()) / BaseSize.height();
    const int imageTop = int(ImageFrame.y() * s);
    const int imageHeight = int(ImageFrame.height() * s);
    m_image->setGeometry(ImageFrame.x(), imageTop, qMax(0, width() - 2 * ImageFrame.x()), imageHeight);
    // The texts: three rows of a caption and its field, pinned to the bottom.
    const int top = height() - TextAreaHeight;
    const int captionWidth = 80, x = 20, fieldX = x + captionWidth + 6, fieldWidth = qMax(0, width() - fieldX - 20);
    const int rows[3] = {top + 10, top + 36, top + 84};
    const int heights[3] = {22, 44, 40};
    QLabel *fields[3] = {m_title, m_second, m_tags};
    for (int i = 0; i < 3; ++i) {
        m_labels[i]->setGeometry(x, rows[i], captionWidth, 18);
        fields[i]->setGeometry(fieldX, rows[i], fieldWidth, heights[i]);
    }
    m_close->setGeometry(4, 4, 18, 18);
    // Null for a kit. The button lies over the right end of the second field, and stays on top
    // because it was created after it.
    if (m_kitLink)
        m_kitLink->setGeometry(width() - 20 - 22, rows[1], 22, 18);
}
