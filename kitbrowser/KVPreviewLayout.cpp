/*
 * Sizes and places a preview beside a cell on the screen. layout first scales the preview, then
 * shifts its attach point vertically, and last chooses the side. Scaling comes first because the
 * later checks use the scaled height and width.
 */
#include "KVPreviewLayout.h"

namespace KVPreviewLayout {

double imageHeightFor(const QSizeF &picture)
{
    if (picture.isEmpty())
        return ImageHeightWithoutPicture;
    return qMax(picture.height(), MinimumImageHeight);
}

Result layout(const Input &in)
{
    Result out;
    const QRectF V = in.visibleScreen.adjusted(ScreenMargin, ScreenMargin, -ScreenMargin, -ScreenMargin);
    const double vMinX = V.left(), vMaxX = V.right(), vMinY = V.top(), vMaxY = V.bottom();  // y-up
    double s = in.previewSize.height() > 0 ? 0.9 * V.height() / in.previewSize.height() : 1;
    // Fitting the screen height must not take the image beyond its own limit, so the smaller scale
    // wins.
    if (in.imageViewHeight * s > in.imageHeight && in.imageViewHeight > 0)
        s = in.imageHeight / in.imageViewHeight;
    out.scale = s;
    const double H = in.previewSize.height() * s;
    out.imageViewHeight = in.imageViewHeight * s;
    const double W = out.imageViewHeight + ImageSideMargin;
    out.previewSize = QSizeF(W, H);

    QPointF attach(in.cellFrame.x(), in.cellFrame.y() + in.cellFrame.height() / 2);
    // Kept before the shifts below, so it goes on marking the cell.
    out.targetPoint = attach;
    const QPointF S = in.windowOrigin + attach;
    // With y up, a centre at 750, height 200 and top limit 800 overshoot by 50, so the point moves
    // down 50.
    if (S.y() + H / 2 > vMaxY)
        attach.ry() -= S.y() + H / 2 - vMaxY;
    else if (S.y() - H / 2 < vMinY)
        attach.ry() += vMinY - (S.y() - H / 2);

    if (S.x() - W - ArrowClearance >= vMinX) {
        out.side = 0;
    } else if (vMaxX - S.x() > S.x() - vMinX) {
        out.side = 2;
        attach.rx() = in.cellFrame.x() + in.cellFrame.width();
        const double screenX = in.windowOrigin.x() + attach.x();
        if (screenX + W + ArrowClearance > vMaxX)
            attach.rx() -= screenX + W + ArrowClearance - vMaxX;
    } else {
        // The left has at least as much room as the right, so the point moves right by what is
        // lacking.
        out.side = 0;
        attach.rx() += vMinX - (S.x() - W - ArrowClearance);
    }
    out.attachPoint = attach;
    return out;
}

}  // namespace KVPreviewLayout
