#include "HueAdjustFilter.h"

#include "ImagingKernels.h"

#include <array>
#include <cmath>

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix multiply(const Matrix &a, const Matrix &b)
{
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
    return multiply(inverse(toYiq), multiply(rotate, toYiq));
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

ImageBuffer HueAdjustFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                    QString *error) const
{
    const double angle = number(params, QStringLiteral("inputAngle"));
    const Matrix md = hueMatrix(angle);
    float m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = float(md[i][j]);
    const bool neutral = angle == 0.0;
    return mapPixels(image(inputs, inputImageKey), area, error, [&](float *p) {
        const float a = p[3];
        if (neutral || a <= 0.0f)
            return;
        // The matrix is linear, so it applies to premultiplied colour directly; only the clamp needs
        // the alpha.
        const float r = p[0], g = p[1], b = p[2];
        for (int i = 0; i < 3; ++i)
            p[i] = std::clamp(m[i][0] * r + m[i][1] * g + m[i][2] * b, 0.0f, a);
    });
}
