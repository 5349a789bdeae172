// Printing and exporting pages and albums from the real main window: the menu commands, the export
// panel answered by the test, the files checked with outside tools (pdfinfo, pdftotext, tiffinfo,
// identify), prints through a print system of fake printers, the calibration sheet, and that none of
// it changes the user's page.
#include "ASAppController.h"
#include "ASDocument.h"
#include "ASImage.h"
#include "ASExportAccessoryView.h"
#include "ASMainWindow.h"
#include "ASPrintCalibrationController.h"
#include "ASPrintSystem.h"
#include "ASRectangle.h"
#include "ASRenderingView.h"
#include "ASTextArea.h"
#include "ASExportController.h"
#include "ASWindowController.h"
#include "PropertyList.h"
#include "Alert.h"
#include "AppContext.h"
#include "AttributedString.h"
#include "ExportFormatDictionary.h"
#include "FixtureLibrary.h"
#include "RealWindowFixture.h"
#include "SavePanel.h"
#include "TempHome.h"
#include "TextAttributes.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using fixture::runEventsUntil;

// The standard output of an outside tool, or a null string when it is not installed or failed.
QString runTool(const QString &program, const QStringList &arguments)
{
    // The tool is looked for on the PATH before it is started. A missing tool, a timeout and a
    // non-zero exit code all give the same null string, so a caller's contains() check then fails
    // instead of reading half an answer.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    // The wait ends after 60 seconds. The process is then still running, and leaving the function
    // destroys the QProcess, which kills it.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Use this directly in the body of a test: GTEST_SKIP returns from the function it stands in, so
// in a helper it would end the helper and not the test. The name has to be a string literal,
// because it is pasted into QStringLiteral and joined to the message. The caller writes the
// closing semicolon.
#define REQUIRE_TOOL(name)                                                                         \
    if (QStandardPaths::findExecutable(QStringLiteral(name)).isEmpty())                            \
    GTEST_SKIP() << name " is not installed (scripts/install-deps installs it)"

// A print system of fake printers: each job is recorded and its pages drawn into images, at one
// pixel per point; PDF jobs are made by the real one.
class FakePrintSystem : public ASPrintSystem
{
public:
    // The order matters to the tests. The "Preferred Printer" default counts from 1 in this list,
    // so 1 is Office Laser and 3 is Studio Inkjet, while the calibration pop-up's indexes count
    // from 0. "SII" in the second type is what a page with Seiko labels is matched by.
    QList<Printer> installed{{"Office Laser", "HP LaserJet 4000"},
                             {"Label Maker", "SII SLP650"},
                             {"Studio Inkjet", "EPSON Stylus Photo"}};
    // Both runJob() overloads append here before they do anything else, so PDF jobs and
    // calibration prints are counted too, as is a job that is then refused.
    QList<Job> jobs;
    // One inner list for each finished job of a view, with one image per page in page order. PDF
    // jobs and jobs drawn by a function add nothing here.
    QList<QList<QImage>> printed;
    QStringList filesSeenDuringJob;  // the rendered page files while the job ran
    bool cancelPanel = false;

    QList<Printer> printers() const override { return installed; }
    // Plays the printer for a view: it notes the job, asks the view for its page range, draws each
    // page into an image of its own and keeps the images for the test to look at. It returns false
    // for a job cancelled in the panel, before any page is drawn.
    bool runJob(const Job &job, ASRenderingView &view) override
    {
        jobs.append(job);
        // A job with a PDF path goes to the base class, so the export tests get an actual file
        // that pdfinfo and pdftotext can read. It returns from here and leaves `printed` as it
        // was.
        if (!job.pdfFilePath.isEmpty())
            return ASPrintSystem::runJob(job, view);
        if (job.showPanels && cancelPanel)
            return false;
        // Both ends start at 1, so a view that leaves them untouched prints a single page.
        int first = 1, last = 1;
        view.knowsPageRange(&first, &last, job.printerName);
        QList<QImage> pages;
        for (int page = first; page <= last; ++page) {
            // The size is read anew for each page. An album page of 864 by 864 points gives 864 by
            // 864 pixels, so the tests can use page points as pixel positions: (432, 432) is the
            // middle.
            QImage image(view.bounds().size().toSize(), QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds uninitialised memory. Without the fill, parts the view does not
            // paint would show random pixels.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            view.printPages(&painter, page, page, {});
            // The painter ends before the image goes into the list, because QImage makes a deep
            // copy when it is copied while a painter is still active on it.
            painter.end();
            pages.append(image);
            // The path is noted while the job runs, since the tests expect the rendered file to be
            // gone afterwards. Pages count from 1 here and the server's files from 0, so page 2
            // asks for file 1. A view without a contact server adds no path.
            if (view.contactServer())
                filesSeenDuringJob.append(view.contactServer()->filePathForPrintedPage(page - 1));
        }
        printed.append(pages);
        return true;
    }
    // The overload for a job drawn by a function instead of a view, such as the calibration test
    // page. The drawing runs against an image of the paper's size, which is then thrown away: the
    // tests look at the recorded job, not at its pixels.
    bool runJob(const Job &job, const std::function<void(QPainter *)> &draw) override
    {
        jobs.append(job);
        QImage image(job.pageSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        // Declared after the image, so it is destroyed first; a painter must not outlive the
        // device it paints on.
        QPainter painter(&image);
        // Calling an empty std::function throws, so a job without a drawing is skipped over and
        // still counts as printed.
        if (draw)
            draw(&painter);
        return true;
    }
};

using fixture::near;

// Runs the program with the fake print system in place of the real one. Tests start a command
// through the menu or the export controller, then look at the files under `out`, at the jobs the
// fake recorded, and at the open page, which should be as it was before.
class PrintExportTest : public RealWindowTest
{
protected:
    // The fake printers are installed before launch(), so the program finds them from its first
    // moment on. The print system that was current is kept for TearDown() to put back.
    void SetUp() override
    {
        RealWindowTest::SetUp();
        m_previousPrintSystem = ASPrintSystem::setCurrent(&printSystem);
        launch();
        // Held without a trailing slash; the tests add "/" and a name. The folder is made here, so
        // an export that fails for want of a folder has to be pointed at one that does not exist.
        out = homePath() + QStringLiteral("/Exports");
        QDir().mkpath(out);
    }
    // The order undoes SetUp() backwards. The program quits while the fake is still installed, and
    // the fake is taken out before the fixture, which owns it as a plain member, is destroyed;
    // otherwise the current print system would be a dangling pointer.
    void TearDown() override
    {
        quit();
        ASPrintSystem::setCurrent(m_previousPrintSystem);
        RealWindowTest::TearDown();
    }
    ASDocument *page() const { return controller()->document(); }
    // Finds a menu command by its object name, which ends in a colon, as in "printPage:".
    // findChildren() searches the submenus as well. An unknown name gives null, so a test that is
    // not sure of the name should check before it triggers the action.
    QAction *menuAction(const char *name) const
    {
        for (QAction *action : controller()->mainWindow()->menuBar()->findChildren<QAction *>())
            if (action->objectName() == QLatin1String(name))
                return action;
        return nullptr;
    }
    // Puts a text box with these words on the open page, through its undo manager as an edit does.
    void addTextBox(const QString &words)
    {
        using namespace TextAttributes;
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(100, 600, 500, 120));
        box->setContents(AttributedString(words, {{Font, makeFont(QStringLiteral("Liberation Sans"), 36)},
                                                 {Color, QColor(Qt::black)}}));
        // The box goes in at page 0, the last layer, place 0, the same three numbers
        // theFirstGraphic() reads with.
        page()->insertGraphic(box, 0, page()->layerCount() - 1, 0);
        // Ends the undo group at once, so that what a test registers next falls into a group of
        // its own and undo counts taken afterwards compare cleanly.
        page()->undoManager()->closeEventGroup();
    }
    // The first graphic of the open page, whose canvas origin the page's graphics share.
    GraphicPtr theFirstGraphic() const { return page()->graphicsOnPage(0).value(page()->layerCount() - 1).value(0); }
    // Builds a request for a file in `out` with defaults that lose nothing: LZW for TIFF and full
    // quality for JPEG. At the default 72 dpi a bitmap has one pixel per point. Tests change
    // single fields of the result before they turn it into the dictionary the export controller
    // takes.
    ExportFormatDictionary format(const QString &name, int type, int resolution = 72)
    {
        ExportFormatDictionary f;
        f.filePath = out + QLatin1Char('/') + name;
        f.formatType = type;
        f.resolution = resolution;
        f.tiffCompression = ExportFormatDictionary::TiffLzw;
        f.jpegQuality = 1.0;
        f.progressString = QStringLiteral("Exporting page...");
        f.hasPrinting = true;
        return f;
    }
    // Every graphic's property list of the open page, in tree order, with the picture it holds in
    // memory (a print or an export must neither change the one nor replace the other).
    QStringList pageDescriptions() const
    {
        QStringList list;
        // The cache key belongs to one picture in memory: it changes when the picture is replaced
        // or its pixels are touched, even if the result looks the same. Equal lists therefore mean
        // the same pictures as well as the same properties. The keys have meaning within one run
        // of the program, not across runs.
        for (const ASDocument::Layers &layers : page()->graphicsArray())
            for (const GraphicList &layer : layers)
                for (const GraphicPtr &g : layer)
                    list.append(g->description() + QStringLiteral("|picture ")
                                + QString::number(g->imageOfType(ASGraphic::FillImage).cacheKey()));
        return list;
    }

    // Installed by its address, so it has to stay in place from SetUp() until TearDown() has put
    // the earlier print system back.
    FakePrintSystem printSystem;
    QString out;
    ASPrintSystem *m_previousPrintSystem = nullptr;
};

// Follows a user's whole path: the key, the export panel, the file. The page is saved first so
// that it starts unedited; a change of that state or of the undo count afterwards can then come
// only from the export.
TEST_F(PrintExportTest, ThePageExportsAsPDFThroughTheFileMenuWithItsTextAsText)
{
    REQUIRE_TOOL("pdfinfo");
    REQUIRE_TOOL("pdftotext");
    addTextBox(QStringLiteral("Sandcastles at noon"));
    ASSERT_TRUE(controller()->library().saveCurrentPage());
    // An undo step that leaves the page unedited, which the export must keep.
    page()->undoManager()->registerUndo(this, [] {});
    page()->undoManager()->setActionName(QStringLiteral("Selection Change"));
    page()->undoManager()->closeEventGroup();
    ASSERT_FALSE(page()->isDocumentEdited());
    const int undoSteps = page()->undoManager()->undoCount();
    ASSERT_GT(undoSteps, 0);
    // Has to exist before the key is pressed, as the panel that the command opens takes its answer
    // from here.
    ScriptedSavePanels panels;
    // The function runs while the panel is open and sets it up as a user would; then the typed
    // name is given. An ASSERT that fails inside it leaves the function only, and the test goes on
    // after it.
    panels.answer({[](SavePanel &panel) {
                       auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                       ASSERT_NE(accessory, nullptr);
                       accessory->selectFormatTag(ExportFormatDictionary::Pdf);
                   },
                   QStringLiteral("Beach"), false});
    QAction *exportItem = menuAction("exportPageAction:");
    ASSERT_NE(exportItem, nullptr);
    EXPECT_EQ(exportItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(menuAction("printPage:")->shortcut(), QKeySequence(QKeySequence::Print));
    // The command through its key, as the menu bar's shortcut gives it.
    QTest::keyClick(controller()->mainWindow(), Qt::Key_E, Qt::ControlModifier);
    // The answer was a bare name without folder or extension, so the file is expected in the
    // documents folder, with the extension of the chosen format.
    const QString pdf = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(QStringLiteral("Beach.pdf"));
    // The export is finished from the event loop, not inside the key press. A size above zero
    // shows that writing has begun; the pending events after it let the rest complete before the
    // file and the page are examined.
    ASSERT_TRUE(runEventsUntil([&pdf] { return QFileInfo(pdf).size() > 0; })) << pdf.toStdString();
    runPendingEvents();
    EXPECT_EQ(panels.shownCount(), 1);
    EXPECT_EQ(panels.proposedNames(), QStringList{QStringLiteral("Beach")});
    EXPECT_EQ(panels.allowedTypesWhenAnswered().value(0), QStringList{QStringLiteral("pdf")});

    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    // The word boundary after the 1 keeps a count such as 10 or 12 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    // 864 points are 12 inches at 72 points to the inch. The bitmap tests count on the same page
    // size.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+864 x 864 pts")))) << info.toStdString();
    // The "-" sends the text to standard output, where runTool() reads it. The words are found
    // only if they were written to the PDF as text; drawn as a picture or as outlines they would
    // be missing.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Sandcastles at noon"))) << text.toStdString();
    // The export left the page alone: unedited, with its undo history.
    EXPECT_FALSE(page()->isDocumentEdited());
    EXPECT_EQ(page()->undoManager()->undoCount(), undoSteps);
}

// Exports one page at several resolutions and has identify measure the files. The pixel size
// follows from the 12-inch page, so it checks that the resolution changes the number of pixels and
// is not merely written into the file's header.
TEST_F(PrintExportTest, BitmapsHaveTheSizeAndResolutionAskedFor)
{
    REQUIRE_TOOL("identify");
    // The pages are square, so `width` serves for the height as well. `jpegQuality` is null for
    // formats that have none, and the check is then left out.
    struct Case {
        const char *name;
        int type;
        int dpi;
        double quality;
        int width;
        const char *jpegQuality;  // identify's estimate, for JPEG
    };
    // Each width is 12 inches times the resolution: 12 × 150 = 1800, 12 × 300 = 3600, 12 × 96 =
    // 1152. The two JPEGs differ in quality too, so a fixed quality would fail one of them.
    const Case cases[] = {
        {"page.png", ExportFormatDictionary::Png, 150, 1.0, 1800, nullptr},
        {"page72.png", ExportFormatDictionary::Png, 72, 1.0, 864, nullptr},
        {"page.jpg", ExportFormatDictionary::Jpeg, 300, 1.0, 3600, "100"},
        {"half.jpg", ExportFormatDictionary::Jpeg, 72, 0.5, 864, "50"},
        {"page.tif", ExportFormatDictionary::Tiff, 300, 1.0, 3600, nullptr},
        {"page96.tif", ExportFormatDictionary::Tiff, 96, 1.0, 1152, nullptr},
    };
    for (const Case &c : cases) {
        ExportFormatDictionary f = format(QString::fromLatin1(c.name), c.type, c.dpi);
        f.jpegQuality = c.quality;
        ASSERT_TRUE(controller()->exportController().exportPageWithFormat(f.toDictionary())) << c.name;
        // The format asks for width, height, horizontal resolution and quality, parted by spaces.
        // The units are forced to inches because PNG stores its resolution per metre.
        const QString reported = runTool(QStringLiteral("identify"),
                                         {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"), QStringLiteral("-format"),
                                          QStringLiteral("%w %h %x %Q"), f.filePath});
        const QStringList fields = reported.split(QLatin1Char(' '));
        // Stops the test when identify gave nothing usable; a null report splits into fewer than
        // four fields, and the at() calls below would run past the end.
        ASSERT_GE(fields.size(), 4) << reported.toStdString();
        EXPECT_EQ(fields.at(0).toInt(), c.width) << c.name;
        EXPECT_EQ(fields.at(1).toInt(), c.width) << c.name;
        // PNG keeps whole pixels per metre, so the value that comes back is slightly off: 72 dpi
        // is stored as 2835 per metre, which reads as about 72.01. The tolerance allows for that
        // and still tells 72 from 73.
        EXPECT_NEAR(fields.at(2).toDouble(), c.dpi, 0.6) << c.name << " " << reported.toStdString();
        if (c.jpegQuality) {
            // The quality is the last field, so a line end that follows the report would cling to
            // it; trimmed() takes it off before the comparison.
            EXPECT_EQ(fields.at(3).trimmed(), QLatin1String(c.jpegQuality)) << c.name;
        }
        // TIFF stores its resolution as a fraction: the whole number asked for, not one a hair below.
        if (c.type == ExportFormatDictionary::Tiff && !QStandardPaths::findExecutable(QStringLiteral("tiffinfo")).isEmpty()) {
            const QString info = runTool(QStringLiteral("tiffinfo"), {f.filePath});
            // arg() fills both places marked %1, so 300 gives "Resolution: 300, 300 pixels/inch"
            // and the two directions are checked at once.
            EXPECT_TRUE(info.contains(QStringLiteral("Resolution: %1, %1 pixels/inch").arg(c.dpi))) << c.name << " " << info.toStdString();
        }
    }
    // The page shows in the bitmap: the sky-blue page with its yellow disc.
    const QImage png(out + QStringLiteral("/page72.png"));
    // The middle of the 864-pixel page lies on the disc, and a point 40 pixels in from the corner
    // lies on the background. Together they show that the page was drawn and not just an area of
    // the right size.
    EXPECT_TRUE(near(png.pixelColor(432, 432), QColor(250, 220, 40)));
    EXPECT_TRUE(near(png.pixelColor(40, 40), QColor(110, 180, 240)));
}

// Goes through the panel instead of filling in a format directly, so it covers the way from the
// pop-up's index to the compression found in the file.
TEST_F(PrintExportTest, TIFFExportsWriteTheCompressionChosenInTheExportPanel)
{
    REQUIRE_TOOL("tiffinfo");
    struct Case {
        int popupIndex;
        const char *scheme;
    };
    // The compression pop-up's items in order: LZW, PackBits, none.
    const Case cases[] = {{0, "LZW"}, {1, "PackBits"}, {2, "None"}};
    // Each round has its own scripted panel and its own file name, so a file left by an earlier
    // round cannot satisfy the wait further down.
    for (const Case &c : cases) {
        ScriptedSavePanels panels;
        const QString name = QStringLiteral("page-%1").arg(c.popupIndex);
        panels.answer({[&c](SavePanel &panel) {
                           auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                           accessory->selectFormatTag(ExportFormatDictionary::Tiff);
                           accessory->selectResolutionTag(72);
                           accessory->compressionPopup()->setCurrentIndex(c.popupIndex);
                           // isVisibleTo() asks whether the control would show if the accessory
                           // view did, so the check does not depend on the panel being on the
                           // screen.
                           EXPECT_TRUE(accessory->compressionPopup()->isVisibleTo(accessory));
                           EXPECT_FALSE(accessory->jpegView()->isVisibleTo(accessory));
                       },
                       out + QLatin1Char('/') + name, false});
        controller()->exportPage();
        // The name was typed without an extension. Of the two that the panel allows for TIFF, the
        // first is added.
        const QString file = out + QLatin1Char('/') + name + QStringLiteral(".tif");
        ASSERT_TRUE(runEventsUntil([&file] { return QFileInfo(file).size() > 0; })) << c.scheme;
        // The inner parentheses are needed: the preprocessor would take the comma between the
        // braces for one that parts the macro's arguments.
        EXPECT_EQ(panels.allowedTypesWhenAnswered().value(0), (QStringList{QStringLiteral("tif"), QStringLiteral("tiff")}));
        const QString info = runTool(QStringLiteral("tiffinfo"), {file});
        EXPECT_TRUE(info.contains(QStringLiteral("Compression Scheme: ") + QLatin1String(c.scheme))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("Image Width: 864 Image Length: 864"))) << info.toStdString();
    }
}

// The export is asked to write to a name that is taken by a folder with a file in it. It has to
// leave that folder alone, write beside it, and say so in an alert that names both places.
TEST_F(PrintExportTest, AnAlbumExportsAsAFolderOfPagesBesideWhateverStoodAtItsName)
{
    // Something of the user's already has the name the folder would take.
    const QString taken = out + QStringLiteral("/Holiday");
    QDir().mkpath(taken);
    QFile keep(taken + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("mine");
    keep.close();

    ScriptedAlerts alerts;
    ScriptedSavePanels panels;
    panels.answer({[](SavePanel &panel) {
                       auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                       accessory->selectFormatTag(ExportFormatDictionary::Jpeg);
                       accessory->selectResolutionTag(72);
                   },
                   taken + QStringLiteral(".jpg"), false});
    controller()->exportAlbum();
    QString folder;
    // The new folder's name is not fixed here, so any folder other than the taken one counts once
    // it holds the second page. Waiting for that page, and not just for the folder, keeps the test
    // from looking while the first page is still being written.
    ASSERT_TRUE(runEventsUntil([&] {
        for (const QFileInfo &entry : QDir(out).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (entry.fileName() != QLatin1String("Holiday") && QFileInfo::exists(entry.filePath() + QStringLiteral("/Page 2.jpg")))
                folder = entry.filePath();
        return !folder.isEmpty();
    }));
    EXPECT_TRUE(QFileInfo::exists(taken + QStringLiteral("/keep.txt")));
    // Not only must the user's file survive, none of the export may have been mixed in with it.
    EXPECT_FALSE(QFileInfo::exists(taken + QStringLiteral("/Page 1.jpg")));
    // The panel was answered with a name ending in .jpg, but what is written is a folder, which
    // must not carry a picture's extension.
    EXPECT_FALSE(folder.endsWith(QLatin1String(".jpg")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"Page 1.jpg", "Page 2.jpg"}));
    const QImage second(folder + QStringLiteral("/Page 2.jpg"));
    EXPECT_TRUE(near(second.pixelColor(40, 40), QColor(40, 150, 110)));  // the harbour page
    EXPECT_TRUE(near(second.pixelColor(432, 432), Qt::white));          // with its white square
    // The user is told where the album went, since it is not where they asked.
    ASSERT_TRUE(runEventsUntil([&alerts] { return !alerts.shown().isEmpty(); }));
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().messageText, QStringLiteral("The album was exported under another name."));
    EXPECT_TRUE(alerts.shown().first().informativeText.contains(folder)) << alerts.shown().first().informativeText.toStdString();
    EXPECT_TRUE(alerts.shown().first().informativeText.contains(taken)) << alerts.shown().first().informativeText.toStdString();
}

// Calls the export controller directly, without a panel. Both album pages have to end up in one
// file, and the flag that marks an album as being printed has to be down again afterwards.
TEST_F(PrintExportTest, AnAlbumExportsAsOnePDFWithAPagePerAlbumPage)
{
    REQUIRE_TOOL("pdfinfo");
    ExportFormatDictionary f = format(QStringLiteral("Holiday.pdf"), ExportFormatDictionary::Pdf);
    f.hasPrinting = false;
    ASSERT_TRUE(controller()->exportController().exportAlbumWithFormat(f.toDictionary()));
    const QString info = runTool(QStringLiteral("pdfinfo"), {f.filePath});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\b")))) << info.toStdString();
    EXPECT_FALSE(controller()->exportController().printingAlbum());
}

// Each format is sent to a folder that does not exist. The caller has to get false, the user has
// to get one alert, and nothing may appear at the path.
TEST_F(PrintExportTest, AFailedExportTellsTheUserAndAnswersNo)
{
    ScriptedAlerts alerts;
    struct Case {
        const char *name;
        ExportFormatDictionary::FormatType type;
        QString path;
    };
    const Case cases[] = {
        {"PNG into a missing folder", ExportFormatDictionary::Png, out + QStringLiteral("/missing/page.png")},
        {"TIFF into a missing folder", ExportFormatDictionary::Tiff, out + QStringLiteral("/missing/page.tif")},
        {"PDF into a missing folder", ExportFormatDictionary::Pdf, out + QStringLiteral("/missing/page.pdf")},
    };
    // Counts the alerts expected so far. The alert list runs on across the cases, so each one has
    // to add exactly one entry: a silent failure and a double notice both break the comparison.
    qsizetype shown = 0;
    for (const Case &c : cases) {
        ExportFormatDictionary f = format(QStringLiteral("x"), c.type);
        f.filePath = c.path;
        EXPECT_FALSE(controller()->exportController().exportPageWithFormat(f.toDictionary())) << c.name;
        EXPECT_EQ(alerts.shown().size(), ++shown) << c.name;
        EXPECT_EQ(alerts.shown().last().messageText, QStringLiteral("The export could not be completed.")) << c.name;
        EXPECT_FALSE(QFileInfo::exists(c.path)) << c.name;
    }
    ExportFormatDictionary album = format(QStringLiteral("x"), ExportFormatDictionary::Png);
    // New entries cannot be created by hand in /proc, not even by root, so this fails also where
    // the tests run as root and folder permissions would stop nothing.
    album.filePath = QStringLiteral("/proc/albumora-not-writable");
    EXPECT_FALSE(controller()->exportController().exportAlbumWithFormat(album.toDictionary()));
    // One alert for the whole album, not one for each of its pages.
    EXPECT_EQ(alerts.shown().size(), shown + 1);
}

// A small memory disk mounted for one test and taken down after it; mounted() is false where the
// test may not mount (not root, or no tmpfs).
class SmallDisk
{
public:
    // Makes the mount point and runs the mount command, waiting up to 10 seconds for it. A failure
    // is not reported from here; it shows as mounted() being false, which a test should check
    // before it writes anything. The size is in units of 1024 bytes.
    SmallDisk(const QString &path, int kilobytes) : m_path(path)
    {
        QDir().mkpath(path);
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), path});
        // waitForFinished() is also false when the command could not be started, and the exit
        // checks are then not reached.
        m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    }
    // Unmounts only what was mounted. A file still open on the disk would keep it busy and make
    // the unmount fail, so tests close their files before this object goes out of scope.
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_path});
    }
    // The object stands for one mount. A copy would unmount the same path a second time.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
    bool mounted() const { return m_mounted; }
    // Fills the disk so that only about `bytes` stay free: a file begins to be written, then the
    // disk is full.
    void leaveFree(qint64 bytes)
    {
        QFile filler(m_path + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'x');
        // QFile buffers what it is given, so a write can succeed with the disk already full. The
        // flush after each block brings the failure to light and ends the loop.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        // The room is made by cutting the end off the filler: one of 252 KiB asked to leave 4 KiB
        // is cut to 248 KiB. The maximum keeps the new size from going below zero when the filler
        // is smaller than the space wanted.
        ASSERT_TRUE(filler.resize(std::max<qint64>(0, filler.size() - bytes)));
    }

private:
    QString m_path;
    bool m_mounted = false;
};

// Checks that an export that breaks off in the middle of writing costs the user nothing: an
// earlier file at the same name keeps its contents, a new name stays empty, and the failure is
// told with the path in question.
TEST_F(PrintExportTest, APDFExportOntoAFullDiskFailsAndKeepsWhatStoodAtItsName)
{
    addTextBox(QStringLiteral("Sandcastles at noon, and the tide coming in"));
    ASSERT_TRUE(controller()->library().saveCurrentPage());
    // Declared before the files that are opened on it, so it is unmounted after they are gone.
    SmallDisk disk(homePath() + QStringLiteral("/Full"), 256);
    if (!disk.mounted())
        GTEST_SKIP() << "a memory disk cannot be mounted here";
    const QString dir = homePath() + QStringLiteral("/Full");
    QFile earlier(dir + QStringLiteral("/Beach.pdf"));
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the export of last week");
    earlier.close();
    // Comes after the earlier export is written and closed; filling the disk first could leave no
    // room for that file.
    disk.leaveFree(4 * 1024);

    ScriptedAlerts alerts;
    struct Case {
        const char *name;
        bool album;
        QString path;
        QByteArray before;  // what stood at the path; empty: nothing
    };
    const Case cases[] = {
        {"the page over an earlier export", false, dir + QStringLiteral("/Beach.pdf"), "the export of last week"},
        {"the page as a new file", false, dir + QStringLiteral("/New.pdf"), {}},
        {"the album", true, dir + QStringLiteral("/Holiday.pdf"), {}},
    };
    for (const Case &c : cases) {
        ExportFormatDictionary f = format(QStringLiteral("x"), ExportFormatDictionary::Pdf);
        f.filePath = c.path;
        f.hasPrinting = false;
        const bool written = c.album ? controller()->exportController().exportAlbumWithFormat(f.toDictionary())
                                     : controller()->exportController().exportPageWithFormat(f.toDictionary());
        EXPECT_FALSE(written) << c.name << ", " << QFileInfo(c.path).size() << " bytes";
        // Ends the test if no alert came, since last() must not be called on an empty list.
        ASSERT_FALSE(alerts.shown().isEmpty()) << c.name;
        EXPECT_EQ(alerts.shown().last().messageText, QStringLiteral("The export could not be completed.")) << c.name;
        EXPECT_TRUE(alerts.shown().last().informativeText.contains(c.path)) << c.name;
        if (c.before.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.path)) << c.name;
        } else {
            // Opened inside this block, so the file is closed at the end of the round and does not
            // hold up the unmounting.
            QFile kept(c.path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.name;
            EXPECT_EQ(kept.readAll(), c.before) << c.name;
        }
    }
    // Three cases and three alerts: each failure was told once.
    EXPECT_EQ(alerts.shown().size(), 3);
    // No partial file is left behind to fill the disk further.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"Beach.pdf", "filler"}));
}

// Puts the kinds of graphic on the page that a print is most likely to disturb, namely text, a
// shadow, and a photo with a shadow and a brightness change. It then compares the undo count, the
// edited state, the properties, the pictures in memory and the display resolution from before and
// after.
TEST_F(PrintExportTest, PrintingAPageLeavesItExactlyAsItWas)
{
    addTextBox(QStringLiteral("Printed words"));
    auto shadowed = std::make_shared<ASRectangle>();
    shadowed->setBounds(QRectF(50, 50, 200, 120));
    shadowed->setFillColor(Qt::red);
    shadowed->setFillType(2);
    shadowed->setShadowInfo(1, 6, 8, 45, 0.5, Qt::black);
    page()->insertGraphic(shadowed, 0, 1, 0);
    // A photo from a file, larger than the screen needs, with a shadow and an adjustment.
    QImage pixels(1200, 900, QImage::Format_RGB32);
    pixels.fill(QColor(30, 90, 200));
    const QString photoFile = homePath() + QStringLiteral("/photo.png");
    ASSERT_TRUE(pixels.save(photoFile));
    auto photo = std::make_shared<ASImage>();
    photo->setImageFilePath(photoFile, true, false, ASGraphic::FillImage);
    photo->setBounds(QRectF(500, 80, 240, 180));
    photo->setShadowInfo(1, 4, 6, 90, 0.5, Qt::black);
    photo->setBrightness(20);
    page()->insertGraphic(photo, 0, 1, 0);
    // The edits end here and the values to compare with are read next. Anything added to the page
    // after this point would look like a change made by the print.
    page()->undoManager()->closeEventGroup();
    const int undoSteps = page()->undoManager()->undoCount();
    const bool edited = page()->isDocumentEdited();
    const QStringList before = pageDescriptions();
    const double displayDPI = appContext().ASImageDisplayDPI;

    // At 72 dpi the page is rendered with one pixel per point, the same scale the fake printer
    // draws at.
    UserDefaults::standardUserDefaults().setInteger(72, QStringLiteral("Print Quality"));
    // The preference counts from 1, so 3 means the third installed printer, Studio Inkjet.
    UserDefaults::standardUserDefaults().setInteger(3, QStringLiteral("Preferred Printer"));
    menuAction("printPage:")->trigger();
    ASSERT_EQ(printSystem.jobs.size(), 1);
    EXPECT_EQ(printSystem.jobs.at(0).printerName, QStringLiteral("Studio Inkjet"));
    EXPECT_TRUE(printSystem.jobs.at(0).showPanels);
    ASSERT_EQ(printSystem.printed.size(), 1);
    ASSERT_EQ(printSystem.printed.at(0).size(), 1);
    // The page was printed from its rendered file, which is gone once the run is over.
    ASSERT_EQ(printSystem.filesSeenDuringJob.size(), 1);
    EXPECT_TRUE(printSystem.filesSeenDuringJob.at(0).endsWith(QLatin1String(".png")));
    EXPECT_FALSE(QFileInfo::exists(printSystem.filesSeenDuringJob.at(0)));
    const QImage printed = printSystem.printed.at(0).at(0);
    EXPECT_TRUE(near(printed.pixelColor(432, 432), QColor(250, 220, 40)));
    // Both the controller and the page note that a print is going on. A flag left standing would
    // make later drawing or commands behave as if the print had not ended.
    EXPECT_FALSE(controller()->exportController().printingPage());
    EXPECT_FALSE(page()->printing());

    EXPECT_EQ(page()->undoManager()->undoCount(), undoSteps);
    EXPECT_EQ(page()->isDocumentEdited(), edited);
    EXPECT_EQ(pageDescriptions(), before);
    EXPECT_EQ(appContext().ASImageDisplayDPI, displayDPI);
}

// A rectangle that counts the drawings it makes for output. A copy of it would be a plain rectangle,
// counting nothing: an output that drew copies of the page leaves the count at nought.
class CountingRectangle : public ASRectangle
{
public:
    // Drawings to the screen are left out, since the canvas may repaint at any moment and would
    // raise the count by itself. The rectangle is then drawn as usual, so the output does not
    // differ from that of a plain one.
    void drawInView(QPainter *painter, const ASDrawContext &context, bool isSelected) override
    {
        if (!context.drawsToScreen())
            ++outputDrawings;
        ASRectangle::drawInView(painter, context, isSelected);
    }
    int outputDrawings = 0;
};

// Runs a print and three exports in a row over one saved page. After each it checks that the
// counting rectangle itself was drawn and that page, undo count, edited state and settings are
// unchanged. The files on disk are compared once, after the last step.
TEST_F(PrintExportTest, PrintAndExportDrawThePagesOwnGraphicsAndLeaveItAsItWasInMemoryAndOnDisk)
{
    auto counted = std::make_shared<CountingRectangle>();
    // The origin is set before the bounds because the bounds are moved by it: the rectangle then
    // lies at (100, 100) of the visible page.
    counted->setVisiblePageOrigin(theFirstGraphic()->visiblePageOrigin());
    counted->setBounds(QRectF(100, 100, 80, 60).translated(counted->visiblePageOrigin()));
    counted->setFillColor(Qt::darkMagenta);
    counted->setFillType(1);
    counted->setShadowInfo(1, 5, 4, 60, 0.5, Qt::black);
    page()->insertGraphic(counted, 0, page()->layerCount() - 1, 0);
    page()->undoManager()->closeEventGroup();
    ASSERT_TRUE(controller()->library().saveCurrentPage());
    const QString package = page()->fileName();
    // Reads the page's package, which is a folder, into a map from path to contents, with hidden
    // files and subfolders included. Comparing two such maps finds a changed file as well as one
    // that was added or removed.
    const auto filesOf = [&package] {
        QMap<QString, QByteArray> files;
        QDirIterator it(package, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(it.filePath(), file.readAll());
        }
        return files;
    };
    const QMap<QString, QByteArray> onDisk = filesOf();
    // If nothing was read, the comparison at the end would be between two empty maps and would
    // prove nothing.
    ASSERT_FALSE(onDisk.isEmpty());
    const QStringList inMemory = pageDescriptions();
    const int undoSteps = page()->undoManager()->undoCount();
    const double displayDPI = appContext().ASImageDisplayDPI;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // 144 and 96 differ from each other and from the 72 and 300 dpi used below, so an export that
    // left its own resolution behind in either setting would be noticed.
    defaults.setInteger(144, QStringLiteral("Print Quality"));
    defaults.setInteger(96, QStringLiteral("Image Quality"));

    struct Step {
        const char *name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"print", [&] { menuAction("printPage:")->trigger(); }},
        {"PNG at 300 dpi", [&] { EXPECT_TRUE(controller()->exportController().exportPageWithFormat(format("page.png", ExportFormatDictionary::Png, 300).toDictionary())); }},
        {"PDF", [&] { EXPECT_TRUE(controller()->exportController().exportPageWithFormat(format("page.pdf", ExportFormatDictionary::Pdf).toDictionary())); }},
        {"TIFF at 72 dpi", [&] { EXPECT_TRUE(controller()->exportController().exportPageWithFormat(format("page.tif", ExportFormatDictionary::Tiff).toDictionary())); }},
    };
    for (const Step &step : steps) {
        // The count runs on through all steps, so each step is measured against where the one
        // before it ended.
        const int drawings = counted->outputDrawings;
        step.run();
        // Lets work that the step put off until later happen now, so that a late change to the
        // page is blamed on the right step.
        eventloop::runEventsFor(20);
        EXPECT_GT(counted->outputDrawings, drawings) << step.name << ": the page's own graphic is drawn";
        EXPECT_EQ(pageDescriptions(), inMemory) << step.name;
        EXPECT_EQ(page()->undoManager()->undoCount(), undoSteps) << step.name;
        EXPECT_FALSE(page()->isDocumentEdited()) << step.name;
        EXPECT_EQ(appContext().ASImageDisplayDPI, displayDPI) << step.name;
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("Print Quality")), 144) << step.name;
        EXPECT_EQ(defaults.integerForKey(QStringLiteral("Image Quality")), 96) << step.name;
    }
    EXPECT_EQ(filesOf(), onDisk);
}

// Both pages have to arrive in one job, in album order. Two jobs would let another print slip in
// between them, and a user would see the panel twice.
TEST_F(PrintExportTest, PrintingTheAlbumPrintsEveryPageThroughOneJob)
{
    UserDefaults::standardUserDefaults().setInteger(72, QStringLiteral("Print Quality"));
    controller()->exportController().printAlbum(nullptr);
    ASSERT_EQ(printSystem.printed.size(), 1);
    ASSERT_EQ(printSystem.printed.at(0).size(), 2);
    // A point near the corner shows the background colour, which tells the pages apart: sky blue
    // for the first, green for the harbour.
    EXPECT_TRUE(near(printSystem.printed.at(0).at(0).pixelColor(40, 40), QColor(110, 180, 240)));
    EXPECT_TRUE(near(printSystem.printed.at(0).at(1).pixelColor(40, 40), QColor(40, 150, 110)));
    ASSERT_EQ(printSystem.filesSeenDuringJob.size(), 2);
    // Each page is rendered to a file named after its place in the album, so the second path shows
    // that the order holds for the files too.
    EXPECT_TRUE(printSystem.filesSeenDuringJob.at(1).endsWith(QLatin1String("/Page 2.png")));
    EXPECT_FALSE(QFileInfo::exists(printSystem.filesSeenDuringJob.at(0)));
    EXPECT_FALSE(controller()->exportController().printingAlbum());
}

// Print Album from the menu with the open page edited: the save prompt comes first, and the printed
// album holds the edit, as Print Page would.
TEST_F(PrintExportTest, PrintingTheAlbumWithAnEditedPageSavesItFirst)
{
    UserDefaults::standardUserDefaults().setInteger(72, QStringLiteral("Print Quality"));
    UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("Page Save Prompt"));
    // The square covers the page's corner from 0 to 100 points, so the pixel at (40, 40) turns
    // from sky blue to red. The printed colour tells whether the edit went along.
    auto square = std::make_shared<ASRectangle>();
    square->setBounds(QRectF(0, 0, 100, 100));
    square->setFillColor(QColor(220, 30, 30));
    square->setFillType(1);
    square->setDrawsStroke(false);
    page()->insertGraphic(square, 0, page()->layerCount() - 1, 0);
    page()->undoManager()->closeEventGroup();
    ASSERT_TRUE(page()->isDocumentEdited());

    ScriptedAlerts alerts;
    // The first button is Save, as the list of buttons checked further down shows.
    alerts.answer(Alert::FirstButton);
    QAction *print = menuAction("printAlbum:");
    ASSERT_NE(print, nullptr);
    print->trigger();
    runPendingEvents();
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().first().buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
    ASSERT_EQ(printSystem.printed.size(), 1);
    ASSERT_EQ(printSystem.printed.at(0).size(), 2);
    EXPECT_TRUE(near(printSystem.printed.at(0).at(0).pixelColor(40, 40), QColor(220, 30, 30)))
        << printSystem.printed.at(0).at(0).pixelColor(40, 40).name().toStdString();
    // The prompt's answer was carried out: the page is saved, not merely printed with its edit.
    EXPECT_FALSE(page()->isDocumentEdited());
}

// The sheet shows how far off a print was, and what is stored is the correction, so the signs are
// turned: 3 and -2 typed become {-3, 2}. Printing stores the values at once; Cancel afterwards has
// to take back even that.
TEST_F(PrintExportTest, TheCalibrationSheetStoresTheNegatedOffsetsAndCancelPutsBackWhatWasThere)
{
    UserDefaults &prefs = UserDefaults::standardUserDefaults();
    // An entry for another printer than the one the sheet opens on. It has to stay first in the
    // array, with the new entry after it, and be all that is left after Cancel.
    const QVariantList original{QVariantMap{{"printerName", "Studio Inkjet"}, {"printerAdjustment", "{1, 1}"}}};
    prefs.setObject(original, QStringLiteral("Printer Calibration Array"));

    controller()->exportController().openPrinterCalibrationSheet(nullptr);
    ASPrintCalibrationController *sheet = controller()->exportController().printCalibrationController();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->printerPopup()->count(), 3);
    sheet->hAdjustmentField()->setText(QStringLiteral("3"));
    sheet->vAdjustmentField()->setText(QStringLiteral("-2"));
    sheet->printAction();  // stores, prints the test page, opens the sheet again
    ASSERT_EQ(printSystem.jobs.size(), 1);
    // US Letter in points: 8.5 × 72 = 612 and 11 × 72 = 792.
    EXPECT_EQ(printSystem.jobs.at(0).pageSize, QSizeF(612, 792));
    EXPECT_FALSE(appContext().ASPrintingCalibrationPage);
    const QVariantList written = prefs.arrayForKey(QStringLiteral("Printer Calibration Array"));
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(1).toMap().value("printerName").toString(), QStringLiteral("Office Laser"));
    EXPECT_EQ(written.at(1).toMap().value("printerAdjustment").toString(), QStringLiteral("{-3, 2}"));
    runPendingEvents();
    // The sheet opens again from the event loop, so the controller is fetched anew; the pointer
    // from before the print need not be valid any longer.
    sheet = controller()->exportController().printCalibrationController();
    ASSERT_NE(sheet, nullptr);
    // The stored {-3, 2} has its signs turned back, so the user meets the numbers as they were
    // typed.
    EXPECT_EQ(sheet->hAdjustmentField()->text(), QStringLiteral("3"));
    EXPECT_EQ(sheet->vAdjustmentField()->text(), QStringLiteral("-2"));
    sheet->cancelAction();
    EXPECT_EQ(prefs.arrayForKey(QStringLiteral("Printer Calibration Array")), original);
    EXPECT_FALSE(controller()->exportController().printerCalibrationSheetIsOpen());
}

TEST_F(PrintExportTest, CalibrationKeepsEachPrintersOffsetsAndZeroOffsetsAddNoEntry)
{
    UserDefaults &prefs = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("Printer Calibration Array");
    // Opens the sheet and returns its controller, which is asked for afresh each time because
    // saving ends the sheet. It can be null, so each use is followed by a check.
    auto open = [this]() {
        controller()->exportController().openPrinterCalibrationSheet(nullptr);
        return controller()->exportController().printCalibrationController();
    };
    // Builds an entry as the sheet is expected to store it, with the offsets as one string in the
    // form "{h, v}" and the signs already turned.
    auto entry = [](const char *printer, const char *point) {
        return QVariant(QVariantMap{{"printerName", printer}, {"printerAdjustment", point}});
    };

    // Zero offsets for a printer without an entry change nothing; text that is no number reads 0.
    ASPrintCalibrationController *sheet = open();
    ASSERT_NE(sheet, nullptr);
    sheet->hAdjustmentField()->setText(QStringLiteral("0"));
    sheet->vAdjustmentField()->setText(QStringLiteral("left a bit"));
    sheet->saveAction();
    // The list stays empty: a missing entry and zero offsets come to the same thing, so none is
    // made.
    EXPECT_EQ(prefs.arrayForKey(key), QVariantList());

    // A → B → A before saving: what was typed for A stays, and B's come to B.
    sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->printerPopup()->currentText(), QStringLiteral("Office Laser"));
    sheet->hAdjustmentField()->setText(QStringLiteral("1.5"));
    sheet->vAdjustmentField()->setText(QStringLiteral("-0.25"));
    // Setting the index from code does not send the signal a user's choice sends, so the pop-up's
    // action is called by hand after it.
    sheet->printerPopup()->setCurrentIndex(2);
    sheet->printerPopupAction();
    // Studio Inkjet has no entry yet and nothing was typed for it, so its fields start at 0 and do
    // not keep Office Laser's 1.5.
    EXPECT_EQ(sheet->hAdjustmentField()->text(), QStringLiteral("0"));
    sheet->hAdjustmentField()->setText(QStringLiteral("-4"));
    sheet->printerPopup()->setCurrentIndex(0);
    sheet->printerPopupAction();
    EXPECT_EQ(sheet->hAdjustmentField()->text(), QStringLiteral("1.5"));
    EXPECT_EQ(sheet->vAdjustmentField()->text(), QStringLiteral("-0.25"));
    sheet->saveAction();
    // One save writes both printers. Office Laser's 1.5 and -0.25 become {-1.5, 0.25}; Studio
    // Inkjet's -4 becomes 4, and its untouched vertical offset stays a plain 0 without a minus
    // sign.
    EXPECT_EQ(prefs.arrayForKey(key), (QVariantList{entry("Office Laser", "{-1.5, 0.25}"), entry("Studio Inkjet", "{4, 0}")}));

    // Zero for a printer that has an entry: the entry stays, at zero. The sheet opens on the printer
    // chosen last.
    sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->indexOfSelectedPrinter(), 0);
    sheet->hAdjustmentField()->setText(QStringLiteral("0"));
    sheet->vAdjustmentField()->setText(QStringLiteral("0"));
    sheet->saveAction();
    EXPECT_EQ(prefs.arrayForKey(key), (QVariantList{entry("Office Laser", "{0, 0}"), entry("Studio Inkjet", "{4, 0}")}));
    // Lets what the closed sheet left to the event loop run before the fixture quits the program.
    runPendingEvents();
}

TEST_F(PrintExportTest, WithNoPrinterTheCalibrationSheetSaysSoAndOffersOnlyCancel)
{
    // The list is emptied before the sheet opens, so the sheet is built with no printer to offer.
    printSystem.installed.clear();
    controller()->exportController().openPrinterCalibrationSheet(nullptr);
    ASPrintCalibrationController *sheet = controller()->exportController().printCalibrationController();
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->noPrinterLabel(), nullptr);
    EXPECT_FALSE(sheet->noPrinterLabel()->text().isEmpty());
    // isHidden() tells whether the button itself was hidden, whatever the state of the window
    // around it; isVisible() would also be false for a button in a window not yet shown.
    EXPECT_TRUE(sheet->printButton()->isHidden());
    EXPECT_TRUE(sheet->saveButton()->isHidden());
    EXPECT_FALSE(sheet->hAdjustmentField()->isEnabled());
    sheet->cancelAction();
    EXPECT_FALSE(controller()->exportController().printerCalibrationSheetIsOpen());
    // Cancelling without a printer must not leave even an empty list in the preferences.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("Printer Calibration Array")).isValid());
    runPendingEvents();
}

// Prints the page with the calibration flag set by hand, without the sheet. The job has to use
// Letter paper without a left margin, although the page is set to A4, and the page's own paper and
// the display resolution have to be the same afterwards.
TEST_F(PrintExportTest, TheCalibrationPrintGivesTheResolutionBack)
{
    const double displayDPI = appContext().ASImageDisplayDPI;
    const QStringList before = pageDescriptions();
    PrintSettings a4;
    a4.paperName = QStringLiteral("A4");
    a4.paperSize = QSizeF(595, 842);
    page()->ourSetPrintInfo(a4);
    appContext().ASPrintingCalibrationPage = true;
    page()->printShowingPrintPanel(true);
    ASSERT_EQ(printSystem.jobs.size(), 1);
    EXPECT_EQ(printSystem.jobs.at(0).settings.paperName, QStringLiteral("Letter"));
    EXPECT_EQ(printSystem.jobs.at(0).settings.leftMargin, 0.0);
    EXPECT_TRUE(page()->printInfo() == a4);  // the page keeps its own paper
    EXPECT_EQ(appContext().ASImageDisplayDPI, displayDPI);
    EXPECT_EQ(pageDescriptions(), before);
    EXPECT_FALSE(page()->isDocumentEdited());
}

TEST_F(PrintExportTest, APageWithLabelsPrintsOnItsLabelPrinterElseOnThePreferredOne)
{
    struct Case {
        const char *manufacturer;
        int preferred;
        const char *printer;
    };
    // The preference counts from 1 and 0 means none chosen. With three printers installed, 1 gives
    // Office Laser and 9 gives nothing. A label maker's name on the page is tried first, so Seiko
    // finds the "SII" printer although none is preferred.
    const Case cases[] = {
        {"Seiko", 0, "Label Maker"},    // type name "SII …"
        {"DYMO", 2, "Label Maker"},     // no DYMO installed: the second printer
        {"", 1, "Office Laser"},
        {"", 0, ""},                    // the system's default
        {"", 9, ""},                    // beyond the list: unchanged
    };
    for (const Case &c : cases) {
        // Emptied for each case, so the first entry is the job of this case and the size check
        // counts one print.
        printSystem.jobs.clear();
        page()->dimensionInfo()[QStringLiteral("paperManufacturer")] = QString::fromLatin1(c.manufacturer);
        UserDefaults::standardUserDefaults().setInteger(c.preferred, QStringLiteral("Preferred Printer"));
        page()->printShowingPrintPanel(false);
        ASSERT_EQ(printSystem.jobs.size(), 1) << c.manufacturer;
        EXPECT_EQ(printSystem.jobs.at(0).printerName, QLatin1String(c.printer)) << c.manufacturer << c.preferred;
        EXPECT_FALSE(page()->printing());
    }
}

// Opens the panel once for a page and once for an album and steps through all five formats in it.
// After each choice the allowed extensions and the visible controls have to match the table, which
// also shows that nothing is left over from the format before.
TEST_F(PrintExportTest, TheExportPanelFollowsTheChosenFormat)
{
    struct Case {
        int tag;
        QStringList pageTypes;
        QStringList albumTypes;
        bool resolution;
        bool jpeg;
        bool compression;
        const char *label;  // null: hidden
    };
    // The tags are those of the format pop-up. The bitmap formats from 3 to 5 allow no extension
    // for an album, because an album becomes a folder of pictures there, while a native album or a
    // PDF is named with an extension of its own.
    const Case cases[] = {
        {1, {"albumora"}, {"albumoraa"}, false, false, false, nullptr},
        {2, {"pdf"}, {"pdf"}, true, false, false, nullptr},
        {3, {"tif", "tiff"}, {}, true, false, true, "Compression:"},
        {4, {"jpg", "jpeg"}, {}, true, true, false, "Quality:"},
        {5, {"png"}, {}, true, false, false, nullptr},
    };
    for (bool album : {false, true}) {
        ScriptedSavePanels panels;
        panels.answer({[&](SavePanel &panel) {
                           auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                           ASSERT_NE(accessory, nullptr);
                           for (const Case &c : cases) {
                               ASSERT_TRUE(accessory->selectFormatTag(c.tag));
                               EXPECT_EQ(panel.allowedFileTypes, album ? c.albumTypes : c.pageTypes) << c.tag;
                               EXPECT_EQ(accessory->resolutionPopup()->isVisibleTo(accessory), c.resolution) << c.tag;
                               EXPECT_EQ(accessory->jpegView()->isVisibleTo(accessory), c.jpeg) << c.tag;
                               EXPECT_EQ(accessory->compressionPopup()->isVisibleTo(accessory), c.compression) << c.tag;
                               EXPECT_EQ(accessory->compressionLabel()->isVisibleTo(accessory), c.label != nullptr) << c.tag;
                               if (c.label) {
                                   EXPECT_EQ(accessory->compressionLabel()->text(), QLatin1String(c.label)) << c.tag;
                               }
                               // A folder of album pages is named without an extension.
                               const QString typed = panel.fileNameForTypedName(QStringLiteral("Trip.jpg"));
                               EXPECT_EQ(typed.endsWith(QLatin1String("/Trip")), album && c.tag >= 3) << c.tag << typed.toStdString();
                           }
                       },
                       QString(), false});  // then Cancel
        if (album)
            controller()->exportAlbum();
        else
            controller()->exportPage();
        EXPECT_EQ(panels.shownCount(), 1);
        // A page is offered under its own name and an album under the album's, both without an
        // extension.
        EXPECT_EQ(panels.proposedNames().value(0), album ? QStringLiteral("Summer Holiday") : QStringLiteral("Beach"));
        runPendingEvents();
    }
}

TEST_F(PrintExportTest, TheNativeFormatCopiesThePagePackageAndTheAlbumFolder)
{
    const QString copy = out + QStringLiteral("/Beach copy.albumora");
    // Something already at the name is replaced as a whole.
    QDir().mkpath(copy + QStringLiteral("/old entry"));
    // In this format the page is copied as the package it is, not drawn, so the resolution and
    // compression that format() fills in do not matter.
    ExportFormatDictionary f = format(QStringLiteral("Beach copy.albumora"), ExportFormatDictionary::Native);
    ASSERT_TRUE(controller()->exportController().exportPageWithFormat(f.toDictionary()));
    EXPECT_EQ(fixture::graphicsInPageFile(copy), 1);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/old entry")));
    // The preview inside the package is a symbolic link and has to arrive as one, not as a copy of
    // the file it points to.
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/QuickLook/Preview.jpg")).isSymLink());
    ExportFormatDictionary album = format(QStringLiteral("Holiday.albumoraa"), ExportFormatDictionary::Native);
    album.hasPrinting = false;
    ASSERT_TRUE(controller()->exportController().exportAlbumWithFormat(album.toDictionary()));
    EXPECT_EQ(fixture::graphicsInPageFile(album.filePath + QStringLiteral("/Harbour.albumora")), 1);
    // The folder takes the name chosen for the export, but the album's dictionary file inside it
    // keeps the album's own name.
    EXPECT_TRUE(QFileInfo::exists(album.filePath + QStringLiteral("/Summer Holiday.albumoraad")));
}

// A library of one album: a single page, then a two-page spread whose left half holds a green square
// and whose right half a blue one.
class SpreadAlbumTest : public PrintExportTest
{
protected:
    static constexpr double Side = fixture::PageSide;
    // Replaces the library that the other tests open. The pages are written first, then the
    // album's dictionary that lists them, then the library file that lists the album.
    void writeLibrary() override
    {
        const QString scrapbooks = ASAlbumLibraryController::scrapbooksPath();
        const QString folder = scrapbooks + QStringLiteral("/Travels");
        ASSERT_TRUE(QDir().mkpath(folder));
        fixture::writePage(folder + QStringLiteral("/One.albumora"), {"One", QColor(250, 250, 250), false, QColor(200, 0, 0)});
        fixture::writeSpreadPage(folder + QStringLiteral("/Wide.albumora"), QColor(0, 160, 0), QColor(0, 0, 200));
        // The three page lists run side by side: entry 1 of each describes the spread, with its
        // path, its name "Wide" and true for being two pages wide. An entry added to one list has
        // to be added to all three.
        const QVariantMap dict{{QStringLiteral("PagePaths"), QVariantList{folder + "/One.albumora", folder + "/Wide.albumora"}},
                               {QStringLiteral("PageNames"), QVariantList{"One", "Wide"}},
                               {QStringLiteral("PageSpreads"), QVariantList{false, true}},
                               {QStringLiteral("SelectedPageIndex"), qint64(1)},
                               {QStringLiteral("PageWidth"), Side},
                               {QStringLiteral("PageHeight"), Side}};
        ASSERT_TRUE(PropertyList::writeXmlFile(folder + QStringLiteral("/Travels.albumoraad"), dict));
        const QVariantMap library{{QStringLiteral("AlbumPaths"), QVariantList{folder}},
                                  {QStringLiteral("AlbumNames"), QVariantList{"Travels"}},
                                  {QStringLiteral("SelectedAlbumIndex"), qint64(0)}};
        ASSERT_TRUE(PropertyList::writeXmlFile(scrapbooks + QStringLiteral("/Library.xml"), library));
    }
    // Opens the spread in the editor.
    void openSpread()
    {
        // Found by name: in two columns the leading cell stands before the pages.
        const int wide = int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Wide")));
        // The page is chosen only if it is not chosen already.
        if (controller()->library().selectedPageIndex() != wide)
            controller()->library().userSelectedPageIndex(wide);
        // The change of page goes through the event loop, and there may be no open page in
        // between, so page() is checked before its file name is read.
        ASSERT_TRUE(runEventsUntil([this] {
            return page() && page()->fileName().endsWith(QLatin1String("Wide.albumora"));
        }));
        runPendingEvents();
        // An ASSERT that fails in here returns from this helper, not from the test that called it.
        ASSERT_TRUE(controller()->selectedPageIsSpread());
    }
};

TEST_F(SpreadAlbumTest, AnAlbumPrintsASpreadAsItsLeftAndThenItsRightHalf)
{
    UserDefaults::standardUserDefaults().setInteger(72, QStringLiteral("Print Quality"));
    controller()->exportController().printAlbum(nullptr);
    ASSERT_EQ(printSystem.printed.size(), 1);
    const QList<QImage> pages = printSystem.printed.at(0);
    // One picture for the single page and two for the spread make three, although the album has
    // two pages.
    ASSERT_EQ(pages.size(), 3);
    const QPoint centre(int(Side / 2), int(Side / 2));
    EXPECT_TRUE(near(pages.at(0).pixelColor(centre), QColor(200, 0, 0)));   // the single page's square
    EXPECT_TRUE(near(pages.at(1).pixelColor(centre), QColor(0, 160, 0)));  // the left half
    EXPECT_TRUE(near(pages.at(2).pixelColor(centre), QColor(0, 0, 200)));  // the right half, moved one page left
}

TEST_F(SpreadAlbumTest, AnExportedSpreadShowsTheHalfChosenAndThePageStaysInPlace)
{
    openSpread();
    const QStringList before = pageDescriptions();
    // `written` is both the answer expected from the export and whether a file should exist.
    // `centre` is the colour of the square on the chosen half and is not looked at when nothing is
    // written.
    struct Case {
        const char *name;
        int button;
        bool written;
        QColor centre;
    };
    // The buttons are listed as right, Cancel, left, so the first is the right side, the second is
    // Cancel and the third is the left side.
    const Case cases[] = {
        {"Export Right Side", Alert::FirstButton, true, QColor(0, 0, 200)},
        {"Export Left Side", Alert::ThirdButton, true, QColor(0, 160, 0)},
        {"Cancel", Alert::SecondButton, false, QColor()},
    };
    for (const Case &c : cases) {
        // New for each case, so that the count of one below means this question and nothing else.
        ScriptedAlerts alerts;
        alerts.answer(c.button);
        ExportFormatDictionary f = format(QString::fromLatin1(c.name) + QStringLiteral(".png"), ExportFormatDictionary::Png);
        EXPECT_EQ(controller()->exportController().exportPageWithFormat(f.toDictionary()), c.written) << c.name;
        ASSERT_EQ(alerts.shown().size(), 1) << c.name;  // the question only; no failure is told
        EXPECT_EQ(alerts.shown().at(0).messageText, QStringLiteral("This is a 2-page spread."));
        EXPECT_EQ(alerts.shown().at(0).buttons, (QStringList{"Export Right Side", "Cancel", "Export Left Side"}));
        // A file that does not exist loads as a null image, which is how the cancelled case is
        // recognised.
        const QImage png(f.filePath);
        EXPECT_EQ(!png.isNull(), c.written) << c.name;
        if (c.written) {
            // One half of the spread has the size of a single page, not of the whole double width.
            EXPECT_EQ(png.size(), QSize(int(Side), int(Side))) << c.name;
            EXPECT_TRUE(near(png.pixelColor(int(Side / 2), int(Side / 2)), c.centre)) << c.name;
        }
        // The right half is brought into place by moving it one page to the left. The descriptions
        // hold each graphic's properties, so they would differ if that move stayed behind in the
        // page.
        EXPECT_EQ(pageDescriptions(), before) << c.name;
    }
    // A print asks the same with its own words, and a cancelled question prints nothing.
    ScriptedAlerts alerts;
    alerts.answer(Alert::SecondButton);
    controller()->exportController().printPage(nullptr);
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_EQ(alerts.shown().at(0).buttons, (QStringList{"Print Right Side", "Cancel", "Print Left Side"}));
    EXPECT_TRUE(printSystem.jobs.isEmpty());
    // With no job started there must be no path of a rendered page left either.
    EXPECT_TRUE(controller()->exportController().printedPagePath().isEmpty());
}

// The menu offers Printer Calibration… whatever is open; the command itself keeps to one sheet, so
// choosing it again while its sheet shows leaves that sheet as it is.
TEST_F(PrintExportTest, ChoosingCalibrationAgainWhileItsSheetShowsOpensNoSecondSheet)
{
    choose("openPrinterCalibrationSheet:");
    ASPrintCalibrationController *sheet = controller()->exportController().printCalibrationController();
    ASSERT_NE(sheet, nullptr);
    // Typed but not saved. If the second command built the sheet again, the field would go back to
    // the stored value and the 4 would be lost.
    sheet->hAdjustmentField()->setText(QStringLiteral("4"));
    choose("openPrinterCalibrationSheet:");
    // The same controller, not just an equal one: the second choice of the command made nothing
    // new.
    EXPECT_EQ(controller()->exportController().printCalibrationController(), sheet);
    EXPECT_EQ(sheet->hAdjustmentField()->text(), QStringLiteral("4"));
    sheet->cancelAction();
    EXPECT_FALSE(controller()->exportController().printerCalibrationSheetIsOpen());
}

}  // namespace
