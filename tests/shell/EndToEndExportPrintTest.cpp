// End to end across the window's controllers: the main menu's commands reach the export controller and
// the album library through the window controller, as a user gives them. The open page exported as a
// PNG through File > Export... with the export panel answered, printed through File > Print... with the
// print panel answered "save as PDF", and a page and an album deleted through their menus after the
// confirmation; the files are checked on disk.
#include "ASExportAccessoryView.h"
#include "AlbumoraResources.h"
#include "ASExportController.h"
#include "ASGraphicView.h"
#include "ASImage.h"
#include "ASPrintSystem.h"
#include "ASRenderingView.h"
#include "Alert.h"
#include "ExportFormatDictionary.h"
#include "PagePackageFormat.h"
#include "RealWindowFixture.h"
#include "SavePanel.h"
#include "UserDefaults.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using fixture::runEventsUntil;

// The platform's print system with its print panel answered "save as PDF" into one file.
class SaveAsPdfPrintSystem : public ASPrintSystem
{
public:
    explicit SaveAsPdfPrintSystem(const QString &file) : m_file(file) {}
    bool runJob(const Job &job, ASRenderingView &view) override
    {
        ++panels;
        Job saved = job;
        saved.showPanels = false;
        saved.pdfFilePath = m_file;
        return ASPrintSystem::runJob(saved, view);
    }
    int panels = 0;

private:
    QString m_file;
};

class EndToEndExportPrintTest : public RealWindowTest
{
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        // The program's own texts, as the program's start gives them.
        initAlbumoraResources();
        launch();
    }
    static QString documents() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
    QStringList pageNames() const { return fixture::gridPageNames(controller(), window()->pageTable); }
};

TEST_F(EndToEndExportPrintTest, FileExportWritesTheOpenPageAsAPngOfItsPixels)
{
    ScriptedSavePanels panels;
    panels.answer({[](SavePanel &panel) {
                       auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                       ASSERT_NE(accessory, nullptr);
                       // The pop-up offers the formats of the format table, in its order.
                       QStringList titles;
                       for (int i = 0; i < accessory->formatPopup()->count(); ++i)
                           titles.append(accessory->formatPopup()->itemText(i));
                       EXPECT_EQ(titles, QStringList({"Albumora", "PDF", "TIFF", "JPEG", "PNG"}));
                       ASSERT_TRUE(accessory->selectFormatTag(ExportFormatDictionary::Png));
                       ASSERT_TRUE(accessory->selectResolutionTag(72));
                   },
                   QStringLiteral("Beach"), false});
    choose("exportPageAction:");
    const QString png = documents() + QStringLiteral("/Beach.png");
    ASSERT_TRUE(runEventsUntil([&png] { return QFileInfo(png).size() > 0; })) << png.toStdString();
    advanceClock(50);
    EXPECT_EQ(panels.allowedTypesWhenAnswered().value(0), QStringList{QStringLiteral("png")});
    const QImage written(png);
    ASSERT_EQ(written.size(), QSize(864, 864));
    // Sky blue around a yellow disc in the middle, as the page shows them.
    EXPECT_TRUE(fixture::near(written.pixelColor(432, 432), QColor(250, 220, 40)));
    EXPECT_TRUE(fixture::near(written.pixelColor(20, 20), QColor(110, 180, 240)));
    EXPECT_FALSE(controller()->document()->isDocumentEdited());
}

// A photo of one-pixel stripes, 600 pixels on 144 points (300 dpi), is held for the screen at the
// screen's resolution, where the stripes blur into grey. File > Export at 300 dpi reads it again from
// its file at that resolution, so the exported page shows the stripes.
TEST_F(EndToEndExportPrintTest, FileExportAt300DpiDrawsAPhotoWithTheDetailOfItsFile)
{
    QImage stripes(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QString file = documents() + QStringLiteral("/stripes.png");
    ASSERT_TRUE(stripes.save(file, "PNG"));
    ASDocument *page = controller()->document();
    ASSERT_NE(page, nullptr);
    const QPointF origin = canvas()->visiblePageRect().topLeft();
    auto photo = std::make_shared<ASImage>();
    photo->setVisiblePageOrigin(origin);
    photo->setBounds(QRectF(origin + QPointF(36, 28), QSizeF(144, 144)));
    page->insertGraphic(photo, 0, 1, 0);
    photo->setImageFilePath(file, true, false, ASGraphic::FillImage);
    ASSERT_LT(photo->imageOfType(ASGraphic::FillImage).width(), 600) << "the screen copy is reduced";

    ScriptedSavePanels panels;
    panels.answer({[](SavePanel &panel) {
                       auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                       ASSERT_NE(accessory, nullptr);
                       ASSERT_TRUE(accessory->selectFormatTag(ExportFormatDictionary::Png));
                       ASSERT_TRUE(accessory->selectResolutionTag(300));
                   },
                   QStringLiteral("Stripes"), false});
    choose("exportPageAction:");
    const QString png = documents() + QStringLiteral("/Stripes.png");
    ASSERT_TRUE(runEventsUntil([&png] { return QFileInfo(png).size() > 0; })) << png.toStdString();
    advanceClock(50);
    const QImage written(png);
    ASSERT_EQ(written.size(), QSize(3600, 3600));
    // Neighbouring pixels across the stripes in the middle of the photo (its left edge at 150 pixels).
    int sharp = 0;
    for (int x = 250; x < 333; ++x)
        sharp += std::abs(qGray(written.pixel(x, 416)) - qGray(written.pixel(x + 1, 416))) > 128;
    EXPECT_GE(sharp, 80);
}

// The same photo saved on its page and the album exported at 300 dpi through File > Export Album...,
// with the print pictures made at a lower print quality first (as an album export makes them): the
// page's file shows the stripes, not the print quality's copy of them.
TEST_F(EndToEndExportPrintTest, AnAlbumExportedAt300DpiDrawsAPhotoWithTheDetailOfItsFile)
{
    UserDefaults::standardUserDefaults().setInteger(150, QStringLiteral("Print Quality"));
    QImage stripes(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < stripes.height(); ++y)
        for (int x = 0; x < stripes.width(); ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    const QString file = documents() + QStringLiteral("/stripes.png");
    ASSERT_TRUE(stripes.save(file, "PNG"));
    ASDocument *page = controller()->document();
    ASSERT_NE(page, nullptr);
    const QPointF origin = canvas()->visiblePageRect().topLeft();
    auto photo = std::make_shared<ASImage>();
    photo->setVisiblePageOrigin(origin);
    photo->setBounds(QRectF(origin + QPointF(36, 28), QSizeF(144, 144)));
    page->insertGraphic(photo, 0, 1, 0);
    photo->setImageFilePath(file, true, false, ASGraphic::FillImage);
    page->updateChangeCount(ASDocument::ChangeDone);
    page->saveDocument(nullptr);
    ASSERT_TRUE(runEventsUntil([page] { return !page->isDocumentEdited(); }));

    ScriptedSavePanels panels;
    panels.answer({[](SavePanel &panel) {
                       auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                       ASSERT_NE(accessory, nullptr);
                       ASSERT_TRUE(accessory->selectFormatTag(ExportFormatDictionary::Png));
                       ASSERT_TRUE(accessory->selectResolutionTag(300));
                   },
                   QStringLiteral("Striped Album"), false});
    choose("exportAlbumAction:");
    const QString folder = documents() + QStringLiteral("/Striped Album");
    ASSERT_TRUE(runEventsUntil([&folder] { return QFileInfo(folder + QStringLiteral("/Page 2.png")).size() > 0; }))
        << folder.toStdString();
    advanceClock(50);
    // The page that holds the photo: the one whose photo area shows the stripes most.
    int sharpest = 0;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files)) {
        const QImage written(folder + QLatin1Char('/') + name);
        ASSERT_EQ(written.size(), QSize(3600, 3600)) << name.toStdString();
        int sharp = 0;
        for (int x = 250; x < 333; ++x)
            sharp += std::abs(qGray(written.pixel(x, 416)) - qGray(written.pixel(x + 1, 416))) > 128;
        sharpest = std::max(sharpest, sharp);
    }
    EXPECT_GE(sharpest, 80);
}

TEST_F(EndToEndExportPrintTest, FilePrintSavedAsPdfWritesOnePageOfThePageSize)
{
    const QString pdf = documents() + QStringLiteral("/Printed.pdf");
    SaveAsPdfPrintSystem printSystem(pdf);
    const struct Installed {
        ASPrintSystem *previous;
        ~Installed() { ASPrintSystem::setCurrent(previous); }
    } installed{ASPrintSystem::setCurrent(&printSystem)};
    choose("printPage:");
    ASSERT_TRUE(runEventsUntil([&pdf] { return QFileInfo(pdf).size() > 0; })) << pdf.toStdString();
    advanceClock(50);
    EXPECT_EQ(printSystem.panels, 1);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // One page of 864 x 864 points.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 1);
    const QRegularExpression mediaBox(QStringLiteral("/MediaBox \\[0 0 864(\\.0+)? 864(\\.0+)?\\]"));
    EXPECT_TRUE(QString::fromLatin1(bytes).contains(mediaBox)) << bytes.mid(bytes.indexOf("/MediaBox"), 60).toStdString();
    // The page file rendered for the run is gone with it.
    EXPECT_FALSE(controller()->exportController().printingPage());
    EXPECT_TRUE(controller()->exportController().printedPagePath().isEmpty());
}

TEST_F(EndToEndExportPrintTest, APageAndAnAlbumGoToTheTrashThroughTheirMenusOnceConfirmed)
{
    struct Case {
        const char *name;
        const char *action;
        int answer;
        QString question;
        QStringList albumsAfter;
        QStringList pagesAfter;
    };
    const Case cases[] = {
        {"the page, cancelled", "deletePageAction:", Alert::SecondButton,
         QStringLiteral("Are you sure you want to delete the page \"Beach\"?"), {"Summer Holiday", "Birthday"}, {"Beach", "Harbour"}},
        {"the page", "deletePageAction:", Alert::FirstButton, QStringLiteral("Are you sure you want to delete the page \"Beach\"?"),
         {"Summer Holiday", "Birthday"}, {"Harbour"}},
        {"the album", "deleteAlbumAction:", Alert::FirstButton,
         QStringLiteral("Are you sure you want to delete the album \"Summer Holiday\"?"), {"Birthday"}, {"Cake", "Balloons", "Presents"}},
    };
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAlerts alerts;
        alerts.answer(c.answer);
        choose(c.action);
        ASSERT_EQ(alerts.shown().size(), 1);
        EXPECT_EQ(alerts.shown().first().messageText, c.question);
        // The files go to this desktop's Trash, not another platform's file manager.
        const QString where = alerts.shown().first().informativeText;
        EXPECT_TRUE(where.contains(QStringLiteral("desktop's Trash"))) << where.toStdString();
        EXPECT_FALSE(where.contains(QStringLiteral("Finder"))) << where.toStdString();
        ASSERT_TRUE(runEventsUntil([this, &c] {
            return controller()->library().albumNamesArray() == c.albumsAfter && pageNames() == c.pagesAfter;
        })) << controller()->library().albumNamesArray().join(QLatin1Char(',')).toStdString() << " / "
            << pageNames().join(QLatin1Char(',')).toStdString();
        advanceClock(150);
    }
    EXPECT_TRUE(QFileInfo(trash + QStringLiteral("/Beach.albumora/") + PagePackageFormat::ContentsFile).isFile());
    EXPECT_TRUE(QFileInfo(trash + QStringLiteral("/Summer Holiday.albumoraa/Harbour.albumora")).isDir());
    EXPECT_FALSE(QFileInfo::exists(ASAlbumLibraryController::scrapbooksPath() + QStringLiteral("/Summer Holiday")));
    // The library file lists what is left.
    const std::optional<PagePackageFormat::Library> library =
        PagePackageFormat::readLibrary(ASAlbumLibraryController::libraryFilePath(), ASAlbumLibraryController::MaxLibraryFileBytes);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->albumNames, QStringList{"Birthday"});
}

}  // namespace
