#pragma once
// A small album library written through the model itself: two albums, each with pages of a plain
// background colour and one big shape, so that a window showing them can be checked at chosen pixels.
//
//   "Summer Holiday": 2 pages, sky blue with a yellow disc, then sea green with a white square
//   "Birthday":       3 pages, pink with a red square, lilac with a red square, orange with a red disc
#include "ASCircle.h"
#include "ASDocument.h"
#include "ASImage.h"
#include "ASPageGridView.h"
#include "ASWindowController.h"
#include "ASRectangle.h"
#include "EventLoop.h"
#include "PathUtilities.h"
#include "PropertyList.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace fixture {

// The names of the pages the grid shows, in grid order; the leading cell and the spacers show none.
inline QStringList gridPageNames(const ASWindowController *controller, const ASPageGridView *grid)
{
    QStringList names;
    const QStringList entries = controller->library().pagePathsArray();
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column) {
            const int index = grid->pageIndexForCell(row, column);
            if (index < 0 || index >= entries.size() || ASAlbumLibraryController::isDummyPageEntry(entries.at(index)))
                continue;
            if (const QTableWidgetItem *cell = grid->item(row, column))
                names.append(cell->text());
        }
    return names;
}

struct Page {
    const char *name;
    QColor background;
    bool disc;
    QColor shape;
};

struct Album {
    const char *name;
    QList<Page> pages;
};

inline QList<Album> albums()
{
    return {
        {"Summer Holiday",
         {{"Beach", QColor(110, 180, 240), true, QColor(250, 220, 40)},
          {"Harbour", QColor(40, 150, 110), false, QColor(255, 255, 255)}}},
        {"Birthday",
         {{"Cake", QColor(250, 170, 200), false, QColor(220, 30, 30)},
          {"Balloons", QColor(190, 160, 230), false, QColor(220, 30, 30)},
          {"Presents", QColor(250, 160, 60), true, QColor(220, 30, 30)}}},
    };
}

constexpr double PageSide = 864.0;

inline void writePage(const QString &path, const Page &page)
{
    ASDocument document;
    QVariantMap info = ASDocument::defaultDimensionInfo();
    for (const char *key : {"pageWidth", "pageHeight", "labelWidth", "labelHeight"})
        info[QString::fromLatin1(key)] = PageSide;
    document.setDimensionInfo(info);
    document.setBackgroundColor(page.background);
    document.setDrawBackgroundColor(true);
    std::shared_ptr<ASShape> shape;
    if (page.disc)
        shape = std::make_shared<ASCircle>();
    else
        shape = std::make_shared<ASRectangle>();
    // The middle half of the page, so the shape covers the page's centre at any zoom.
    shape->setBounds(QRectF(PageSide / 4, PageSide / 4, PageSide / 2, PageSide / 2));
    shape->setFillColor(page.shape);
    shape->setFillType(1);
    shape->setDrawsStroke(false);
    document.insertGraphic(shape, 0, document.layerCount() - 1, 0);
    // A page's previews are drawn by its window; the page grid shows them as thumbnails.
    ASWindowController window;
    window.setDocument(&document);
    QString error;
    ASSERT_TRUE(document.saveToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
    window.setDocument(nullptr);
}

// A two-page spread of the fixture's page size: white, a square over the middle of each half, the
// left one `left`, the right one `right`, with its previews as a window draws them.
inline void writeSpreadPage(const QString &path, const QColor &left, const QColor &right)
{
    ASDocument spread;
    QVariantMap info = ASDocument::defaultDimensionInfo();
    info[QStringLiteral("pageWidth")] = info[QStringLiteral("labelWidth")] = 2 * PageSide;
    info[QStringLiteral("pageHeight")] = info[QStringLiteral("labelHeight")] = PageSide;
    info[QStringLiteral("isPageSpread")] = QStringLiteral("YES");
    spread.setDimensionInfo(info);
    int index = 0;
    for (const auto &[x, colour] : {std::pair{PageSide / 4, left}, std::pair{PageSide + PageSide / 4, right}}) {
        auto square = std::make_shared<ASRectangle>();
        square->setBounds(QRectF(x, PageSide / 4, PageSide / 2, PageSide / 2));
        square->setFillColor(colour);
        square->setFillType(1);
        square->setDrawsStroke(false);
        spread.insertGraphic(square, index++, spread.layerCount() - 1, 0);
    }
    ASWindowController window;
    window.setDocument(&spread);
    QString error;
    ASSERT_TRUE(spread.saveToFile(path, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
    window.setDocument(nullptr);
}

// Writes the library into the Scrapbooks folder: the album folders, their dictionaries and
// "Library.xml", the first album selected.
inline void writeLibrary(const QString &scrapbooks)
{
    ASSERT_TRUE(QDir().mkpath(scrapbooks));
    QVariantList albumPaths, albumNames;
    for (const Album &album : albums()) {
        const QString folder = stringByAppendingPathComponent(scrapbooks, QString::fromUtf8(album.name));
        ASSERT_TRUE(QDir().mkpath(folder));
        QVariantList pagePaths, pageNames, spreads;
        for (const Page &page : album.pages) {
            const QString file = QString::fromUtf8(page.name) + QStringLiteral(".albumora");
            writePage(stringByAppendingPathComponent(folder, file), page);
            pagePaths.append(stringByAppendingPathComponent(folder, file));
            pageNames.append(QString::fromUtf8(page.name));
            spreads.append(false);
        }
        const QVariantMap dict{{QStringLiteral("PagePaths"), pagePaths},
                               {QStringLiteral("PageNames"), pageNames},
                               {QStringLiteral("PageSpreads"), spreads},
                               {QStringLiteral("SelectedPageIndex"), qint64(0)},
                               {QStringLiteral("PageWidth"), PageSide},
                               {QStringLiteral("PageHeight"), PageSide}};
        ASSERT_TRUE(PropertyList::writeXmlFile(
            stringByAppendingPathComponent(folder, QString::fromUtf8(album.name) + QStringLiteral(".albumoraad")), dict));
        albumPaths.append(folder);
        albumNames.append(QString::fromUtf8(album.name));
    }
    const QVariantMap library{{QStringLiteral("AlbumPaths"), albumPaths},
                              {QStringLiteral("AlbumNames"), albumNames},
                              {QStringLiteral("SelectedAlbumIndex"), qint64(0)}};
    ASSERT_TRUE(PropertyList::writeXmlFile(stringByAppendingPathComponent(scrapbooks, QStringLiteral("Library.xml")), library));
}

// The colours of the photo page below.
const QColor PhotoPageGrey(128, 128, 128), PhotoRed(220, 30, 30), PhotoBlue(30, 60, 220);

// A library of one album "name" holding one page "name" of the fixture's size, which `fill` gives its
// graphics; the page's package is written by the model, so it holds what the program itself writes.
inline void writeOnePageLibrary(const QString &scrapbooks, const QString &name,
                                const std::function<void(ASDocument &)> &fill)
{
    ASSERT_TRUE(QDir().mkpath(scrapbooks));
    const QString folder = stringByAppendingPathComponent(scrapbooks, name);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASDocument document;
    QVariantMap info = ASDocument::defaultDimensionInfo();
    for (const char *key : {"pageWidth", "pageHeight", "labelWidth", "labelHeight"})
        info[QString::fromLatin1(key)] = PageSide;
    document.setDimensionInfo(info);
    fill(document);
    const QString page = stringByAppendingPathComponent(folder, name + QStringLiteral(".albumora"));
    QString error;
    ASSERT_TRUE(document.saveToFile(page, QStringLiteral("Albumora Format"), &error)) << error.toStdString();
    const QVariantMap dict{{QStringLiteral("PagePaths"), QVariantList{page}},
                           {QStringLiteral("PageNames"), QVariantList{name}},
                           {QStringLiteral("PageSpreads"), QVariantList{false}},
                           {QStringLiteral("SelectedPageIndex"), qint64(0)},
                           {QStringLiteral("PageWidth"), PageSide},
                           {QStringLiteral("PageHeight"), PageSide}};
    ASSERT_TRUE(PropertyList::writeXmlFile(stringByAppendingPathComponent(folder, name + QStringLiteral(".albumoraad")), dict));
    const QVariantMap library{{QStringLiteral("AlbumPaths"), QVariantList{folder}},
                              {QStringLiteral("AlbumNames"), QVariantList{name}},
                              {QStringLiteral("SelectedAlbumIndex"), qint64(0)}};
    ASSERT_TRUE(PropertyList::writeXmlFile(stringByAppendingPathComponent(scrapbooks, QStringLiteral("Library.xml")), library));
}

// A library of one album "Photo" of one page holding one photo at bounds: a picture of that many pixels
// in one colour, taken into the page's package (the file it was read from is gone again).
inline void writeOnePhotoLibrary(const QString &scrapbooks, const QRectF &bounds, const QSize &pixels, const QColor &colour)
{
    ASSERT_TRUE(QDir().mkpath(scrapbooks));
    QImage picture(pixels, QImage::Format_RGB32);
    picture.fill(colour);
    const QString file = QDir(scrapbooks).filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(picture.save(file));
    writeOnePageLibrary(scrapbooks, QStringLiteral("Photo"), [&](ASDocument &page) {
        auto photo = std::make_shared<ASImage>();
        photo->setBounds(bounds);
        page.insertGraphic(photo, 0, page.layerCount() - 1, 0);
        photo->setImageFilePath(file, true, false, ASGraphic::FillImage);
        ASSERT_FALSE(photo->imageOfType(ASGraphic::FillImage).isNull());
    });
    ASSERT_TRUE(QFile::remove(file));
}

// One album "Photos" of one page "Photos": grey, with a square over the middle half of the page filled
// with a photo (left half red, right half blue) half the square's side, in the given scaling mode;
// `decorate`, when given, adds to the square what a user would have set on it (effects, adjustments).
inline void writePhotoLibrary(const QString &scrapbooks, qint64 scaling,
                              const std::function<void(ASGraphic &)> &decorate = {})
{
    ASSERT_TRUE(QDir().mkpath(scrapbooks));
    const int half = int(PageSide / 4);
    QImage photo(half, half, QImage::Format_RGB32);
    photo.fill(PhotoRed);
    for (int y = 0; y < half; ++y)
        for (int x = half / 2; x < half; ++x)
            photo.setPixelColor(x, y, PhotoBlue);
    const QString photoFile = stringByAppendingPathComponent(scrapbooks, QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(photoFile));

    writeOnePageLibrary(scrapbooks, QStringLiteral("Photos"), [&](ASDocument &document) {
        document.setBackgroundColor(PhotoPageGrey);
        document.setDrawBackgroundColor(true);
        auto shape = std::make_shared<ASRectangle>();
        shape->setBounds(QRectF(PageSide / 4, PageSide / 4, PageSide / 2, PageSide / 2));
        shape->setDrawsStroke(false);
        document.insertGraphic(shape, 0, document.layerCount() - 1, 0);
        shape->setImageFilePath(photoFile, true, false, ASGraphic::FillImage);
        ASSERT_FALSE(shape->imageOfType(ASGraphic::FillImage).isNull());
        shape->setFillImageScaling(scaling);
        if (decorate)
            decorate(*shape);
    });
    // The photo now lives in the page's package only.
    ASSERT_TRUE(QFile::remove(photoFile));
}

// Whether two colours are within `tolerance` in each of red, green and blue.
inline bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A page chosen in the grid, or by the program, opens this long after it was chosen.
constexpr int DeferredOpenMilliseconds = 100;

using eventloop::advanceClock;
using eventloop::runEventsUntil;
using eventloop::runPendingEvents;

// How many graphics the first page of the package on disk holds, over all its layers; -1 when it
// cannot be read.
inline qsizetype graphicsInPageFile(const QString &path)
{
    ASDocument reread;
    if (!reread.readFromFile(path, QStringLiteral("Albumora Format"), nullptr))
        return -1;
    qsizetype graphics = 0;
    for (const GraphicList &layer : reread.graphicsOnPage(0))
        graphics += layer.size();
    return graphics;
}

}  // namespace fixture
