/*
 * Builds small float images with known pixels, runs a filter chosen by name on them, and compares
 * the outcome channel by channel within a tolerance. Inputs travel to the filter as pointers, so
 * the images must outlive the call. The checks report through GoogleTest from void helpers: a
 * fatal failure leaves the helper only, and the calling test goes on.
 */
#pragma once
// Small builders shared by the image filter tests.
#include "ImageBuffer.h"
#include "ImageFilter.h"

#include <gtest/gtest.h>

// Colour (1, 0.5, 0) at alpha 0.5 is stored as (0.5, 0.25, 0, 0.5).
inline RgbaPixel premultiplied(float r, float g, float b, float a)
{
    return {r * a, g * a, b * a, a};
}

inline ImageBuffer solidImage(const QRect &extent, const RgbaPixel &p)
{
    ImageBuffer image = ImageBuffer::create(extent);
    image.fill(p);
    return image;
}

// One-pixel black and white squares, white where x + y is even.
inline ImageBuffer checkerboard(int width, int height)
{
    ImageBuffer image = ImageBuffer::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float v = (x + y) % 2 == 0 ? 1.0f : 0.0f;
            image.setPixel(x, y, {v, v, v, 1.0f});
        }
    return image;
}

// A deterministic image with every channel varied and partial alpha.
inline ImageBuffer patternImage(int width, int height)
{
    ImageBuffer image = ImageBuffer::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Alpha runs from 0.25 (remainder 0) to 1 (remainder 10, as at x = 1, y = 1), so no
            // pixel is fully transparent.
            const float a = 0.25f + 0.75f * float((x * 7 + y * 3) % 11) / 10.0f;
            image.setPixel(x, y, premultiplied(float(x % 5) / 4.0f, float(y % 7) / 6.0f, float((x + y) % 3) / 2.0f, a));
        }
    return image;
}

inline FilterResult runFilter(const QString &name, const ImageInputs &inputs, const QVariantMap &params = {},
                              std::optional<QRect> area = std::nullopt)
{
    auto filter = ImageFilter::create(name);
    EXPECT_TRUE(filter) << name.toStdString();
    // EXPECT_TRUE records the failure but does not stop, so this return keeps a null filter from
    // being called.
    if (!filter)
        return {};
    return filter->apply(inputs, params, area);
}

inline FilterResult runFilter(const QString &name, const ImageBuffer &input, const QVariantMap &params = {})
{
    return runFilter(name, {{ImageFilter::inputImageKey, &input}}, params);
}

inline void expectPixelNear(const RgbaPixel &actual, const RgbaPixel &expected, float tolerance, const char *what)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what << " red";
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what << " green";
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what << " blue";
    EXPECT_NEAR(actual.a, expected.a, tolerance) << what << " alpha";
}

inline void expectSameImage(const ImageBuffer &actual, const ImageBuffer &expected, float tolerance, const char *what)
{
    // Returning here on unequal extents keeps the loop from reading pixels one image lacks.
    ASSERT_EQ(actual.extent(), expected.extent()) << what;
    const QRect e = expected.extent();
    for (int y = e.y(); y < e.y() + e.height(); ++y)
        for (int x = e.x(); x < e.x() + e.width(); ++x) {
            const RgbaPixel a = actual.pixel(x, y), b = expected.pixel(x, y);
            if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance
                || std::abs(a.a - b.a) > tolerance) {
                // One failure is enough: a wholly different image would otherwise report every
                // pixel.
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") differs";
                return;
            }
        }
}
