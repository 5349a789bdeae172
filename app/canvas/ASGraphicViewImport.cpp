// Image files made into picture graphics on the shown page: which files are read, the conversion of
// PostScript, the size and place a new picture gets, and its insertion. The picture is read here, once,
// so a file that cannot be shown is refused before anything changes on the page; the graphic keeps the
// file's full path, and the page's save copies the file into its package like every other picture.
#include "ASGraphicView.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASImage.h"
#include "ImageDrawing.h"
#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "PostScriptConverter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUuid>

#include <algorithm>

namespace {

// More PostScript than this is not read into memory to be converted.
constexpr qint64 kMaxPostScriptFileBytes = qint64(256) << 20;
// A large picture takes at most this share of the visible part of the page.
constexpr double kLargestShareOfVisiblePage = 0.8;

QString displayName(const QString &path)
{
    return QFileInfo(path).fileName();
}

bool isPictExtension(const QString &extension)
{
    const QString lower = extension.toLower();
    return lower == QLatin1String("pict") || lower == QLatin1String("pct");
}

bool isEpsExtension(const QString &extension)
{
    return extension.toLower() == QLatin1String("eps");
}

// The kinds of file the program draws: what the image readers take, PDF and Photoshop pictures.
bool isReadableImageExtension(const QString &extension)
{
    const QByteArray lower = extension.toLower().toLatin1();
    if (lower.isEmpty())
        return false;
    if (lower == "pdf" || lower == "psd")
        return true;
    return QImageReader::supportedImageFormats().contains(lower);
}

// The PostScript file as a PDF copy in the temporary-files folder, under a name no other file has; the
// converter runs Ghostscript in its safe mode on bytes it keeps inside that folder.
QString convertPostScriptFile(const QString &path, QString *error)
{
    const QString folder = ASApplicationContext::current().ASTemporaryFilesPath;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        *error = QStringLiteral("There is no folder for temporary files to convert it in.");
        return {};
    }
    QFile source(path);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = source.errorString();
        return {};
    }
    if (source.size() > kMaxPostScriptFileBytes) {
        *error = QStringLiteral("The PostScript file is too large to convert.");
        return {};
    }
    const QByteArray eps = source.readAll();
    QString why;
    const QByteArray pdf = PostScriptConverter::convertDataToPdf(eps, QDir::cleanPath(folder), &why);
    if (pdf.isEmpty()) {
        *error = QStringLiteral("The PostScript could not be converted: %1").arg(why);
        return {};
    }
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString target = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".pdf"));
        QFile out(target);
        // Created exclusively: a file of that name, however unlikely, is never overwritten.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (out.write(pdf) != pdf.size() || !out.flush()) {
            *error = out.errorString();
            out.close();
            out.remove();
            return {};
        }
        return target;
    }
    *error = QStringLiteral("No temporary file could be created for the converted picture.");
    return {};
}

}  // namespace

QRectF ASGraphicView::importedImageFrame(const QSizeF &naturalSize, const QSizeF &wantedSize, double zoom,
                                         const QRectF &visiblePart, const QRectF &visiblePage, const QPointF &point)
{
    const bool wanted = wantedSize.width() >= 1.0 && wantedSize.height() >= 1.0;
    const double z = zoom > 0.0 ? zoom : 1.0;
    QSizeF size = wanted ? QSizeF(wantedSize.width() / z, wantedSize.height() / z) : naturalSize;
    QRectF area = visiblePart;
    if (!wanted) {
        const double widest = kLargestShareOfVisiblePage * area.width();
        const double tallest = kLargestShareOfVisiblePage * area.height();
        if (size.width() > widest || size.height() > tallest) {
            const double scale = std::min(widest / size.width(), tallest / size.height());
            size = QSizeF(size.width() * scale, size.height() * scale);
        }
    } else {
        area = visiblePage;
    }
    if (point == CentreRequest)
        return QRectF(QPointF(area.x() + (area.width() - size.width()) / 2.0, area.y() + (area.height() - size.height()) / 2.0),
                      size);
    return QRectF(QPointF(point.x() - size.width() / 2.0, point.y() - size.height() / 2.0), size);
}

GraphicPtr ASGraphicView::imageGraphicFromFile(const QString &givenPath, const std::function<QRectF(const QSizeF &)> &frame,
                                               QString *error)
{
    QString ignored;
    QString &why = error ? *error : ignored;
    QString path = givenPath;
    const QString extension = pathExtension(path);
    if (isPictExtension(extension)) {
        why = QStringLiteral("“%1” is a PICT picture, which this program cannot read. Save it as PNG, JPEG or TIFF and "
                             "import that.")
                  .arg(displayName(givenPath));
        return {};
    }
    if (!QFileInfo(path).isFile()) {
        why = QStringLiteral("“%1” could not be found.").arg(displayName(givenPath));
        return {};
    }
    if (isEpsExtension(extension)) {
        QString reason;
        path = convertPostScriptFile(path, &reason);
        if (path.isEmpty()) {
            why = QStringLiteral("“%1” could not be read. %2").arg(displayName(givenPath), reason);
            return {};
        }
    } else if (!isReadableImageExtension(extension)) {
        why = QStringLiteral("“%1” is not a kind of picture this program reads.").arg(displayName(givenPath));
        return {};
    }

    QByteArray vector;
    const QImage picture = ASGraphic::readImageFile(path, &vector);
    if (picture.isNull()) {
        why = QStringLiteral("“%1” could not be read as a picture; it may be damaged.").arg(displayName(givenPath));
        return {};
    }
    auto image = std::make_shared<ASImage>();
    // The bounds first: the picture kept for the screen is reduced to the size it is drawn at.
    image->setBounds(frame(ImageDrawing::naturalSize(picture)));
    // What setImageFilePath(path, copy, locate mask) does, from the picture read above rather than a
    // second reading of the file.
    image->setImage(picture, ASGraphic::FillImage);
    image->setFillImageSourceData(vector);
    image->setImageFilePath(QFileInfo(path).absoluteFilePath(), false, false, ASGraphic::FillImage);
    image->downsampleFillImage(false);
    image->locateMaskForFile(path);
    return image;
}

bool ASGraphicView::makeNewImageFromContentsOfFile(const QString &path, const QPointF &point, const QSizeF &imageSize,
                                                   QString *error)
{
    ASDocument *doc = document();
    const int layer = doc ? doc->selectedLayerIndex() : -1;
    if (!doc || !doc->hasPage(int(m_multitextPageNum)) || layer < 0 || layer >= doc->layerCount()) {
        if (error)
            *error = QStringLiteral("No page is open to place “%1” on.").arg(displayName(path));
        return false;
    }
    const double z = zoomFactor();
    const QRectF page = visiblePageRect();
    QRectF visiblePart = visibleRect().intersected(page);
    if (visiblePart.isEmpty())
        visiblePart = page;
    const GraphicPtr image = imageGraphicFromFile(
        path, [&](const QSizeF &natural) { return importedImageFrame(natural, imageSize, z, visiblePart, page, point); },
        error);
    if (!image)
        return false;

    clearSelection();
    image->setVisiblePageOrigin(page.topLeft());
    doc->insertGraphic(image, 0, layer, int(m_multitextPageNum));
    // The new file must reach the auto-recover copy soon, or a crash now would lose the picture.
    doc->forceSaveTemporaryFileSoon();
    NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, image.get());
    clearSelection();
    selectGraphic(image);
    return true;
}
