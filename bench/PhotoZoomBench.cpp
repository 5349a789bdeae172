// A 24-megapixel photo on the canvas whose size on screen changes at every step, so that its picture is
// rendered again each time: resized one point a step at zoom 1 (what dragging a resize knob or the
// crop's zoom does), the same at zoom 4 and with an adjustment, and the view zoomed through its steps
// and back; beside them a plain redraw at zoom 4. Each step
// renders the picture and draws it into a window-sized bitmap, as the canvas's paint would; a case
// reports milliseconds per step. A smoke run uses a small photo.
#include "ASDrawContext.h"
#include "ASImage.h"
#include "PageBenchSupport.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace {

QSize PhotoPixels(6000, 4000);    // 600 × 400 in a smoke run
QSizeF PhotoPoints(600, 400);     // 60 × 40 in a smoke run
QSize WindowPixels(1600, 1000);   // 200 × 120 in a smoke run

// Detail everywhere, so that no reduction has an easy time: a gradient under fine diagonal lines.
QImage photo()
{
    QImage image(PhotoPixels, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor(230, 120, 40));
    gradient.setColorAt(1, QColor(30, 90, 160));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
    for (int x = 0; x < image.width(); x += 9)
        painter.drawLine(x, 0, x + image.height() / 3, image.height());
    painter.end();
    return image;
}

// The photo on its own, or brightened, which sends it through the adjustments at every rendering.
std::shared_ptr<ASImage> placedPhoto(bool adjusted = false)
{
    static const QImage picture = photo();
    auto graphic = std::make_shared<ASImage>();
    graphic->setImage(picture, ASGraphic::FillImage);
    graphic->setBounds(QRectF(QPointF(20, 20), PhotoPoints));
    if (adjusted)
        graphic->setBrightness(0.1);
    return graphic;
}

// One paint of the window at the zoom, the photo's top left corner in view.
void paintWindow(QImage &window, ASImage &graphic, double zoom)
{
    window.fill(Qt::white);
    QPainter painter(&window);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(zoom, zoom);
    graphic.drawInView(&painter, ASDrawContext::screen(zoom), false);
}

// Resized one point wider a step (and back again after 40), proportions kept, at the zoom.
void resizeSteps(benchmark::State &state, double zoom, bool adjusted = false)
{
    const std::shared_ptr<ASImage> graphic = placedPhoto(adjusted);
    QImage window(WindowPixels, QImage::Format_ARGB32_Premultiplied);
    paintWindow(window, *graphic, zoom);
    int step = 0;
    for (auto _ : state) {
        const double grow = double(step < 40 ? step : 80 - step);
        step = (step + 1) % 80;
        const double w = PhotoPoints.width() + grow;
        graphic->setBounds(QRectF(QPointF(20, 20), QSizeF(w, w * PhotoPoints.height() / PhotoPoints.width())));
        paintWindow(window, *graphic, zoom);
        benchmark::DoNotOptimize(window.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_PhotoResizeStepAtZoom1(benchmark::State &state)
{
    resizeSteps(state, 1.0);
}
BENCHMARK(BM_PhotoResizeStepAtZoom1)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

void BM_PhotoResizeStepAtZoom4(benchmark::State &state)
{
    resizeSteps(state, 4.0);
}
BENCHMARK(BM_PhotoResizeStepAtZoom4)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

void BM_AdjustedPhotoResizeStepAtZoom1(benchmark::State &state)
{
    resizeSteps(state, 1.0, true);
}
BENCHMARK(BM_AdjustedPhotoResizeStepAtZoom1)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

// The view's zoom stepped from a quarter up to four times and back down, one paint a step.
void BM_PhotoZoomStep(benchmark::State &state)
{
    static constexpr std::array<double, 12> Zooms = {0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0, 3.0, 2.0, 1.0, 0.5};
    const std::shared_ptr<ASImage> graphic = placedPhoto();
    QImage window(WindowPixels, QImage::Format_ARGB32_Premultiplied);
    std::size_t step = 0;
    for (auto _ : state) {
        paintWindow(window, *graphic, Zooms[step]);
        step = (step + 1) % Zooms.size();
        benchmark::DoNotOptimize(window.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhotoZoomStep)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

// Drawn again at zoom 4 with nothing changed: what every other paint of the canvas costs.
void BM_PhotoRedrawAtZoom4(benchmark::State &state)
{
    const std::shared_ptr<ASImage> graphic = placedPhoto();
    QImage window(WindowPixels, QImage::Format_ARGB32_Premultiplied);
    paintWindow(window, *graphic, 4.0);
    for (auto _ : state) {
        paintWindow(window, *graphic, 4.0);
        benchmark::DoNotOptimize(window.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhotoRedrawAtZoom4)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<500>);

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun()) {
        PhotoPixels = QSize(600, 400);
        PhotoPoints = QSizeF(60, 40);
        WindowPixels = QSize(200, 120);
    }
    return BenchSupport::runWithApplication(argc, argv);
}
