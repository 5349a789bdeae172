#include "TwirlDistortionFilter.h"

#include "ImagingKernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A distortion can read any part of its input for a given output pixel.
QRect wholePlane()
{
    return QRect(-(1 << 29), -(1 << 29), 1 << 30, 1 << 30);
}

// The turn's cosine and sine by distance from the centre: the turn depends on the distance alone, so a
// table of it, read with linear interpolation, stands for a sine and a cosine at every pixel. Its
// step is chosen so that the sampled point moves by at most about a thousandth of a pixel from the
// exact one: the interpolation's error is at most step² / 8 × |second derivative| ≤ (4a² + 2a) / (8n²)
// of the radius for n steps and a turn a at the centre. A table that would have to be too long for
// that (a huge radius with many turns) is not made and every pixel takes its own sine and cosine.
class TurnTable
{
public:
    TurnTable(double radius, double angle)
        : m_radius(radius), m_angle(angle)
    {
        const double a = std::abs(angle);
        const double steps = std::ceil(std::sqrt(radius * (4 * a * a + 2 * a) / (8 * maxPointError)));
        if (!(steps <= maxSteps))
            return;
        const int n = std::max(16, int(steps));
        m_scale = n / radius;
        m_cos.resize(std::size_t(n) + 2);
        m_sin.resize(std::size_t(n) + 2);
        for (int i = 0; i <= n + 1; ++i) {
            const double f = 1.0 - std::min(1.0, i / m_scale / radius), turn = -angle * f * f;
            m_cos[std::size_t(i)] = std::cos(turn);
            m_sin[std::size_t(i)] = std::sin(turn);
        }
    }
    // The turn's cosine and sine at distance d (0 ≤ d < radius).
    void at(double d, double &c, double &s) const
    {
        if (m_cos.empty()) {
            const double f = 1.0 - d / m_radius, turn = -m_angle * f * f;
            c = std::cos(turn), s = std::sin(turn);
            return;
        }
        const double t = d * m_scale;
        const std::size_t i = std::min(std::size_t(t), m_cos.size() - 2);
        const double u = t - double(i);
        c = m_cos[i] + (m_cos[i + 1] - m_cos[i]) * u;
        s = m_sin[i] + (m_sin[i + 1] - m_sin[i]) * u;
    }

private:
    static constexpr double maxPointError = 1e-3;  // pixels
    static constexpr double maxSteps = 1 << 18;
    double m_radius, m_angle, m_scale = 0;
    std::vector<double> m_cos, m_sin;
};

// Turns each point within `radius` of `c` back by angle × (1 − d / radius)² about it. Outside the
// circle a pixel samples its own centre, which is the pixel itself: those are copied, and only the
// run of each row that crosses the circle is worked out.
ImageBuffer swirl(const ImageBuffer &source, const QRect &area, QString *error, QPointF c, double radius, double angle)
{
    ImageBuffer output = ImageBuffer::createUninitialized(area, error);
    if (output.isNull())
        return output;
    const bool turns = radius > 0 && std::isfinite(c.x()) && std::isfinite(c.y());
    const TurnTable table(turns ? radius : 1.0, angle);
    const QRect e = source.extent();
    const double r2 = radius * radius;
    const int w = area.width();
    // Pixels [from, to) of row y (area columns) as they are in the source, transparent outside it.
    const auto copy = [&](int y, float *out, int from, int to) {
        if (from >= to)
            return;
        const bool rowInside = y >= e.y() && y < e.y() + e.height();
        const int x0 = rowInside ? std::clamp(e.x() - area.x(), from, to) : to;
        const int x1 = rowInside ? std::clamp(e.x() + e.width() - area.x(), x0, to) : to;
        std::fill(out + 4 * from, out + 4 * x0, 0.0f);
        if (x1 > x0) {
            const float *in = source.row(y - e.y()) + 4 * (area.x() + x0 - e.x());
            std::copy(in, in + 4 * (x1 - x0), out + 4 * x0);
        }
        std::fill(out + 4 * x1, out + 4 * to, 0.0f);
    };
    parallelRows(area.height(), w, [&](int begin, int end) {
        for (int r = begin; r < end; ++r) {
            const int y = area.y() + r;
            float *out = output.row(r);
            const double py = y + 0.5, dy = py - c.y(), rest = r2 - dy * dy;
            if (!turns || !(rest > 0)) {
                copy(y, out, 0, w);
                continue;
            }
            // The columns whose centres may lie inside, one wider each side against rounding; each
            // is still tested below.
            const double half = std::sqrt(rest);
            const int from = int(std::clamp(std::floor(c.x() - half - 0.5) - area.x() - 1, 0.0, double(w)));
            const int to = int(std::clamp(std::ceil(c.x() + half - 0.5) - area.x() + 2, double(from), double(w)));
            copy(y, out, 0, from);
            copy(y, out, to, w);
            for (int x = from; x < to; ++x) {
                const double px = area.x() + x + 0.5, dx = px - c.x(), d2 = dx * dx + dy * dy;
                float *o = out + 4 * x;
                if (d2 >= r2) {
                    copy(y, out, x, x + 1);
                    continue;
                }
                double ct, st;
                table.at(std::sqrt(d2), ct, st);
                const RgbaPixel p = sampleBilinear(source, c.x() + ct * dx - st * dy, c.y() + st * dx + ct * dy);
                o[0] = p.r, o[1] = p.g, o[2] = p.b, o[3] = p.a;
            }
        }
    });
    return output;
}

}  // namespace

QVariantMap TwirlDistortionFilter::defaults() const
{
    return {{QStringLiteral("inputCenter"), QPointF(150, 150)}, {QStringLiteral("inputRadius"), 300.0}, {QStringLiteral("inputAngle"), M_PI}};
}

std::optional<QRect> TwirlDistortionFilter::outputExtent(const ImageInputs &inputs, const QVariantMap &) const
{
    return image(inputs, inputImageKey).extent();
}

QRect TwirlDistortionFilter::regionOfInterest(const QString &, const QRect &, const QVariantMap &) const
{
    return wholePlane();
}

ImageBuffer TwirlDistortionFilter::render(const ImageInputs &inputs, const QVariantMap &params, const QRect &area,
                                         QString *error) const
{
    return swirl(image(inputs, inputImageKey), area, error, pointParameter(params, QStringLiteral("inputCenter")),
                 number(params, QStringLiteral("inputRadius")), angleInRadians(number(params, QStringLiteral("inputAngle"))));
}
