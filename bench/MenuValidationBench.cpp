// The main window's menu validation as the program runs it: the real program started on a library of
// one page holding 5,000 rectangles (200 in a smoke run), every one of them selected on the design
// area's canvas. Timed: one validation pass over every menu of the menu bar, each menu judging its
// items as it does when it opens (the window's rule table and the canvas's table each read their
// state once per menu), and apart what one menu's pass reads of each. Reports the menus and items
// judged per pass. Also Select All on those graphics.
#include "ASAlbumLibraryController.h"
#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditController.h"
#include "ASGraphicRevision.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "ASWindowController.h"
#include "AlbumoraResources.h"
#include "BenchSupport.h"
#include "PageBenchSupport.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

int Graphics = 5000;
constexpr double PageSide = 864.0;

// One album "Menus" of one page "Menus" holding the rectangles, written by the model.
bool writeLibrary()
{
    const QString scrapbooks = ASAlbumLibraryController::scrapbooksPath();
    QDir(scrapbooks).removeRecursively();
    const QString folder = stringByAppendingPathComponent(scrapbooks, QStringLiteral("Menus"));
    if (!QDir().mkpath(folder))
        return false;
    ASDocument document;
    QVariantMap info = ASDocument::defaultDimensionInfo();
    for (const char *key : {"pageWidth", "pageHeight", "labelWidth", "labelHeight"})
        info[QString::fromLatin1(key)] = PageSide;
    document.setDimensionInfo(info);
    BenchSupport::Numbers n(2718u);
    for (int i = 0; i < Graphics; ++i) {
        auto g = std::make_shared<ASRectangle>();
        const double w = n.real(8, 40), h = n.real(8, 40);
        g->setBounds(QRectF(n.real(0, PageSide - w), n.real(0, PageSide - h), w, h));
        g->setFillType(1);
        g->setFillColor(QColor::fromRgb(n.next() % 256, n.next() % 256, n.next() % 256));
        document.insertGraphic(g, 0, document.layerCount() - 1, 0);
    }
    const QString page = stringByAppendingPathComponent(folder, QStringLiteral("Menus.albumora"));
    QString error;
    if (!document.saveToFile(page, QStringLiteral("Albumora Format"), &error))
        return false;
    const QVariantMap album{{QStringLiteral("PagePaths"), QVariantList{page}},
                            {QStringLiteral("PageNames"), QVariantList{QStringLiteral("Menus")}},
                            {QStringLiteral("PageSpreads"), QVariantList{false}},
                            {QStringLiteral("SelectedPageIndex"), qint64(0)},
                            {QStringLiteral("PageWidth"), PageSide},
                            {QStringLiteral("PageHeight"), PageSide}};
    if (!PropertyList::writeXmlFile(stringByAppendingPathComponent(folder, QStringLiteral("Menus.albumoraad")), album))
        return false;
    return PropertyList::writeXmlFile(ASAlbumLibraryController::libraryFilePath(),
                                      QVariantMap{{QStringLiteral("AlbumPaths"), QVariantList{folder}},
                                                  {QStringLiteral("AlbumNames"), QVariantList{QStringLiteral("Menus")}},
                                                  {QStringLiteral("SelectedAlbumIndex"), qint64(0)}});
}

ASGraphicView *designCanvas(const ASAppController &app)
{
    const ASWindowController *window = app.windowController();
    const ASEditController *edit = window ? window->editController() : nullptr;
    return edit ? edit->selectedGraphicView() : nullptr;
}

// The program, started once for every case and ended before the application goes.
struct Program {
    ASApplicationContext::Scope scope;
    std::unique_ptr<ASAppController> app;
    ASGraphicView *canvas = nullptr;
    QList<QMenu *> menus;
    QString error;

    Program()
    {
        if (!ASAppController::initialize()) {
            error = QStringLiteral("the program's folders could not be made");
            return;
        }
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("SkipWelcomeWindow"));
        if (!writeLibrary()) {
            error = QStringLiteral("the library could not be written");
            return;
        }
        app = std::make_unique<ASAppController>();
        app->setTerminator([](QObject *) {});
        app->applicationDidFinishLaunching(nullptr);
        // The page opens on the program's own timers.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            canvas = designCanvas(*app);
            if (canvas && canvas->document() && canvas->document()->graphicsOnPage(0).last().size() == Graphics)
                break;
            canvas = nullptr;
        }
        if (!canvas) {
            error = QStringLiteral("the page did not open");
            return;
        }
        canvas->performAction(QStringLiteral("selectAll:"), nullptr);
        QApplication::processEvents();
        if (canvas->selectedGraphics(false).size() != Graphics) {
            error = QStringLiteral("the graphics were not all selected");
            return;
        }
        const auto *window = qobject_cast<QMainWindow *>(app->windowController()->window());
        menus = window->menuBar()->findChildren<QMenu *>();
    }
    ~Program()
    {
        if (app)
            app->myTerminateAction(nullptr);
        app.reset();
        QApplication::processEvents();
    }
};

std::unique_ptr<Program> &programSlot()
{
    static std::unique_ptr<Program> one;
    return one;
}

Program &program()
{
    if (!programSlot())
        programSlot() = std::make_unique<Program>();
    return *programSlot();
}

// Every menu of the menu bar judging its items, as each does when it opens.
void BM_ValidateEveryMenu(benchmark::State &state)
{
    Program &p = program();
    if (!p.error.isEmpty()) {
        state.SkipWithError(p.error.toUtf8().constData());
        return;
    }
    qsizetype items = 0;
    for (QMenu *menu : std::as_const(p.menus))
        items += menu->actions().size();
    for (auto _ : state) {
        for (QMenu *menu : std::as_const(p.menus))
            emit menu->aboutToShow();
    }
    // One pass must leave the canvas's commands enabled for the selection.
    const QAction *copy = p.app->windowController()->window()->findChild<QAction *>(QStringLiteral("copy:"));
    if (!copy || !copy->isEnabled())
        state.SkipWithError("Copy is not enabled with everything selected");
    state.counters["menus"] = double(p.menus.size());
    state.counters["items"] = double(items);
    state.counters["selected"] = double(Graphics);
}
BENCHMARK(BM_ValidateEveryMenu)->Unit(benchmark::kMicrosecond)->Apply(BenchSupport::atLeast<500>);

// What one menu's pass reads: the window's rule state, and the canvas's command state.
void BM_OnePassState(benchmark::State &state)
{
    Program &p = program();
    if (!p.error.isEmpty()) {
        state.SkipWithError(p.error.toUtf8().constData());
        return;
    }
    const int which = int(state.range(0));
    qsizetype unlocked = 0;
    for (auto _ : state) {
        if (which == 0) {
            unlocked += p.app->windowController()->menuState().unlockedSelected;
        } else {
            // As after any change of a graphic: what the canvas keeps is read again.
            if (which == 2)
                ASGraphicRevision::advance();
            unlocked += p.canvas->commandState().unlocked;
        }
    }
    benchmark::DoNotOptimize(unlocked);
    state.SetLabel(which == 0 ? "window's rule state" : which == 1 ? "canvas's command state" : "canvas's command state after a change");
}
BENCHMARK(BM_OnePassState)->ArgName("canvas")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Apply(BenchSupport::atLeast<300>);

// Select All over the page's graphics as the menu item runs it, the toolbar and the inspector
// following the new selection (each judges it once a notice), and apart the selection given up.
void BM_SelectAll(benchmark::State &state)
{
    Program &p = program();
    if (!p.error.isEmpty()) {
        state.SkipWithError(p.error.toUtf8().constData());
        return;
    }
    UndoManager *undo = p.canvas->document()->undoManager();
    for (auto _ : state) {
        state.PauseTiming();
        p.canvas->clearSelection();
        undo->removeAllActions();
        state.ResumeTiming();
        p.canvas->performAction(QStringLiteral("selectAll:"), nullptr);
    }
    if (p.canvas->selectedGraphics(false).size() != Graphics)
        state.SkipWithError("the graphics were not all selected");
    undo->removeAllActions();
    state.counters["selected"] = double(Graphics);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Apply(BenchSupport::atLeast<20>);

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun())
        Graphics = 200;
    const BenchSupport::DataFolder data;
    // The program's preferences and library go into a home of its own, never the real one.
    const QString home = data.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    qputenv("XDG_STATE_HOME", (home + QStringLiteral("/.local/state")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/.runtime")).toUtf8());
    QDir().mkpath(home + QStringLiteral("/.runtime"));
    QFile::setPermissions(home + QStringLiteral("/.runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    BenchSupport::useOffscreenPlatformUnlessAsked();
    QApplication app(argc, argv);
    initAlbumoraResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The program ends while the application is still there.
    programSlot().reset();
    benchmark::Shutdown();
    return 0;
}
