#pragma once
// What the programs that measure the canvas give it to stand on: a host that answers for one page
// document on a white backdrop at a zoom the program sets, and a counter of the paints a widget
// receives (a change should cost one), and the timing of one canvas command at a time.
#include "ASCanvasHost.h"
#include "ASDocument.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <functional>

namespace BenchSupport {

class CanvasBenchHost : public ASCanvasHost
{
public:
    ASDocument *document() const override { return doc; }
    double zoomFactor() const override { return zoom; }
    bool selectedPageIsSpread() const override { return false; }
    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override { painter->fillRect(rect, Qt::white); }
    void drawBackgroundImage(QPainter *, const QRectF &, const QRectF &) override {}
    ASDocument *doc = nullptr;
    double zoom = 1.0;
};

class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};

// Runs what a command left to do on the event loop, the paint among it; answers the paints.
inline int settle(PaintCounter &counter)
{
    counter.paints = 0;
    QApplication::processEvents();
    QApplication::processEvents();
    return counter.paints;
}

// Times one command per iteration; its paint and the reset that puts the page back are not timed.
// Sets the "paints" counter to the paints one command caused.
inline void timeCommand(benchmark::State &state, PaintCounter &counter, const std::function<void()> &command,
                        const std::function<void()> &reset)
{
    qint64 paints = 0;
    for (auto _ : state) {
        command();
        state.PauseTiming();
        paints += settle(counter);
        reset();
        settle(counter);
        state.ResumeTiming();
    }
    state.counters["paints"] = double(paints) / double(state.iterations());
}

}  // namespace BenchSupport
