#pragma once
// Sizing and placing a kit or graphic preview beside its cell (resizePreviewView of the controller),
// as a pure function in y-up points: window coordinates with the origin at the controller window's
// bottom-left, screen coordinates with the origin at the primary screen's bottom-left.
//
//   1. V is the visible frame of the window's screen, inset by 10 on every side.
//   2. s = 0.9 V.height / preview height; when the image view's height × s exceeds the image height,
//      s = image height / image view height. The preview's height becomes preview height × s, and the
//      image view's height (which keeps its proportion of the preview) image view height × s.
//   3. The width becomes that image height + 40: the picture area is square.
//   4. The attach and target points are the middle of the cell's left edge; S is that point on the
//      screen.
//   5. Kept on screen vertically: the attach point moves down by what the preview would stick out
//      above V (S.y + H / 2 above V's top), or up by what it would stick out below; the target stays.
//   6. Left of the cell (side 0) when S.x − W − 50 is at or right of V's left edge; else, when there is
//      more room right of S than left of it, right of the cell (side 2): the attach point moves to the
//      cell's right edge, and left by what would pass V's right edge (its screen x + W + 50); else side
//      0 with the attach point moved right by V's left edge − (S.x − W − 50).
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace KVPreviewLayout {

inline constexpr double ImageHeightWithoutPicture = 864;
inline constexpr double MinimumImageHeight = 400;
inline constexpr double ScreenMargin = 10;
inline constexpr double ImageSideMargin = 40;
inline constexpr double ArrowClearance = 50;
inline constexpr double ArrowBaseWidth = 50;
inline constexpr double ArrowHeight = 30;

// The image height a preview is sized for: 864 without a picture, else the picture's height but at
// least 400.
double imageHeightFor(const QSizeF &picture);

struct Input {
    QSizeF previewSize;       // the preview view as made
    double imageViewHeight;   // its image view's height as made
    QRectF cellFrame;         // the cell, window coordinates (y-up)
    QPointF windowOrigin;     // the window's bottom-left corner on the screen (y-up)
    QRectF visibleScreen;     // the visible frame of the window's screen (y-up), not inset
    double imageHeight;
};

struct Result {
    int side = 0;              // 0 left of the cell, 2 right of it
    QSizeF previewSize;
    double imageViewHeight = 0;
    double scale = 1;
    QPointF attachPoint;       // window coordinates (y-up)
    QPointF targetPoint;       // window coordinates (y-up)
};

Result layout(const Input &input);

}  // namespace KVPreviewLayout
