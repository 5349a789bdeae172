#pragma once
// One camera picture as it leaves its source: the pixels (32-bit RGB, never mirrored), the source's
// running number of the frame, and when it was taken on the source's clock. Frames are shared and
// never changed once made, so any thread may hold one; the last holder frees it.
#include <QImage>

#include <memory>

struct VLVideoFrame {
    QImage image;
    qint64 frameNumber = 0;
    qint64 timestampUs = 0;
};

using VLVideoFramePtr = std::shared_ptr<const VLVideoFrame>;
