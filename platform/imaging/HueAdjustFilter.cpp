/*
 * Builds a single RGB matrix for the hue angle in double precision, then applies it to rows of
 * float pixels. pixelRowFunction makes the matrix once and picks the row routine for the
 * processor; render goes through the same function by way of renderByRows.
 */
#include "HueAdjustFilter.h"

#include "ImagingKernels.h"
#include "KernelTargets.h"

#include <array>
#include <cmath>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix multiply(const Matrix &a, const Matrix &b)
{
    // Must start at zero, as the loops add into it.
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                m[i][j] += a[i][k] * b[k][j];
    return m;
}

Matrix inverse(const Matrix &m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
                       - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
                       + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix inv{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Cofactor of (j, i), for the transpose.
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            // The cyclic indices carry the cofactor's sign, so no separate factor of −1 is needed.
            // For i = 0, j = 1 this gives m[2][1] m[0][2] − m[2][2] m[0][1].
            inv[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / det;
        }
    return inv;
}

// The whole rotation as one RGB matrix, so the per-pixel work is nine multiplications.
Matrix hueMatrix(double angle)
{
    const Matrix toYiq = {{{0.299, 0.587, 0.114}, {0.596, -0.274, -0.322}, {0.211, -0.523, 0.312}}};
    const double c = std::cos(angle), s = std::sin(angle);
    const Matrix rotate = {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    // Read right to left: to YIQ, rotate, back to RGB.
    return multiply(inverse(toYiq), multiply(rotate, toYiq));
}

struct HueMatrix
{
    float m[3][3];
};

// The matrix is linear, so it applies to premultiplied colour directly; only the clamp needs the
// alpha.
ALBUMORA_INLINE void hueRow(const HueMatrix &k, float *p, int count)
{
    for (int i = 0; i < count; ++i, p += 4) {
        // All four samples are copied first, because the loop overwrites p while later channels
        // still need the old colour.
        const float r = p[0], g = p[1], b = p[2], a = p[3];
        // Colour is held between 0 and alpha to stay valid when premultiplied: at alpha 0.5, a
        // result of 0.7 becomes 0.5.
        for (int c = 0; c < 3; ++c)
            p[c] = std::min(std::max(k.m[c][0] * r + k.m[c][1] * g + k.m[c][2] * b, 0.0f), std::max(a, 0.0f));
    }
}

void hueRowSse(const HueMatrix &k, float *p, int count)
{
    hueRow(k, p, count);
}
// The same inlined loop built for AVX2, so it may be called only where haveAvx2() is true.
ALBUMORA_AVX2 void hueRowAvx2(const HueMatrix &k, float *p, int count)
{
    hueRow(k, p, count);
}

}  // namespace

QVariantMap HueAdjustFilter::defaults() const
{
    return {{QStringLiteral("inputAngle"), 0.0}};
}

std::optional<QRect> HueAdjustFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

ImageFilter::PixelRowFunction HueAdjustFilter::pixelRowFunction(const QVariantMap &params) const
{
    const double angle = number(params, QStringLiteral("inputAngle"));
    // A zero angle skips the clamp too, so samples above alpha pass through unchanged.
    if (angle == 0.0)
        return [](float *, int) {};
    const Matrix md = hueMatrix(angle);
    HueMatrix k;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            k.m[i][j] = float(md[std::size_t(i)][std::size_t(j)]);
    if (haveAvx2())
        return [k](float *p, int count) { hueRowAvx2(k, p, count); };
    return [k](float *p, int count) { hueRowSse(k, p, count); };
}

ImageBuffer HueAdjustFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                    QString *error) const
{
    return renderByRows(inputs, params, area, error);
}
