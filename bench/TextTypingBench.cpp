// Typing into a text box of 5,000 characters edited in place on the canvas: one key press through the
// editor (its shortcut check, the edit, the merge-field checks of the selection and typing attributes,
// the box growing) and the paint it causes, with the caret in the middle of the text. One case has
// plain text, the other a merge field every fifty characters. The key is taken back, untimed, after
// each round, so the text keeps its length.
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "BenchSupport.h"
#include "CanvasBenchHost.h"
#include "PageBenchSupport.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using BenchSupport::PaintCounter;

void sendKey(QWidget *widget, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

struct Scene {
    std::unique_ptr<ASDocument> doc;
    BenchSupport::CanvasBenchHost host;
    std::unique_ptr<ASGraphicView> canvas;
    std::shared_ptr<ASTextArea> box;
    PaintCounter counter;
    TextView *editor = nullptr;

    explicit Scene(bool withFields)
    {
        const int length = BenchSupport::smokeRun() ? 500 : 5000;
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        using namespace TextAttributes;
        const QVariantMap style{{Font, makeFont(QStringLiteral("Liberation Sans"), 12)}, {Color, QColor(Qt::black)}};
        QString words;
        while (words.size() < length)
            words += words.size() % 400 > 390 ? QStringLiteral("end.\n") : QStringLiteral("word ");
        words.truncate(length);
        AttributedString text(words, style);
        if (withFields)
            for (int at = 20; at + 5 < length; at += 50)
                text.addAttribute(ASTextArea::MergeFieldAttributeName,
                                  QVariantMap{{QStringLiteral("ASPropertyName"), QStringLiteral("First")}}, at, 5);
        box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(20, 20, 560, 700));
        box->setContents(text);
        doc->insertGraphic(box, 0, 1, 0);
        canvas = std::make_unique<ASGraphicView>();
        canvas->initCommon();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(612, 792);
        canvas->setVisiblePageRect(QRectF(0, 0, 612, 792));
        canvas->installEventFilter(&counter);
        canvas->show();
        canvas->startEditingGraphic(box.get(), nullptr, false);
        editor = box->textEditor();
        if (editor) {
            editor->installEventFilter(&counter);
            editor->setSelectedRange({length / 2 + 2, 0});  // inside a word, beside no field
        }
        BenchSupport::settle(counter);
        doc->undoManager()->removeAllActions();
    }
    ~Scene()
    {
        canvas->endEditing();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void typeOneKey(benchmark::State &state, bool withFields)
{
    Scene s(withFields);
    if (!s.editor) {
        state.SkipWithError("the box opened no editor");
        return;
    }
    qint64 paints = 0;
    for (auto _ : state) {
        sendKey(s.editor, Qt::Key_A, QStringLiteral("a"));
        paints += BenchSupport::settle(s.counter);
        state.PauseTiming();
        sendKey(s.editor, Qt::Key_Backspace, QString());
        BenchSupport::settle(s.counter);
        state.ResumeTiming();
    }
    state.counters["paints"] = double(paints) / double(std::max<qint64>(1, state.iterations()));
    state.counters["characters"] = double(s.box->contents() ? s.box->contents()->length() : 0);
}

void BM_TypeInALongBox(benchmark::State &state)
{
    typeOneKey(state, false);
}
BENCHMARK(BM_TypeInALongBox)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<500>);

void BM_TypeInALongBoxWithMergeFields(benchmark::State &state)
{
    typeOneKey(state, true);
}
BENCHMARK(BM_TypeInALongBoxWithMergeFields)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<500>);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
