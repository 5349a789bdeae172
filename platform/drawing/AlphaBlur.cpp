#include "AlphaBlur.h"

#include "ParallelWork.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr std::size_t kThreadedPixels = 512 * 1024;

// Fixed-point reciprocal of a box width: value = (sum × inverse + half) >> 24.
std::uint64_t reciprocal(int width)
{
    return std::uint64_t(std::llround(double(1u << 24) / width));
}

void boxRow(const std::uint8_t *src, std::uint8_t *dst, int n, int radius, std::uint64_t inverse)
{
    std::uint64_t sum = 0;
    for (int i = 0; i <= radius && i < n; ++i)
        sum += src[i];
    for (int x = 0; x < n; ++x) {
        dst[x] = std::uint8_t(std::min<std::uint64_t>(255, (sum * inverse + (1u << 23)) >> 24));
        if (x + radius + 1 < n)
            sum += src[x + radius + 1];
        if (x - radius >= 0)
            sum -= src[x - radius];
    }
}

// The vertical box keeps one running sum per column and slides it down the rows, so memory is read
// row by row.
// Columns first to last (exclusive) of a plane `width` samples wide.
void boxColumns(const std::uint8_t *src, std::uint8_t *dst, int width, int first, int last, int height, int radius,
                std::uint64_t inverse, std::vector<std::uint32_t> &sums)
{
    const int n = last - first;
    const auto row = [&](auto *plane, int y) { return plane + std::size_t(y) * width + first; };
    for (int y = 0; y <= radius && y < height; ++y) {
        const std::uint8_t *in = row(src, y);
        for (int x = 0; x < n; ++x)
            sums[x] += in[x];
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t *out = row(dst, y);
        for (int x = 0; x < n; ++x)
            out[x] = std::uint8_t(std::min<std::uint64_t>(255, (sums[x] * inverse + (1u << 23)) >> 24));
        if (y + radius + 1 < height) {
            const std::uint8_t *add = row(src, y + radius + 1);
            for (int x = 0; x < n; ++x)
                sums[x] += add[x];
        }
        if (y - radius >= 0) {
            const std::uint8_t *remove = row(src, y - radius);
            for (int x = 0; x < n; ++x)
                sums[x] -= remove[x];
        }
    }
}

}  // namespace

std::vector<int> gaussianBoxWidths(double sigma)
{
    if (!(sigma > 0) || !std::isfinite(sigma))
        return {};
    // Three boxes of widths wl or wl + 2 whose variances, (w² − 1) / 12 each, add up to sigma².
    const int n = 3;
    const double ideal = std::sqrt(12 * sigma * sigma / n + 1);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double idealCount =
        (12 * sigma * sigma - n * lower * lower - 4 * n * lower - 3 * n) / (-4.0 * lower - 4);
    const int count = int(std::lround(idealCount));
    std::vector<int> widths;
    bool any = false;
    for (int i = 0; i < n; ++i) {
        widths.push_back(i < count ? lower : upper);
        any = any || widths.back() > 1;
    }
    if (!any)
        return {};
    return widths;
}

int gaussianBlurBands(int width, int height, int threads)
{
    // Below about half a megapixel the hand-off to the pool costs more than it saves.
    const std::size_t pixels = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    if (threads <= 1 || pixels < kThreadedPixels)
        return 1;
    return std::min(threads * 2, std::max(1, std::min(width, height) / 16));
}

void gaussianBlurAlpha(std::vector<std::uint8_t> &plane, int width, int height, double sigma)
{
    if (width <= 0 || height <= 0 || plane.size() < std::size_t(width) * std::size_t(height))
        return;
    const std::vector<int> widths = gaussianBoxWidths(sigma);
    if (widths.empty())
        return;
    std::vector<std::uint8_t> scratch(plane.size());
    // Rows are independent in the horizontal passes and columns in the vertical ones, so they can be
    // cut into bands for the thread pool.
    const int bands = gaussianBlurBands(width, height, ParallelWork::threadCount());
    const auto forEachBand = [&](const std::function<void(int)> &work) {
        if (bands == 1)
            work(0);
        else
            ParallelWork::forEach(bands, work);
    };
    for (int w : widths) {
        if (w <= 1)
            continue;
        const int radius = w / 2;
        const std::uint64_t inverse = reciprocal(w);
        forEachBand([&](int band) {
            const int first = int(qint64(height) * band / bands), last = int(qint64(height) * (band + 1) / bands);
            for (int y = first; y < last; ++y) {
                const std::size_t offset = std::size_t(y) * width;
                boxRow(plane.data() + offset, scratch.data() + offset, width, radius, inverse);
            }
        });
        plane.swap(scratch);
    }
    for (int w : widths) {
        if (w <= 1)
            continue;
        const int radius = w / 2;
        const std::uint64_t inverse = reciprocal(w);
        forEachBand([&](int band) {
            const int first = int(qint64(width) * band / bands), last = int(qint64(width) * (band + 1) / bands);
            std::vector<std::uint32_t> sums(std::size_t(last - first), 0u);
            boxColumns(plane.data(), scratch.data(), width, first, last, height, radius, inverse, sums);
        });
        plane.swap(scratch);
    }
}
