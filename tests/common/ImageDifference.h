#pragma once
// How far apart two bitmaps of the same size and format are: the largest difference of any byte of
// their pixels, in 1/255 steps for 8-bit samples.
#include <QImage>

#include <algorithm>
#include <cstdlib>

inline int largestByteDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    const qsizetype bytes = qsizetype(a.width()) * a.depth() / 8;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y), *q = b.constScanLine(y);
        for (qsizetype i = 0; i < bytes; ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}
