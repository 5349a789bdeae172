#pragma once
// Albums of pages written straight to disk for the page list's tests: page packages whose
// "Contents.zemrad" carries just their DimensionInfo (enough for the list, not for opening), with or
// without the two previews, and the album dictionary and "Library.xml" that list them.
#include "ASWindowController.h"
#include "PathUtilities.h"
#include "PropertyList.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace pagelist {

struct PageSpec {
    QString name;
    bool spread = false;           // the page's own DimensionInfo
    QSize preview120;              // a "Preview120.jpg" of this size, or none
    QSize preview;                 // a "Preview.jpg" of this size, or none
};

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray jpegOfSize(const QSize &size, QColor color = QColor(200, 80, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

inline QString writePagePackage(const QString &album, const PageSpec &page, double width = 600, double height = 400)
{
    const QString path = album + QLatin1Char('/') + page.name + QStringLiteral(".albumora");
    EXPECT_TRUE(QDir().mkpath(path));
    const QVariantMap dimensions{{QStringLiteral("pageWidth"), QString::number(page.spread ? width * 2 : width)},
                                 {QStringLiteral("pageHeight"), QString::number(height)},
                                 {QStringLiteral("isPageSpread"), page.spread ? QStringLiteral("YES") : QStringLiteral("NO")}};
    const QVariantMap contents{{QStringLiteral("DimensionInfo"), dimensions},
                               {QStringLiteral("DocumentVersion"), QStringLiteral("5301")}};
    writeBytes(path + QStringLiteral("/Contents.zemrad"), PropertyList::writeOldStyle(contents));
    if (page.preview120.isValid())
        writeBytes(path + QStringLiteral("/Preview120.jpg"), jpegOfSize(page.preview120));
    if (page.preview.isValid())
        writeBytes(path + QStringLiteral("/Preview.jpg"), jpegOfSize(page.preview));
    return path;
}

// One album "Trip" holding the pages in this order, listed with listedSpreads (the page's own flag
// where none is given), page size 600 x 400, and a library holding only it.
inline QString writeAlbum(const QList<PageSpec> &pages, const QList<bool> &listedSpreads = {}, int selected = 0)
{
    const QString scrapbooks = ASAlbumLibraryController::scrapbooksPath();
    const QString album = scrapbooks + QStringLiteral("/Trip");
    QDir(album).removeRecursively();
    EXPECT_TRUE(QDir().mkpath(album));
    QVariantList paths, names, spreads;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        paths.append(writePagePackage(album, pages.at(i)));
        names.append(pages.at(i).name);
        spreads.append(i < listedSpreads.size() ? listedSpreads.at(i) : pages.at(i).spread);
    }
    EXPECT_TRUE(PropertyList::writeXmlFile(album + QStringLiteral("/Trip.albumoraad"),
                                           QVariantMap{{QStringLiteral("PagePaths"), paths},
                                                       {QStringLiteral("PageNames"), names},
                                                       {QStringLiteral("PageSpreads"), spreads},
                                                       {QStringLiteral("SelectedPageIndex"), qint64(selected)},
                                                       {QStringLiteral("PageWidth"), 600.0},
                                                       {QStringLiteral("PageHeight"), 400.0}}));
    EXPECT_TRUE(PropertyList::writeXmlFile(ASAlbumLibraryController::libraryFilePath(),
                                           QVariantMap{{QStringLiteral("AlbumPaths"), QVariantList{album}},
                                                       {QStringLiteral("AlbumNames"), QVariantList{QStringLiteral("Trip")}},
                                                       {QStringLiteral("SelectedAlbumIndex"), qint64(0)}}));
    return album;
}

}  // namespace pagelist
