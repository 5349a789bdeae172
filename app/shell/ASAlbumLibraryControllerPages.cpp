// The page list of the loaded album as the page grid shows it: the dummy entries that shape the
// two-column layout, the mapping between list entries and grid cells, the thumbnails, the grid's
// data source answers, and the layout buttons and page selector.
#include "ASAlbumLibraryController.h"

#include "ASAlbumLibraryHost.h"
#include "ASDocument.h"
#include "ASAlbumTableView.h"
#include "ASMainWindow.h"
#include "ASPageGridView.h"
#include "ImageButton.h"
#include "ImageHalving.h"
#include "JpegReader.h"
#include "LanczosScaleFilter.h"
#include "NamedImage.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QString kInEntry = QStringLiteral("in");
const QString kDummyEntry = QStringLiteral("dum");
const QString kThumbnailFile = QStringLiteral("Preview120.jpg");
const QString kPreviewFile = QStringLiteral("Preview.jpg");
// A preview is a small picture; anything this large is not one and is not decoded.
constexpr qint64 kMaxPreviewBytes = qint64(32) << 20;
// A stored thumbnail wider than this is a spread (single pages are at most 120 wide).
constexpr int kSpreadThumbnailWidth = 121;

bool isEntry(const QString &entry, const QString &marker)
{
    return lastPathComponent(entry) == marker;
}

QByteArray readPreviewFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kMaxPreviewBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The placeholder drawn in a spacer cell when the program has no picture of that name.
QImage drawnPagePlaceholder()
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QPen pen(QColor(170, 170, 170));
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.drawRect(QRectF(0.5, 0.5, 79, 79));
    painter.drawLine(QPointF(40, 28), QPointF(40, 52));
    painter.drawLine(QPointF(28, 40), QPointF(52, 40));
    return image;
}

QImage dummyThumbnail()
{
    const QImage placeholder = NamedImage::image(QStringLiteral("PagePlaceholder"));
    return placeholder.isNull() ? drawnPagePlaceholder() : placeholder;
}

}  // namespace

bool ASAlbumLibraryController::isDummyPageEntry(const QString &entry)
{
    const QString component = lastPathComponent(entry);
    return component == kInEntry || component == kDummyEntry;
}

QString ASAlbumLibraryController::cellPointString(const QPoint &cell)
{
    return QString::asprintf("{%d, %d}", cell.x(), cell.y());
}

QPoint ASAlbumLibraryController::cellPointFromString(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*\\{\\s*(-?[0-9.]+)\\s*,\\s*(-?[0-9.]+)\\s*\\}\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {-1, -1};
    // Whole numbers held as reals: the fraction is dropped.
    return {int(match.captured(1).toDouble()), int(match.captured(2).toDouble())};
}

// ---- Entries and cells

QString ASAlbumLibraryController::pagePathAtIndex(int index) const
{
    if (index < 0 || index >= m_pagePathsArray.size())
        return {};
    const QString album = albumPathAtIndex(selectedAlbumRow());
    if (album.isEmpty())
        return {};
    QString component = lastPathComponent(m_pagePathsArray.at(index));
    if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
        return {};
    if (component != kInEntry && component != kDummyEntry && pathExtension(component).isEmpty())
        component += QLatin1Char('.') + PagePackageFormat::PageExtension;
    return stringByAppendingPathComponent(album, component);
}

int ASAlbumLibraryController::cellSpanForPageAtIndex(int index) const
{
    return (index >= 0 && index < m_pageSpreadsArray.size() && m_pageSpreadsArray.at(index)) ? 2 : 1;
}

QPoint ASAlbumLibraryController::cellPointForPageIndex(int index) const
{
    if (m_pageTableColumns == 1)
        return {index, 0};
    const int rows = numberOfRowsInPageTable();
    int p = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 2;) {
            if (p == index)
                return {row, column};
            column += cellSpanForPageAtIndex(p);
            ++p;
        }
    }
    return {index, 0};
}

int ASAlbumLibraryController::pageIndexForCellPoint(const QPoint &cell) const
{
    if (m_pageTableColumns == 1)
        return cell.x();
    const int rows = numberOfRowsInPageTable();
    int p = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < 2;) {
            const int span = cellSpanForPageAtIndex(p);
            if (row == cell.x() && column == cell.y())
                return p;
            if (span == 2 && row == cell.x() && column + 1 == cell.y())
                return -1;
            column += span;
            ++p;
        }
    }
    return cell.x();
}

int ASAlbumLibraryController::adjustPageIndexIfNecessary(int index) const
{
    const int count = int(m_pageNamesArray.size());
    if (count == 0)
        return 0;
    index = std::clamp(index, 0, count - 1);
    auto entryIs = [this](int i, const QString &marker) {
        return i >= 0 && i < m_pagePathsArray.size() && isEntry(m_pagePathsArray.at(i), marker);
    };
    if (entryIs(index, kInEntry)) {
        ++index;
        if (entryIs(index, kDummyEntry))
            ++index;
    } else if (entryIs(index, kDummyEntry)) {
        // The page before the spacer; a spacer that opens the list (one column, a spread first)
        // has none, and the spread after it is the page meant.
        if (index == 0 || entryIs(index - 1, kInEntry))
            ++index;
        else
            --index;
    }
    return std::min(index, count - 1);
}

int ASAlbumLibraryController::numberOfRowsInPageTable() const
{
    const int n = int(m_pagePathsArray.size());
    if (m_pageTableColumns == 1)
        return n;
    return (n + m_numPageSpreads + 1) / 2;
}

// ---- Dummy entries

void ASAlbumLibraryController::clearDummyPages()
{
    for (qsizetype i = m_pagePathsArray.size() - 1; i >= 0; --i) {
        if (!isDummyPageEntry(m_pagePathsArray.at(i)))
            continue;
        if (m_pageSpreadsArray.value(i))
            --m_numPageSpreads;
        m_pagePathsArray.removeAt(i);
        m_pageNamesArray.removeAt(i);
        m_pageSpreadsArray.removeAt(i);
        if (i < m_pageThumbnailsArray.size())
            m_pageThumbnailsArray.removeAt(i);
    }
}

void ASAlbumLibraryController::loadDummyPages()
{
    auto insertDummy = [this](qsizetype at, const QString &marker) {
        m_pagePathsArray.insert(at, marker);
        m_pageNamesArray.insert(at, marker);
        m_pageSpreadsArray.insert(at, false);
        // Only a list whose thumbnails are made keeps one per entry.
        if (!m_pageThumbnailsArray.isEmpty() && at <= m_pageThumbnailsArray.size())
            m_pageThumbnailsArray.insert(at, marker == kDummyEntry ? dummyThumbnail() : blankPageThumbnail(false));
    };
    const bool twoColumns = m_pageTableColumns == 2;
    if (twoColumns)
        insertDummy(0, kInEntry);
    // Whether the next spread would begin in the right column: every spread moves the cells after
    // it by one, so the parity the spacer fixes flips after each.
    int parity = twoColumns ? 1 : 0;
    for (qsizetype i = 0; i < m_pageSpreadsArray.size(); ++i) {
        if (!m_pageSpreadsArray.at(i))
            continue;
        if (i % 2 == parity) {
            insertDummy(i, kDummyEntry);
            ++i;
        }
        parity = 1 - parity;
    }
}

// ---- Thumbnails

QSizeF ASAlbumLibraryController::fittedImageSize(const QSizeF &size, double maxWidth, double maxHeight)
{
    const double w = size.width();
    const double h = size.height();
    if (w <= maxWidth && h <= maxHeight)
        return size;
    if (w <= 0 || h <= 0)
        return size;
    // The excess in points decides, not the ratio.
    if (w - maxWidth > h - maxHeight)
        return {maxWidth, maxWidth * h / w};
    return {maxHeight * w / h, maxHeight};
}

QImage ASAlbumLibraryController::scaleImage(const QImage &image, double maxWidth, double maxHeight)
{
    if (image.isNull())
        return image;
    const QSizeF fitted = fittedImageSize(QSizeF(image.size()), maxWidth, maxHeight);
    const QSize pixels(std::max(1, int(std::lround(fitted.width()))), std::max(1, int(std::lround(fitted.height()))));
    if (pixels == image.size())
        return image;
    return image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

namespace {
// The one Lanczos filter of the thumbnails and previews, made on first use; only its inputs change.
const LanczosScaleFilter &sharedLanczosFilter()
{
    static const LanczosScaleFilter filter;
    return filter;
}
}  // namespace

namespace {
// The size quality 1 and 2 scale a picture of `pixels` to inside maxWidth × maxHeight, and the factor
// that takes it there: the side whose pixels exceed their maximum by more decides; sides truncated.
// Empty when the picture fits as it is.
QSize thumbnailTarget(const QSize &pixels, double maxWidth, double maxHeight, double *factor)
{
    const double w = pixels.width();
    const double h = pixels.height();
    if (w <= maxWidth && h <= maxHeight)
        return {};
    *factor = (w - maxWidth > h - maxHeight) ? maxWidth / w : maxHeight / h;
    return QSize(std::max(1, int(*factor * w)), std::max(1, int(*factor * h)));
}

// The Lanczos filter's last step reads a picture at most this many times the size it makes on a
// side; what is larger is first reduced by whole factors (the decoder's, then exact halvings), which
// average away the same fine detail the filter would and cost far less.
constexpr int LanczosReadsAtMost = 2;

// A JPEG picture decoded at the decoder's largest reduction that still leaves LanczosReadsAtMost
// times `target` (and divides both sides, so its pixels line up with the whole picture's), with that
// reduction in *reduction; null when the data is no plain JPEG this can read, which is then read
// whole the ordinary way.
QImage reducedJpeg(const QByteArray &data, const QSize &full, const QSize &target, int *reduction)
{
    if (!JpegReader::looksLikeJpeg(data))
        return {};
    JpegReader reader(data);
    if (!reader.readHeader() || reader.size() != full)
        return {};
    int divisor = JpegReader::reductionFor(full, target * LanczosReadsAtMost);
    while (divisor > 1 && (full.width() % divisor != 0 || full.height() % divisor != 0))
        divisor /= 2;
    if (divisor == 1)
        return {};
    reader.setReduction(divisor);
    QImage picture = reader.read();
    if (picture.isNull() || picture.size() != full / divisor)
        return {};
    *reduction = divisor;
    return picture;
}
}  // namespace

QImage ASAlbumLibraryController::scaleImageFromData(const QByteArray &data, double maxWidth, double maxHeight, int quality)
{
    if (quality < 0)
        return {};
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize stated = reader.size();
    // A preview is never this large; such data is not decoded.
    const bool decodable = stated.isValid() && qint64(stated.width()) * stated.height() <= qint64(64) << 20;
    QImage image;
    // Pixels of the whole picture for each pixel of `image` on a side.
    int reduction = 1;
    double factor = 1.0;
    QSize target;
    // A JPEG to be scaled at quality 2 is decoded at a reduced size, as long as the Lanczos filter
    // still reads at least twice the pixels it makes; a turned or mirrored one is read whole, where
    // the turn is applied.
    if (decodable && quality == 2 && maxWidth > 0 && maxHeight > 0
        && reader.transformation() == QImageIOHandler::TransformationNone) {
        target = thumbnailTarget(stated, maxWidth, maxHeight, &factor);
        if (!target.isEmpty())
            image = reducedJpeg(data, stated, target, &reduction);
    }
    if (image.isNull() && decodable) {
        reduction = 1;
        image = reader.read();
    }
    if (image.isNull()) {
        // Said once: a damaged preview is met again at every reload of its album.
        static bool told = false;
        if (!told) {
            told = true;
            qWarning().noquote() << "A thumbnail could not be decoded:" << reader.errorString();
        }
        return {};
    }
    image.setDevicePixelRatio(1.0);
    if (!(maxWidth > 0) || !(maxHeight > 0))
        return image;
    // Bitmaps count one pixel a point.
    const double w = image.width();
    const double h = image.height();
    if (quality == 0 || quality > 2) {
        // The pixels stay; only the size the image is drawn at changes.
        const QSizeF fitted = fittedImageSize(QSizeF(w, h), maxWidth, maxHeight);
        if (fitted.width() > 0 && fitted.width() < w)
            image.setDevicePixelRatio(w / fitted.width());
        else if (fitted.height() > 0 && fitted.height() < h)
            image.setDevicePixelRatio(h / fitted.height());
        return image;
    }
    if (reduction == 1) {
        target = thumbnailTarget(image.size(), maxWidth, maxHeight, &factor);
        if (target.isEmpty())
            return image;
    }
    if (quality == 2)
        image = halvedWhileAtLeast(image, target, LanczosReadsAtMost, &reduction);
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage scaled;
    if (quality == 1) {
        scaled = source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        QString error;
        scaled = sharedLanczosFilter().applyToBitmap(source, {{QStringLiteral("inputScale"), factor * reduction}}, &error);
        if (scaled.isNull()) {
            qWarning().noquote() << "A thumbnail could not be scaled:" << error;
            return {};
        }
    }
    // Onto a transparent bitmap of the truncated size.
    QImage result(target, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    {
        QPainter painter(&result);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, scaled, 0, 0, target.width(), target.height());
    }
    return result;
}

QImage ASAlbumLibraryController::blankPageThumbnail(bool spread) const
{
    QSizeF page = m_albumPageSize.isEmpty() ? QSizeF(DefaultPageSide, DefaultPageSide) : m_albumPageSize;
    if (spread)
        page.setWidth(page.width() * 2.0);
    const double box = spread ? 160.0 : 80.0;
    const double W = page.width();
    const double H = page.height();
    QSizeF size = (W - box > H - 80.0) ? QSizeF(box, box * H / W) : QSizeF(80.0 * W / H, 80.0);
    QImage blank(std::max(1, int(std::lround(size.width()))), std::max(1, int(std::lround(size.height()))),
                 QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

QImage ASAlbumLibraryController::thumbnailForPageAtIndex(int index)
{
    if (index < 0 || index >= m_pagePathsArray.size())
        return blankPageThumbnail(false);
    const QString entry = m_pagePathsArray.at(index);
    if (isEntry(entry, kDummyEntry))
        return dummyThumbnail();
    if (isEntry(entry, kInEntry))
        return blankPageThumbnail(false);

    const QString page = pagePathAtIndex(index).isEmpty() ? entry : pagePathAtIndex(index);
    QImage image;
    bool spread = false;
    const QByteArray stored = readPreviewFile(stringByAppendingPathComponent(page, kThumbnailFile));
    if (!stored.isEmpty())
        image = QImage::fromData(stored);
    if (!image.isNull()) {
        spread = image.width() > kSpreadThumbnailWidth;
    } else {
        const std::optional<QVariantMap> dimensions = dimensionInfoForFileAtPath(page);
        spread = dimensions && PagePackageFormat::storedFlag(dimensions->value(QStringLiteral("isPageSpread")));
        const QByteArray preview = readPreviewFile(stringByAppendingPathComponent(page, kPreviewFile));
        if (!preview.isEmpty()) {
            const QImage scaled = scaleImageFromData(preview, spread ? 240 : 120, 120, 2);
            if (!scaled.isNull()) {
                QByteArray jpeg;
                QBuffer buffer(&jpeg);
                buffer.open(QIODevice::WriteOnly);
                if (scaled.save(&buffer, "JPEG", 70)) {
                    // Made once: the next load finds the small copy in the package.
                    QFile file(stringByAppendingPathComponent(page, kThumbnailFile));
                    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        file.write(jpeg);
                    image = QImage::fromData(jpeg);
                }
                if (image.isNull())
                    image = scaled;
            }
        }
    }
    image = image.isNull() ? blankPageThumbnail(spread) : scaleImage(image, spread ? 160 : 80, 80);

    // The picture knows better than the list whether the page is a spread.
    if (index < m_pageSpreadsArray.size() && m_pageSpreadsArray.at(index) != spread) {
        m_pageSpreadsArray[index] = spread;
        m_numPageSpreads += spread ? 1 : -1;
        m_reloadPages = true;
    }
    return image;
}

void ASAlbumLibraryController::loadPageThumbnails()
{
    m_thumbnailCache.clear();
    refreshPageThumbnails();
}

void ASAlbumLibraryController::refreshPageThumbnails()
{
    m_pageThumbnailsArray.clear();
    m_pageThumbnailsArray.reserve(m_pagePathsArray.size());
    for (qsizetype i = 0; i < m_pagePathsArray.size(); ++i) {
        const QString entry = m_pagePathsArray.at(i);
        if (isDummyPageEntry(entry)) {
            m_pageThumbnailsArray.append(thumbnailForPageAtIndex(int(i)));
            continue;
        }
        // A page whose thumbnail was made is not read again; only new pages are.
        auto cached = m_thumbnailCache.constFind(entry);
        if (cached == m_thumbnailCache.cend()) {
            const QImage image = thumbnailForPageAtIndex(int(i));
            cached = m_thumbnailCache.insert(entry, CachedThumbnail{image, m_pageSpreadsArray.value(i)});
        } else if (i < m_pageSpreadsArray.size() && m_pageSpreadsArray.at(i) != cached->spread) {
            m_pageSpreadsArray[i] = cached->spread;
            m_numPageSpreads += cached->spread ? 1 : -1;
            m_reloadPages = true;
        }
        m_pageThumbnailsArray.append(cached->image);
    }
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
}

void ASAlbumLibraryController::copyCachedThumbnail(const QString &from, const QString &to)
{
    if (const auto cached = m_thumbnailCache.constFind(from); cached != m_thumbnailCache.cend())
        m_thumbnailCache.insert(to, *cached);
}

QImage ASAlbumLibraryController::pageThumbnailAtIndex(int index) const
{
    if (index < 0 || index >= m_pagePathsArray.size() || isEntry(m_pagePathsArray.at(index), kInEntry))
        return {};
    return m_pageThumbnailsArray.value(index);
}

void ASAlbumLibraryController::loadNewThumbnailData(const QByteArray &data, ASDocument *document)
{
    if (!document || document != m_host.document())
        return;
    const int index = selectedPageIndex();
    if (index < 0 || index >= m_pageThumbnailsArray.size())
        return;
    const bool spread = PagePackageFormat::storedFlag(document->dimensionInfo().value(QStringLiteral("isPageSpread")));
    const QImage image = scaleImageFromData(data, spread ? 160 : 80, 80, 2);
    if (image.isNull())
        return;
    m_pageThumbnailsArray[index] = image;
    m_thumbnailCache.insert(m_pagePathsArray.value(index), CachedThumbnail{image, spread});
    const bool ignoring = m_ignoreTableSelectionChanges;
    m_ignoreTableSelectionChanges = true;
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
    m_ignoreTableSelectionChanges = ignoring;
}

// ---- Selection

int ASAlbumLibraryController::selectedPageIndex() const
{
    if (m_selectedCells.isEmpty())
        return -1;
    return pageIndexForCellPoint(cellPointFromString(m_selectedCells.first()));
}

QString ASAlbumLibraryController::selectedPageName() const
{
    const int index = selectedPageIndex();
    return (index >= 0 && index < m_pageNamesArray.size()) ? m_pageNamesArray.at(index) : QString();
}

QStringList ASAlbumLibraryController::selectedPagePaths() const
{
    QStringList paths;
    for (const QString &cell : m_selectedCells)
        paths.append(pagePathAtIndex(pageIndexForCellPoint(cellPointFromString(cell))));
    return paths;
}

void ASAlbumLibraryController::insertCellInSortedArray(const QPoint &cell, QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QPoint other = cellPointFromString(cells.at(i));
        if (other.x() > cell.x() || (other.x() == cell.x() && other.y() > cell.y())) {
            cells.insert(i, cellPointString(cell));
            return;
        }
    }
    cells.append(cellPointString(cell));
}

void ASAlbumLibraryController::selectPagePaths(const QStringList &paths, bool processPageSelection)
{
    QStringList cells;
    for (const QString &path : paths) {
        const qsizetype index = m_pagePathsArray.indexOf(path);
        if (index >= 0)
            insertCellInSortedArray(cellPointForPageIndex(int(index)), cells);
    }
    if (processPageSelection) {
        setSelectedCells(cells);
    } else {
        selectCellsWithoutLoading(cells);
    }
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
}

void ASAlbumLibraryController::selectCellsWithoutLoading(const QStringList &cells)
{
    m_ignoreTableSelectionChanges = true;
    setSelectedCells(cells);
    m_ignoreTableSelectionChanges = false;
}

void ASAlbumLibraryController::setSelectedCells(const QStringList &cells)
{
    m_selectedCells = cells;
    pageTableSelectionDidChange();
}

void ASAlbumLibraryController::removeAllPagesFromTable()
{
    m_pagePathsArray.clear();
    m_pageNamesArray.clear();
    m_pageSpreadsArray.clear();
    m_pageThumbnailsArray.clear();
    m_numPageSpreads = 0;
    m_loadedAlbumIndex = -1;
    selectCellsWithoutLoading({});
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
    updatePageSelectorPopup();
}

// ---- The grid's data source

int ASAlbumLibraryController::spanForPageTableCell(int column, int row) const
{
    const int index = pageIndexForCellPoint(QPoint(row, column));
    if (index == -1)
        return 0;
    return std::min(cellSpanForPageAtIndex(index), m_pageTableColumns - column);
}

QString ASAlbumLibraryController::objectValueForPageTableCell(int column, int row) const
{
    const int index = pageIndexForCellPoint(QPoint(row, column));
    if (index < 0 || index >= m_pageNamesArray.size() || isEntry(m_pagePathsArray.value(index), kDummyEntry))
        return QString(QLatin1String(""));
    return m_pageNamesArray.at(index);
}

ASAlbumLibraryController::PageCellDisplay ASAlbumLibraryController::displayForPageTableCell(int column, int row) const
{
    PageCellDisplay display;
    const QPoint cell(row, column);
    const int index = pageIndexForCellPoint(cell);
    const bool hasEntry = index >= 0 && index < m_pagePathsArray.size();
    if (hasEntry && !isEntry(m_pagePathsArray.at(index), kInEntry)) {
        display.image = m_pageThumbnailsArray.value(index);
        display.drawsBackground = !isEntry(m_pagePathsArray.at(index), kDummyEntry);
    }
    display.selected = m_selectedCells.contains(cellPointString(cell));
    const QPoint target = m_dragTargetCell;
    if (target.x() > -1 && target.y() > -1 && target == cell) {
        if (m_pageTableColumns == 1)
            display.topLine = true;
        else if (spanForPageTableCell(column, row) == 2)
            display.topLine = true;
        else
            display.leftLine = true;
    } else if (target.x() == -2 && hasEntry && index == m_pagePathsArray.size() - 1) {
        if (m_pageTableColumns == 2)
            display.rightLine = true;
        else
            display.bottomLine = true;
    }
    return display;
}

bool ASAlbumLibraryController::shouldEditPageTableCell(int column, int row) const
{
    const int index = pageIndexForCellPoint(QPoint(row, column));
    return index >= 0 && index < m_pagePathsArray.size() && !isDummyPageEntry(m_pagePathsArray.at(index));
}

void ASAlbumLibraryController::setObjectValueForPageTableCell(const QString &name, int column, int row)
{
    const int index = pageIndexForCellPoint(QPoint(row, column));
    if (index >= 0 && index < m_pagePathsArray.size() && !isDummyPageEntry(m_pagePathsArray.at(index)))
        renamePageAtIndex(index, name);
}

// ---- Layout buttons and the page selector

void ASAlbumLibraryController::pageButtonAction(PageLayoutButton button)
{
    const QStringList paths = selectedPagePaths();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    if (button == SinglePageButton && m_pageTableColumns == 2) {
        if (mainWindow()) {
            mainWindow()->singlePageButton->setComponentImageString(QStringLiteral("SinglePageS|SinglePage1"));
            mainWindow()->doublePageButton->setComponentImageString(QStringLiteral("DoublePage|DoublePage1"));
        }
        m_pageTableColumns = 1;
        clearDummyPages();
        loadDummyPages();
        loadPageThumbnails();
        defaults.setBool(true, QStringLiteral("SingleColumnPageTableKey"));
    } else if (button == DoublePageButton && m_pageTableColumns == 1) {
        if (mainWindow()) {
            mainWindow()->singlePageButton->setComponentImageString(QStringLiteral("SinglePage|SinglePage1"));
            mainWindow()->doublePageButton->setComponentImageString(QStringLiteral("DoublePageS|DoublePage1"));
        }
        m_pageTableColumns = 2;
        clearDummyPages();
        loadDummyPages();
        loadPageThumbnails();
        defaults.setBool(false, QStringLiteral("SingleColumnPageTableKey"));
    }
    if (mainWindow())
        mainWindow()->pageTable->setNumberOfColumns(m_pageTableColumns);
    // The same pages selected in the new layout, without opening anything.
    selectPagePaths(paths, false);
    updatePageSelectorPopup();
}

void ASAlbumLibraryController::pageSelectorAction(int item)
{
    const int p = item + (m_pageTableColumns == 2 ? 1 : 0);
    if (p < 0 || p >= m_pagePathsArray.size())
        return;
    const QPoint cell = cellPointForPageIndex(p);
    const QStringList proposal{cellPointString(cell)};
    if (selectedPageIndex() >= 0 && !shouldSelectCells(proposal)) {
        updatePageSelectorPopup();  // back to the selected page's item
        return;
    }
    const bool spacer = isEntry(m_pagePathsArray.at(p), kDummyEntry);
    if (spacer)
        m_preDummyClickSelection = m_selectedCells;
    selectCellsWithoutLoading(proposal);
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
    if (spacer) {
        m_clickedDummyPageIndex = p;
        m_host.processPlusButton(2);
    } else {
        selectPageAtIndex(p);
    }
    if (mainWindow())
        mainWindow()->pageTable->scrollToCell(cell);
}

// ---- The album list, the page grid and the page selector

void ASAlbumLibraryController::reloadAlbumTableView()
{
    if (mainWindow())
        mainWindow()->albumTable->reloadData();
}

void ASAlbumLibraryController::refreshPageGrid()
{
    if (mainWindow())
        mainWindow()->pageTable->reloadData();
}

void ASAlbumLibraryController::updatePageSelectorPopup()
{
    // Called once an album's pages are in: the album list shows the selection that loaded them.
    reloadAlbumTableView();
    refreshPageGrid();
    if (!mainWindow())
        return;
    QComboBox *popup = mainWindow()->pageSelectorPopup;
    const QSignalBlocker blocker(popup);
    popup->clear();
    int s = selectedPageIndex();
    if (s >= 0) {
        int n = int(pagePathsArray().size());
        // The leading blank cell of a two-column grid is not a page.
        if (!pagePathsArray().isEmpty() && pagePathsArray().first() == QLatin1String("in")) {
            --s;
            --n;
        }
        for (int i = 0; i < n; ++i)
            popup->addItem(i == s ? QString::asprintf("Page %d of %d", i + 1, n) : QString::asprintf("Page %d", i + 1));
        popup->setCurrentIndex(s >= 0 && s < n ? s : -1);
    }
    const int width = popup->fontMetrics().horizontalAdvance(popup->currentText()) + 35;
    mainWindow()->pageSelectorSuperview->resize(width, ASMainWindow::ButtonBarHeight);
    m_host.updateButtonBarPosition();
}

bool ASAlbumLibraryController::selectedPageIsSpread() const
{
    const int page = selectedPageIndex();
    return !m_pageSpreadsArray.isEmpty() && page >= 0 && page < m_pageSpreadsArray.size() && m_pageSpreadsArray.at(page);
}
