// The Font panel's hot paths. Completion: one keystroke in the family box with 1,000 families in the
// list (100 in the smoke run), the letters matching late in the list, so the search runs far; once
// as the panel's completion alone, once as the key press the field receives (the completer, the
// choice of the family with its faces, the field's text). A font
// set on a text of 5,000 runs (500 in the smoke run; the runs kept apart by their colours) through the
// panel's size change, which converts every run on its own with its own undo registration, and the
// undo of that step, which gives every run its font back.
#include "ASDocument.h"
#include "ASFontPanel.h"
#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "PageBenchSupport.h"
#include "CanvasBenchHost.h"
#include "HUDComboBox.h"
#include "HUDWindowController.h"
#include "TextAttributes.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using BenchHost = BenchSupport::CanvasBenchHost;

struct Page {
    std::unique_ptr<ASDocument> doc = std::make_unique<ASDocument>();
    BenchHost host;
    std::unique_ptr<ASGraphicView> canvas;
    std::unique_ptr<HUDWindowController> inspector;
    std::shared_ptr<ASTextArea> box = std::make_shared<ASTextArea>();

    explicit Page(int runs)
    {
        host.doc = doc.get();
        AttributedString text;
        for (int i = 0; i < runs; ++i) {
            const QVariantMap attributes{{TextAttributes::Font, TextAttributes::makeFont(QStringLiteral("Liberation Sans"), 12)},
                                         {TextAttributes::Color, QColor::fromHsv(i % 360, 200, 200)}};
            text.append(AttributedString(QStringLiteral("word "), attributes));
        }
        box->setBounds(QRectF(20, 20, 400, 300));
        doc->undoManager()->disableUndoRegistration();
        doc->insertGraphic(box, 0, 1, 0);
        box->setContents(text);
        doc->undoManager()->enableUndoRegistration();
        canvas = std::make_unique<ASGraphicView>();
        canvas->initCommon();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(600, 600);
        canvas->setVisiblePageRect(QRectF(0, 0, 600, 600));
        canvas->selectGraphic(box);
        inspector = std::make_unique<HUDWindowController>(HUDWindowController::ContextualMode, nullptr);
    }
    ASFontPanel *panel()
    {
        auto *font = static_cast<ASFontPanel *>(inspector->panel(10));
        font->view();
        font->updateFromGraphicView(canvas.get());
        return font;
    }
};

void BM_CompletionPerKeyAmong1000Families(benchmark::State &state)
{
    const int count = BenchSupport::smokeRun() ? 100 : 1000;
    Page page(1);
    ASFontPanel *panel = page.panel();
    QStringList families;
    for (int i = 0; i < count; ++i)
        families.append(QStringLiteral("Family %1 Sans").arg(i, 4, 10, QLatin1Char('0')));
    panel->setFontFamilies(families);
    const QString typed = QStringLiteral("family %1").arg(count - 3, 4, 10, QLatin1Char('0'));
    for (auto _ : state) {
        const QString full = panel->completedString(ASFontPanel::Family, typed);
        benchmark::DoNotOptimize(full);
    }
    // One counter name for every case: the CSV form has one column per counter.
    state.counters["items"] = count;
}
BENCHMARK(BM_CompletionPerKeyAmong1000Families)->Unit(benchmark::kMicrosecond)->UseRealTime()->Apply(BenchSupport::atLeast<300>);

void BM_KeystrokeInFamilyBoxAmong1000Families(benchmark::State &state)
{
    const int count = BenchSupport::smokeRun() ? 100 : 1000;
    Page page(1);
    ASFontPanel *panel = page.panel();
    QStringList families;
    for (int i = 0; i < count; ++i)
        families.append(QStringLiteral("Family %1 Sans").arg(i, 4, 10, QLatin1Char('0')));
    panel->setFontFamilies(families);
    QLineEdit *field = panel->familyBox()->lineEdit();
    // The letters before the last key, then the last key as the keyboard delivers it.
    const QString before = QStringLiteral("family %1").arg(count - 3, 4, 10, QLatin1Char('0')).chopped(1);
    const QString last = QStringLiteral("%1").arg((count - 3) % 10);
    for (auto _ : state) {
        state.PauseTiming();
        field->setText(before);
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + last.toInt(), Qt::NoModifier, last);
        QCoreApplication::sendEvent(field, &press);
        benchmark::DoNotOptimize(panel->selectedFamilyIndex());
    }
    if (panel->selectedFamilyIndex() != count - 3)
        state.SkipWithError("the key did not complete to its family");
    state.counters["items"] = count;
}
BENCHMARK(BM_KeystrokeInFamilyBoxAmong1000Families)->Unit(benchmark::kMicrosecond)->UseRealTime()->Apply(BenchSupport::atLeast<300>);

// Setting the size from the size box on a page of runs, and undoing it: `timed` says which of the
// two each round measures (the set is the panel's, the undo the undo manager's work over the runs).
enum class Timed { Undo, SetAndUndo, Set };

void sizeRounds(benchmark::State &state, Timed timed)
{
    const int runs = BenchSupport::smokeRun() ? 500 : 5000;
    Page page(runs);
    ASFontPanel *panel = page.panel();
    UndoManager *undo = page.doc->undoManager();
    double size = 13;
    for (auto _ : state) {
        if (timed == Timed::Undo)
            state.PauseTiming();
        panel->sizeBox()->setEditText(QString::number(size));
        panel->fontToolsAction(ASFontPanel::SizeBox);
        if (timed == Timed::Set)
            state.PauseTiming();
        undo->closeEventGroup();
        if (timed == Timed::Undo)
            state.ResumeTiming();
        if (timed == Timed::Set) {
            undo->removeAllActions();
            state.ResumeTiming();
        } else {
            undo->undo();
        }
        size = size == 13 ? 14 : 13;
    }
    state.counters["items"] = runs;
}

void BM_UndoOfSizeOn5000Runs(benchmark::State &state) { sizeRounds(state, Timed::Undo); }
BENCHMARK(BM_UndoOfSizeOn5000Runs)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<300>);

void BM_SizeSetOn5000RunsAndUndone(benchmark::State &state) { sizeRounds(state, Timed::SetAndUndo); }
BENCHMARK(BM_SizeSetOn5000RunsAndUndone)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<300>);

void BM_SizeSetOn5000Runs(benchmark::State &state) { sizeRounds(state, Timed::Set); }
BENCHMARK(BM_SizeSetOn5000Runs)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(BenchSupport::atLeast<300>);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
