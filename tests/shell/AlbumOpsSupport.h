#pragma once
// A controller and a small library on disk for the tests of the album and page operations: real page
// packages written through the page document, album dictionaries, and recorders for the progress sheet,
// the chooser and the sheet shown after files were opened.
#include "ASDocument.h"
#include "ASRectangle.h"
#include "ASTemplateChooser.h"
#include "ASWindowController.h"
#include "AppContext.h"
#include "EventLoop.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "RunLoop.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSizeF>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace albumops {

struct ProgressRecord {
    QString title;
    double max = 0;
    QStringList messages;
    QList<double> values;
    bool indeterminate = false;
    bool ended = false;
};

class RecordedProgress : public ASAlbumLibraryController::Progress
{
public:
    explicit RecordedProgress(ProgressRecord *record) : m_record(record) {}
    void setMessage(const QString &message) override { m_record->messages.append(message); }
    void setValue(double value) override { m_record->values.append(value); }
    void setIndeterminate(bool on) override { m_record->indeterminate = on; }
    void end() override { m_record->ended = true; }

private:
    ProgressRecord *m_record;
};

// The chooser as a test answers it.
struct ChooserAnswer {
    QString path;
    QString name;
    bool albums = false;
    QSizeF albumSize{864, 864};
    bool smart = false;
};

class ScriptedChooser : public ASTemplateChooser
{
public:
    ScriptedChooser(const ChooserAnswer &answer, int *begun, int *closed) : m_answer(answer), m_begun(begun), m_closed(closed) {}
    QString selectedPath() const override { return m_answer.path; }
    QString nameString() const override { return m_answer.name; }
    bool showingAlbums() const override { return m_answer.albums; }
    QSizeF albumSize() const override { return m_answer.albumSize; }
    bool isSmartTemplate() const override { return m_answer.smart; }
    void beginSheet() override { ++*m_begun; }
    void closeLayoutSheet() override { ++*m_closed; }

private:
    ChooserAnswer m_answer;
    int *m_begun;
    int *m_closed;
};

class OpsController : public ASWindowController
{
public:
    // The operations are checked on the one-column page list unless a test asks for two columns,
    // where the dummy entries stand between the pages.
    explicit OpsController(int columns = 1)
    {
        library().setNumberOfPageTableColumns(columns);
        library().setProgressMaker([this](const QString &title, double max, QWidget *) {
            progress.append(ProgressRecord{title, max, {}, {}, false, false});
            return std::make_unique<RecordedProgress>(&progress.last());
        });
    }
    bool moveItemAtPath(const QString &from, const QString &to) override
    {
        if (failMoves)
            return false;
        return ASWindowController::moveItemAtPath(from, to);
    }
    bool moveItemToTrash(const QString &path) override
    {
        if (failTrash)
            return false;
        return ASWindowController::moveItemToTrash(path);
    }
    void displayAddedFilesSheet(const ASAlbumLibraryController::AddedFilesSheet &sheet) override { sheets.append(sheet); }
    void selectPageAtIndexNum(int index) override { openedPages.append(index); }
    int placeImageFiles(const QStringList &paths) override
    {
        placedImages += paths;
        ++placedBatches;
        return int(paths.size());
    }
    void importTessakit(const QString &path, int, int) override { kits.append(path); }

    bool failMoves = false;
    bool failTrash = false;
    QList<ProgressRecord> progress;
    QList<ASAlbumLibraryController::AddedFilesSheet> sheets;
    QList<int> openedPages;
    QStringList placedImages;
    int placedBatches = 0;
    QStringList kits;
};

inline QString scrapbooks()
{
    return ASAlbumLibraryController::scrapbooksPath();
}

// A page package of that size through the page document itself.
inline void writePage(const QString &path, const QSizeF &size, bool spread = false, int shapes = 0)
{
    ASDocument page;
    page.setDimensionInfo(ASDocument::blankPageDimensionInfo(size, spread));
    for (int i = 0; i < shapes; ++i) {
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(10 + i, 10, 50, 50));
        page.insertGraphic(shape, 0, page.layerCount() - 1, 0);
    }
    QString error;
    ASSERT_TRUE(page.writeSafelyToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
}

struct PageSpec {
    QString name;
    bool spread = false;
};

// A copy of a page package, file for file and folder for folder.
inline void copyPackage(const QString &from, const QString &to)
{
    ASSERT_TRUE(QDir().mkpath(to)) << to.toStdString();
    const QDir source(from);
    for (const QFileInfo &entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir())
            copyPackage(entry.filePath(), target);
        else
            ASSERT_TRUE(QFile::copy(entry.filePath(), target)) << target.toStdString();
    }
}

// An album folder with its pages and dictionary; answers the folder. Only the first page and the
// first spread are written through the page document; the others are copies of those packages, since
// a save forces its files to disk and an album of a hundred pages would spend seconds waiting on it.
inline QString writeAlbum(const QString &name, const QList<PageSpec> &pages, const QSizeF &size = QSizeF(864, 864))
{
    const QString folder = stringByAppendingPathComponent(scrapbooks(), name);
    EXPECT_TRUE(QDir().mkpath(folder));
    QVariantList paths, names, spreads;
    QString written[2];  // the first page and the first spread, once written
    for (const PageSpec &page : pages) {
        const QString path = stringByAppendingPathComponent(folder, page.name + QStringLiteral(".albumora"));
        QString &first = written[page.spread ? 1 : 0];
        if (first.isEmpty()) {
            writePage(path, size, page.spread);
            first = path;
        } else {
            copyPackage(first, path);
        }
        paths.append(path);
        names.append(page.name);
        spreads.append(page.spread);
    }
    const QVariantMap dict{{QStringLiteral("PagePaths"), paths},          {QStringLiteral("PageNames"), names},
                           {QStringLiteral("PageSpreads"), spreads},      {QStringLiteral("SelectedPageIndex"), qint64(0)},
                           {QStringLiteral("PageWidth"), size.width()},    {QStringLiteral("PageHeight"), size.height()}};
    EXPECT_TRUE(PropertyList::writeXmlFile(stringByAppendingPathComponent(folder, name + QStringLiteral(".albumoraad")), dict));
    return folder;
}

inline void writeLibraryOf(const QStringList &albumNames)
{
    QVariantList paths, names;
    for (const QString &name : albumNames) {
        paths.append(stringByAppendingPathComponent(scrapbooks(), name));
        names.append(name);
    }
    const QVariantMap library{{QStringLiteral("AlbumPaths"), paths},
                              {QStringLiteral("AlbumNames"), names},
                              {QStringLiteral("SelectedAlbumIndex"), qint64(0)}};
    ASSERT_TRUE(PropertyList::writeXmlFile(ASAlbumLibraryController::libraryFilePath(), library));
}

inline QVariantMap readDict(const QString &albumFolder)
{
    return PropertyList::readFile(stringByAppendingPathComponent(
                                      albumFolder, ASAlbumLibraryController::albumDictNameForAlbumAtPath(albumFolder)))
        .toMap();
}

inline QStringList lastComponents(const QVariant &paths)
{
    QStringList out;
    for (const QString &path : PagePackageFormat::storedStrings(paths))
        out.append(lastPathComponent(path));
    return out;
}

inline QStringList lastComponents(const QStringList &paths)
{
    QStringList out;
    for (const QString &path : paths)
        out.append(lastPathComponent(path));
    return out;
}

// The sandboxed Trash of the temporary home.
inline QString trashFiles()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
}

inline qsizetype graphicsInPage(const QString &path)
{
    ASDocument page;
    if (!page.readFromFile(path, QStringLiteral("Albumora Format"), nullptr))
        return -1;
    qsizetype count = 0;
    for (const GraphicList &layer : page.graphicsOnPage(0))
        count += layer.size();
    return count;
}

class AlbumOpsTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        appContext().ASTemporaryFilesPath = homePath() + QStringLiteral("/tmpfiles/");
        QDir().mkpath(appContext().ASTemporaryFilesPath);
        QDir().mkpath(scrapbooks());
        // Registered at launch; these tests run without one.
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Notify User When File Is Added"));
    }
    void TearDown() override
    {
        appContext().ASSharedWindowController = nullptr;
        controller.reset();
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    // The main window controller as the launch makes it: page documents open through it.
    OpsController &load(int columns = 1)
    {
        controller = std::make_unique<OpsController>(columns);
        appContext().ASSharedWindowController = controller.get();
        controller->library().loadLibrary();
        return *controller;
    }
    // The page opened in the window, as the page selection opens it.
    ASDocument *openPage(OpsController &wc, int index)
    {
        auto *page = new ASDocument(&wc);
        wc.setLoadingPage(true);
        const bool opened = page->initWithContentsOfFile(wc.library().pagePathsArray().at(index), QStringLiteral("Albumora Format"));
        wc.setLoadingPage(false);
        EXPECT_TRUE(opened && page->openedExistingFile());
        wc.setDocument(page);
        return page;
    }
    // The sheet shown after files were opened comes this long after them.
    static constexpr int AddedFilesSheetDelayMilliseconds = 1000;
    void advanceClock(int milliseconds) { eventloop::advanceClock(milliseconds); }

    std::unique_ptr<OpsController> controller;
    RunLoop::ManualClock clock;

private:
    std::unique_ptr<ASApplicationContext::Scope> m_scope;
};

}  // namespace albumops
