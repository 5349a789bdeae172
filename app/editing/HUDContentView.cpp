/*
 * Paints the panel's background, either the pill or a frame of nine pieces, from pictures loaded
 * once at construction. For the frame, drawRect takes the picture sizes from pieceSizes, turns
 * them into rectangles with pieceLayout, keeps the pieces that piecesToDraw finds in the dirty
 * area and gets each picture from pictureFor. Layout is computed y up and converted by toPainter
 * only when drawing. A double click just posts a notification and leaves m_collapsed alone; the
 * state changes through setCollapsed.
 */
#include "HUDContentView.h"

#include "ImageDrawing.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "PainterStateGuard.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

const QString HUDContentView::CollapseInspectorNotification = QStringLiteral("ASCollapseInspectorNotification");

namespace {
QImage named(const char *name)
{
    return NamedImage::controlImage(QString::fromLatin1(name));
}
QSizeF sizeOf(const QImage &image)
{
    return ImageDrawing::naturalSize(image);
}
}  // namespace

HUDContentView::HUDContentView(QWidget *parent)
    : View(parent),
      m_collapsedImage(named("HUDCollapsed")),
      m_topLeftImage(named("HUDTopLeft")),
      m_topLeftImage2(named("HUDTopLeft2")),
      m_topCenterImage(named("HUDTopCenter")),
      m_topCenterImage2(named("HUDTopCenter2")),
      m_topRightImage(named("HUDTopRight")),
      m_topRightImage2(named("HUDTopRight2")),
      m_middleLeftImage(named("HUDMiddleLeft")),
      m_middleCenterImage(named("HUDMiddleCenter")),
      m_middleRightImage(named("HUDMiddleRight")),
      m_bottomLeftImage(named("HUDBottomLeft")),
      m_bottomCenterImage(named("HUDBottomCenter")),
      m_bottomRightImage(named("HUDBottomRight"))
{
    // These six pieces have the same picture in both looks, so the key flag passed here makes no
    // difference. The title row's entries in m_faded stay null, and pictureFor relies on that to
    // tell them apart.
    for (Piece piece : {BottomLeft, BottomRight, BottomEdge, LeftEdge, RightEdge, Body})
        m_faded[std::size_t(piece)] = fadedCopy(image(piece, true), BodyOpacity);
}

QImage HUDContentView::fadedCopy(const QImage &image, double opacity)
{
    if (image.isNull())
        return {};
    // In premultiplied form, scaling all four samples by one factor lowers the opacity and keeps
    // the colour; with straight alpha it would darken the colour too. At 0.953 a sample of 200
    // becomes 190.6, rounded to 191, and an alpha of 255 becomes 243. The work is done on a copy,
    // so the picture passed in is unchanged.
    QImage faded = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < faded.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            const QRgb p = line[x];
            auto scaled = [opacity](int sample) { return int(std::lround(sample * opacity)); };
            line[x] = qRgba(scaled(qRed(p)), scaled(qGreen(p)), scaled(qBlue(p)), scaled(qAlpha(p)));
        }
    }
    return faded;
}

QImage HUDContentView::pictureFor(Piece piece, bool key) const
{
    // A null entry means a title row piece, or a picture that could not be loaded; the latter is
    // null from image() as well.
    const QImage &faded = m_faded[std::size_t(piece)];
    return faded.isNull() ? image(piece, key) : faded;
}

HUDContentView::~HUDContentView() = default;

void HUDContentView::setCollapsed(bool collapsed)
{
    // Stored before the signal goes out, so a slot that reads isCollapsed() gets the new state.
    // The signal is sent even when the value is the same as before.
    m_collapsed = collapsed;
    Q_EMIT outlineChanged();
    setNeedsDisplay();
}

// When no window of the application is active, activeWindow() is null and the answer is false.
bool HUDContentView::drawsKeyLook() const
{
    // The window that takes typing; a tool window's isActiveWindow() may follow the main window's.
    return QApplication::activeWindow() == window();
}

HUDContentView::PieceSizes HUDContentView::pieceSizes() const
{
    // Filled by position, so the order must follow the members of PieceSizes. The body's picture
    // is left out because the layout does not need its size.
    return {sizeOf(m_topLeftImage),    sizeOf(m_topCenterImage),   sizeOf(m_topRightImage),
            sizeOf(m_middleLeftImage), sizeOf(m_middleRightImage), sizeOf(m_bottomLeftImage),
            sizeOf(m_bottomCenterImage), sizeOf(m_bottomRightImage)};
}

std::array<HUDContentView::PieceLayout, HUDContentView::PieceCount> HUDContentView::pieceLayout(const QSizeF &bounds,
                                                                                                  const PieceSizes &s)
{
    const double W = bounds.width(), H = bounds.height();
    // The left corners and the top right one set the grid. With bounds of 200 by 300, a top left
    // of 10 by 20, a top right 12 wide and a bottom left 8 high, wm is 178 and hm is 272, so the
    // body is (10, 8, 178, 272).
    const double wl = s.topLeft.width(), ht = s.topLeft.height(), wr = s.topRight.width(), hb = s.bottomLeft.height();
    const double wm = W - wl - wr, hm = H - hb - ht;
    const auto whole = [](const QSizeF &size) { return QRectF(QPointF(0, 0), size); };
    std::array<PieceLayout, PieceCount> pieces{};
    // The title row sits at the top-left corner's height; the right column at the top-right's width.
    pieces[TopLeft] = {QRectF(0, H - ht, wl, ht), whole(s.topLeft), 1.0};
    pieces[TopRight] = {QRectF(W - wr, H - ht, wr, s.topRight.height()), whole(s.topRight), 1.0};
    pieces[BottomLeft] = {QRectF(0, 0, s.bottomLeft.width(), hb), whole(s.bottomLeft), BodyOpacity};
    pieces[BottomRight] = {QRectF(W - wr, 0, s.bottomRight.width(), s.bottomRight.height()), whole(s.bottomRight), BodyOpacity};
    // Source and target are both ht high, so the top edge is stretched across only and its rows
    // line up with the corner's; the bottom edge does the same with hb.
    pieces[TopEdge] = {QRectF(wl, H - ht, wm, ht), QRectF(0, 0, s.topCenter.width(), ht), 1.0};
    pieces[BottomEdge] = {QRectF(wl, 0, wm, hb), QRectF(0, 0, s.bottomCenter.width(), hb), BodyOpacity};
    // The side columns are stretched along the height only: source and target have the same width,
    // wl on the left and wr on the right.
    pieces[LeftEdge] = {QRectF(0, hb, wl, hm), QRectF(0, 0, wl, s.middleLeft.height()), BodyOpacity};
    pieces[RightEdge] = {QRectF(W - wr, hb, wr, hm), QRectF(0, 0, wr, s.middleRight.height()), BodyOpacity};
    // The empty source marks a piece without a cut-out; drawRect passes it on without flipping it.
    pieces[Body] = {QRectF(wl, hb, wm, hm), QRectF(), BodyOpacity};
    return pieces;
}

QList<HUDContentView::Piece> HUDContentView::piecesToDraw(const QSizeF &bounds, const PieceSizes &sizes, const QRectF &dirty)
{
    QList<Piece> drawn;
    const auto pieces = pieceLayout(bounds, sizes);
    // Going through the enum values in order keeps the result in drawing order. QRectF::intersects
    // is false for rectangles that only share an edge and for those without width or height, so
    // such pieces are left out.
    for (int i = 0; i < PieceCount; ++i)
        if (pieces[std::size_t(i)].rect.intersects(dirty))
            drawn.append(Piece(i));
    return drawn;
}

QImage HUDContentView::image(Piece piece, bool key) const
{
    // Only the title row has a second picture for a window that is not key; the other pieces
    // ignore the flag.
    switch (piece) {
    case TopLeft: return key ? m_topLeftImage : m_topLeftImage2;
    case TopRight: return key ? m_topRightImage : m_topRightImage2;
    case TopEdge: return key ? m_topCenterImage : m_topCenterImage2;
    case BottomLeft: return m_bottomLeftImage;
    case BottomRight: return m_bottomRightImage;
    case BottomEdge: return m_bottomCenterImage;
    case LeftEdge: return m_middleLeftImage;
    case RightEdge: return m_middleRightImage;
    case Body: return m_middleCenterImage;
    }
    return {};
}

void HUDContentView::drawRect(QPainter *painter, const QRectF &dirty)
{
    {
        PainterStateGuard saved(painter);
        // Source mode replaces the pixels. With the default mode a transparent fill would change
        // nothing, and the translucent pieces would grow denser with each repaint. The guard ends
        // with this block, so the pictures are blended normally again.
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(toPainter(dirty), Qt::transparent);
    }
    const QRectF b = bounds();
    if (m_collapsed) {
        if (!m_collapsedImage.isNull()) {
            ImageDrawing::drawAtPoint(painter, m_collapsedImage, toPainter(QPointF(0, 0)));
        } else {
            PainterStateGuard saved(painter);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(60, 60, 64));
            // A corner radius of half the height makes the ends round, which keeps the pill shape
            // without its picture.
            painter->drawRoundedRect(toPainter(b), b.height() * 0.5, b.height() * 0.5);
        }
        return;
    }
    const bool key = drawsKeyLook();
    const PieceSizes sizes = pieceSizes();
    const auto pieces = pieceLayout(b.size(), sizes);
    // Checked for all needed pieces before any is drawn, so one call never mixes frame pictures
    // with the plain panel. Pieces outside the dirty rectangle are not checked.
    bool missing = false;
    for (Piece piece : piecesToDraw(b.size(), sizes, dirty))
        missing = missing || image(piece, key).isNull();
    if (missing) {
        // A plain dark panel stands in for a frame whose pictures are not there.
        PainterStateGuard saved(painter);
        painter->setOpacity(BodyOpacity);
        painter->fillRect(toPainter(b), QColor(26, 26, 28));
        return;
    }
    for (Piece piece : piecesToDraw(b.size(), sizes, dirty)) {
        const PieceLayout &layout = pieces[std::size_t(piece)];
        const QImage picture = pictureFor(piece, key);
        // The layout measures the source from the picture's bottom edge, so it is flipped by the
        // picture's height before it is used for drawing.
        const QRectF source = layout.source.isNull()
                                  ? QRectF()
                                  : View::flipRect(layout.source, ImageDrawing::naturalSize(picture).height());
        // Faded already where the layout asks for less than full opacity.
        ImageDrawing::drawInRect(painter, picture, toPainter(layout.rect), source);
    }
}

void HUDContentView::mousePressEvent(QMouseEvent *event)
{
    // Counted before the button is looked at, so presses of other buttons reach the counter too.
    const int clicks = m_clicks.press(*event);
    if (clicks >= 2 && event->button() == Qt::LeftButton) {
        event->accept();
        NotificationCenter::defaultCenter().postNotification(CollapseInspectorNotification, this);
        return;
    }
    // A single press belongs to the window: dragging the background moves it.
    event->ignore();
}
