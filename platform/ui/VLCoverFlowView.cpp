/*
 * Draws a row of covers from two values: the selected index, which changes at once, and the
 * position, which follows it in a glide or a jump. Clicks, keys and the wheel all select through
 * setSelectedIndex, which clamps the index. Painting and hit testing share coverTransform and
 * drawnIndexes, so a click finds the cover that is seen there. The item count is held between
 * calls, so a change in the data source needs reloadData.
 */
#include "VLCoverFlowView.h"

#include "PainterStateGuard.h"

#include <QBuffer>
#include <QImageReader>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

// The limit adds up the costs given in pictureForItem: 64 * 1024 KiB is 64 MiB of decoded pixels.
VLCoverFlowView::VLCoverFlowView(QWidget *parent) : QWidget(parent), m_pictures(64 * 1024)  // cost in KiB
{
    setFocusPolicy(Qt::StrongFocus);
    // Qt then does not clear the background, so paintEvent has to fill the whole view, even
    // without a data source.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The name must match the Q_PROPERTY; each animation step calls setPosition.
    m_animation = new QPropertyAnimation(this, "position", this);
    m_animation->setDuration(AnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
}

VLCoverFlowView::~VLCoverFlowView() = default;

void VLCoverFlowView::setDataSource(VLCoverFlowViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

void VLCoverFlowView::reloadData()
{
    m_count = m_dataSource ? qMax(0, m_dataSource->numberOfItemsInCoverFlowView(this)) : 0;
    // Selection 7 with 3 items left becomes 2, -1 with items becomes 0, and no items gives -1.
    const int selected = m_count == 0 ? -1 : std::clamp(m_selected, 0, m_count - 1);
    const bool changed = selected != m_selected;
    m_selected = selected;
    m_animation->stop();
    m_position = qMax(0, m_selected);
    update();
    if (changed)
        emit selectionDidChange(m_selected);
}

void VLCoverFlowView::setSelectedIndex(int index, bool animated)
{
    if (m_count == 0)
        return;
    index = std::clamp(index, 0, m_count - 1);
    // Asking for the current item without animation ends a running glide; asking with animation
    // lets it run on.
    if (index == m_selected && !animated)
        finishAnimation();
    if (index == m_selected)
        return;
    m_selected = index;
    m_animation->stop();
    if (animated && isVisible()) {
        // Starts from where the row stands, so a new choice during a glide does not make it jump
        // back. Listeners hear of the selection as the glide begins, not when it ends.
        m_animation->setStartValue(m_position);
        m_animation->setEndValue(double(index));
        m_animation->start();
    } else {
        setPosition(index);
    }
    emit selectionDidChange(m_selected);
}

void VLCoverFlowView::setPosition(double position)
{
    if (m_position == position)
        return;
    m_position = position;
    update();
}

void VLCoverFlowView::finishAnimation()
{
    m_animation->stop();
    setPosition(qMax(0, m_selected));
}

double VLCoverFlowView::coverSide() const
{
    // A view of 600 by 300 gives min(180, 192) = 180.
    return qMax(1.0, std::min(0.6 * height(), 0.32 * width()));
}

QTransform VLCoverFlowView::coverTransform(double d) const
{
    const double side = coverSide();
    const double near = std::clamp(d, -1.0, 1.0);
    // Only the part of the distance past 1, with its sign. For d = 2, W = 600 and S = 180, near
    // and beyond are both 1 and x is 300 + 108 + 54 = 462.
    const double beyond = std::abs(d) > 1 ? (std::abs(d) - 1) * (d < 0 ? -1 : 1) : 0;
    const double x = width() / 2.0 + near * side * 0.6 + beyond * side * 0.3;
    const double scale = 1 - 0.15 * std::min(std::abs(d), 1.0);
    QTransform transform;
    // Points meet these steps in reverse: scaled, turned about the cover's own centre, then moved
    // into place.
    transform.translate(x, 0.45 * height());
    transform.rotate(-55 * near, Qt::YAxis);
    transform.scale(scale, scale);
    return transform;
}

QList<int> VLCoverFlowView::drawnIndexes() const
{
    QList<int> indexes;
    if (m_count == 0)
        return indexes;
    // Position 6.6 in a row of 20 has its centre at 7 and draws 3 to 11.
    const int centre = int(std::lround(m_position));
    const int first = qMax(0, centre - VisibleSide), last = qMin(m_count - 1, centre + VisibleSide);
    for (int i = first; i <= last; ++i)
        indexes.append(i);
    // The covers furthest from the middle first, so the nearer ones lie over them.
    std::stable_sort(indexes.begin(), indexes.end(),
                     [this](int a, int b) { return std::abs(a - m_position) > std::abs(b - m_position); });
    return indexes;
}

QPolygonF VLCoverFlowView::coverPolygon(int index) const
{
    // Rounding puts the centre within half a step of the position, so no drawn cover is further
    // away than VisibleSide + 0.5.
    if (index < 0 || index >= m_count || std::abs(index - m_position) > VisibleSide + 0.5)
        return QPolygonF();
    const double half = coverSide() / 2;
    return coverTransform(index - m_position).map(QPolygonF(QRectF(-half, -half, 2 * half, 2 * half)));
}

int VLCoverFlowView::indexAt(const QPointF &point) const
{
    QList<int> indexes = drawnIndexes();
    std::reverse(indexes.begin(), indexes.end());  // front first
    for (int index : indexes)
        if (coverPolygon(index).containsPoint(point, Qt::OddEvenFill))
            return index;
    return -1;
}

QImage VLCoverFlowView::pictureForItem(const VLCoverFlowItem &item)
{
    if (item.imageData.isEmpty())
        return QImage();
    // A new version makes a new key; the old picture stays until the cache pushes it out.
    const QString key = item.uid + QLatin1Char('#') + QString::number(item.version);
    if (const QImage *cached = m_pictures.object(key))
        return *cached;
    QBuffer buffer;
    buffer.setData(item.imageData);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Scaling while reading avoids a full-size decode: 4096 by 3072 is read as 1024 by 768. If the
    // reader cannot tell the size beforehand, the picture is scaled after reading.
    if (size.isValid() && std::max(size.width(), size.height()) > MaxDecodedSide)
        reader.setScaledSize(size.scaled(MaxDecodedSide, MaxDecodedSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    ++m_decodeCount;
    if (!image.isNull() && std::max(image.width(), image.height()) > MaxDecodedSide)
        image = image.scaled(MaxDecodedSide, MaxDecodedSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // At least 1, since a failed decode has no bytes. Its null image is cached too, so bad data is
    // not decoded at every paint.
    const int cost = qMax(1, int(image.sizeInBytes() / 1024));
    // The cache owns the copy and may delete it at any insert, so the local image is returned.
    m_pictures.insert(key, new QImage(image), cost);
    return image;
}

void VLCoverFlowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_dataSource)
        return;
    const double side = coverSide();
    const double half = side / 2;
    for (int index : drawnIndexes()) {
        const VLCoverFlowItem item = m_dataSource->coverFlowViewItemAtIndex(this, index);
        const QImage picture = pictureForItem(item);
        PainterStateGuard guard(&painter);
        painter.setTransform(coverTransform(index - m_position));
        QRectF target(-half, -half, side, side);
        if (!picture.isNull()) {
            const QSizeF fitted = QSizeF(picture.size()).scaled(side, side, Qt::KeepAspectRatio);
            // The picture stands on the square's lower edge, so all share one base line: 400 by
            // 200 in a side of 180 becomes 180 by 90, from y = 0 to 90.
            target = QRectF(-fitted.width() / 2, half - fitted.height(), fitted.width(), fitted.height());
            painter.drawImage(target, picture);
            // The reflection: the picture mirrored below its foot, fading out.
            PainterStateGuard reflection(&painter);
            painter.setOpacity(0.25);
            // The top 35 percent of the flipped picture is the foot of the original, drawn at the
            // same scale.
            painter.drawImage(QRectF(target.left(), half, target.width(), target.height() * 0.35),
                              picture.mirrored(false, true), QRectF(0, 0, picture.width(), picture.height() * 0.35));
        } else {
            painter.fillRect(target, QColor(40, 40, 40));
        }
        painter.setPen(QPen(index == m_selected ? QColor(230, 230, 230) : QColor(90, 90, 90), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(target);
    }
    if (m_selected >= 0) {
        // The title belongs to the new selection at once, even while its cover is still gliding
        // in.
        const VLCoverFlowItem item = m_dataSource->coverFlowViewItemAtIndex(this, m_selected);
        painter.setPen(Qt::white);
        const QRectF titleRect(0, height() * 0.45 + half * 1.4, width(), painter.fontMetrics().height() + 2);
        painter.drawText(titleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(item.title, Qt::ElideMiddle, width() - 20));
    }
}

void VLCoverFlowView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = indexAt(event->position());
    if (index >= 0)
        setSelectedIndex(index);
    event->accept();
}

void VLCoverFlowView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position());
    // The first press of a double click has already selected the cover and begun a glide, so the
    // item now under the pointer is compared with the selection before it is activated.
    if (index >= 0 && index == m_selected)
        emit itemActivated(index);
    event->accept();
}

void VLCoverFlowView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    // The ends need no test here: -1 from the first item is clamped to 0, and an empty row is
    // ignored.
    case Qt::Key_Left: setSelectedIndex(m_selected - 1); break;
    case Qt::Key_Right: setSelectedIndex(m_selected + 1); break;
    case Qt::Key_Home: setSelectedIndex(0); break;
    case Qt::Key_End: setSelectedIndex(m_count - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selected >= 0)
            emit itemActivated(m_selected);
        break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void VLCoverFlowView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    // The axis with the larger movement counts. Small deltas add up: three of -50 make 150, which
    // is one step with 30 kept. Division rounds toward zero, so both directions behave alike.
    m_wheelRemainder += std::abs(delta.x()) > std::abs(delta.y()) ? -delta.x() : -delta.y();
    const int steps = m_wheelRemainder / 120;  // one notch, one cover
    m_wheelRemainder -= steps * 120;
    if (steps != 0)
        setSelectedIndex(m_selected + steps);
    event->accept();
}
