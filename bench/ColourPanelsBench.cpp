// Slider sweeps of the colour and picture panels on a large photo, as a drag across a slider makes
// them: every step changes the photo through the panel (one undo group for the whole drag, as the
// panel keeps it) and the canvas draws the page again at screen size. A sweep keeps up with the
// pointer while a step takes less than a frame (16.7 ms at 60 Hz). The adjustments, the transparency,
// the shadow's blur and two effects' sliders are swept.
//
// The photo is 6000 × 4000 (24 megapixels; 600 × 400 in the smoke run), read from a file with the
// program's downsampling to the screen on, as a placed photo is; the canvas is 1000 × 700 pixels.
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASImageAdjustPanel.h"
#include "ASImageEffectsPanel.h"
#include "ASShadowPanel.h"
#include "ASTransparencyPanel.h"
#include "BenchSupport.h"
#include "PageBenchSupport.h"
#include "CanvasBenchHost.h"
#include "HUDSlider.h"
#include "UndoManager.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

using BenchHost = BenchSupport::CanvasBenchHost;

struct PhotoPage {
    BenchSupport::DataFolder folder;
    std::unique_ptr<ASDocument> doc = std::make_unique<ASDocument>();
    BenchHost host;
    std::unique_ptr<ASGraphicView> canvas = std::make_unique<ASGraphicView>();
    std::shared_ptr<ASImage> photo = std::make_shared<ASImage>();
    QImage screen{1000, 700, QImage::Format_ARGB32_Premultiplied};

    PhotoPage()
    {
        const QSize size = BenchSupport::smokeRun() ? QSize(600, 400) : QSize(6000, 4000);
        QImage picture(size, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient ramp(0, 0, size.width(), size.height());
        ramp.setColorAt(0, QColor(30, 80, 160));
        ramp.setColorAt(1, QColor(230, 190, 90));
        painter.fillRect(picture.rect(), ramp);
        painter.end();
        const QString file = folder.path() + QStringLiteral("/photo.jpg");
        picture.save(file, "JPEG", 90);

        host.doc = doc.get();
        doc->undoManager()->disableUndoRegistration();
        photo->setBounds(QRectF(36, 36, 900, 600));
        doc->insertGraphic(photo, 0, 1, 0);
        photo->setImageFilePath(file, true, false, ASGraphic::FillImage);
        doc->undoManager()->enableUndoRegistration();
        canvas->initCommon();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(screen.size());
        canvas->setVisiblePageRect(QRectF(0, 0, 1000, 700));
        canvas->selectGraphic(photo);
    }
    void draw()
    {
        QPainter painter(&screen);
        canvas->render(&painter);
    }
};

// One sweep step: the slider moves by `stepSize` within [low, high] and the panel acts.
template <class Panel>
void sweep(benchmark::State &state, HUDSlider *(*sliderOf)(Panel &), void (*act)(Panel &), double low, double high, double stepSize)
{
    PhotoPage page;
    Panel panel;
    panel.view();
    panel.updateFromGraphicView(page.canvas.get());
    HUDSlider *slider = sliderOf(panel);
    UndoManager *undo = page.doc->undoManager();
    undo->beginUndoGrouping();  // the drag's group
    page.draw();
    double value = low;
    double direction = 1;
    for (auto _ : state) {
        value += direction * stepSize;
        if (value > high || value < low) {
            direction = -direction;
            value += 2 * direction * stepSize;
        }
        slider->setDoubleValue(value);
        act(panel);
        page.draw();
    }
    undo->endUndoGrouping();
    state.counters["steps per undo"] = benchmark::Counter(double(state.iterations()));
    state.counters["frames per step"] = benchmark::Counter(double(state.iterations()) * 16.7e-3,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BrightnessSweep(benchmark::State &state)
{
    sweep<ASImageAdjustPanel>(
        state, [](ASImageAdjustPanel &p) { return p.slider(ASImageAdjustPanel::Brightness); },
        [](ASImageAdjustPanel &p) { p.sliderAction(ASImageAdjustPanel::Brightness); }, 6, 100, 3);
}
BENCHMARK(BM_BrightnessSweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

void BM_SharpnessSweep(benchmark::State &state)
{
    sweep<ASImageAdjustPanel>(
        state, [](ASImageAdjustPanel &p) { return p.slider(ASImageAdjustPanel::Sharpness); },
        [](ASImageAdjustPanel &p) { p.sliderAction(ASImageAdjustPanel::Sharpness); }, 6, 100, 3);
}
BENCHMARK(BM_SharpnessSweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

void BM_TransparencySweep(benchmark::State &state)
{
    sweep<ASTransparencyPanel>(
        state, [](ASTransparencyPanel &p) { return p.transparencySlider(); },
        [](ASTransparencyPanel &p) { p.transparencyToolsAction(); }, 0.0, 1.0, 0.03);
}
BENCHMARK(BM_TransparencySweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

void BM_ShadowBlurSweep(benchmark::State &state)
{
    sweep<ASShadowPanel>(
        state, [](ASShadowPanel &p) { return p.slider(ASShadowPanel::Blur); },
        [](ASShadowPanel &p) { p.settingAction(ASShadowPanel::Blur, ASShadowPanel::FromSlider); }, 0, 100, 3);
}
BENCHMARK(BM_ShadowBlurSweep)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

// An effect kept on the photo and one of its sliders swept: the twirl's angle (a distortion that
// reads its whole input) and the bloom's intensity (a blur of the photo laid over it).
template <qint64 Kind, int Row>
void BM_EffectSweep(benchmark::State &state)
{
    sweep<ASImageEffectsPanel>(
        state,
        [](ASImageEffectsPanel &p) {
            p.selectKind(Kind);
            p.kindAction();
            p.addAction();
            return p.slider(Row);
        },
        [](ASImageEffectsPanel &p) { p.sliderAction(Row); }, 6, 100, 3);
}
BENCHMARK_TEMPLATE(BM_EffectSweep, 16, 1)->Name("BM_TwirlAngleSweep")->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);
BENCHMARK_TEMPLATE(BM_EffectSweep, 20, 1)->Name("BM_BloomIntensitySweep")->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<1000>);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
