#pragma once
// The resize grip of the inspector window while it shows the font preview: a QSizeGrip drawn as
// "HUDResizeIcon" at (2, 14). Dragging it resizes the window with its top-left corner fixed, never
// below 495 by 148 points; on release the window's width and height are stored under the user
// defaults "ASFontPreviewWindowWidth" and "ASFontPreviewWindowHeight", where the inspector finds them
// the next time it shows the font preview. A double-click drag is left to the grip's usual handling.
#include "ClickCounter.h"

#include <QPoint>
#include <QSizeGrip>

class HUDResizeBox : public QSizeGrip
{
    Q_OBJECT
public:
    static constexpr int MinimumWidth = 495;
    static constexpr int MinimumHeight = 148;
    static const QString WidthKey;   // "ASFontPreviewWindowWidth"
    static const QString HeightKey;  // "ASFontPreviewWindowHeight"

    explicit HUDResizeBox(QWidget *parent);
    ~HUDResizeBox() override;

    // The window's new size for the mouse at `mouse` (screen pixels, y down) after a press at `press`
    // on a window `start` big: it follows the mouse, never below the minimum.
    static QSize resizedSize(const QSize &start, const QPoint &press, const QPoint &mouse);

    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_shouldResize = false;
    QPoint m_press;     // screen pixels
    QSize m_startSize;  // the window's, at the press
    ClickCounter m_clicks;
};
