// The three images a graphic can carry (fill image, object mask, external mask) with their file paths,
// the crop rectangles and the settings of an image fill, and the cache of the rendered fill image.
#include "ASGraphic.h"

#include "ASApplicationContext.h"
#include "ASDocumentHost.h"
#include "ASImageDownsampler.h"
#include "ImageBuffer.h"
#include "ImageDrawing.h"
#include "ImageFilter.h"
#include "ImageHalving.h"
#include "PathUtilities.h"
#include "PostScriptConverter.h"
#include "PsdReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace {

// Images are shared values; "the same image" means the same pixels object, not equal pixels.
bool sameImage(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.cacheKey() == b.cacheKey();
}

QString expandedPath(const QString &path)
{
    QString expanded = path;
    if (expanded == QLatin1String("~"))
        expanded = QDir::homePath();
    else if (expanded.startsWith(QLatin1String("~/")))
        expanded = QDir::homePath() + expanded.mid(1);
    return QDir::cleanPath(expanded);
}

// A PDF file is read whole to be kept with the graphic; clip art is far smaller than this.
constexpr qint64 MaxPdfFileBytes = qint64(256) << 20;

}  // namespace

QImage ASGraphic::readImageFile(const QString &path, QByteArray *vectorData)
{
    if (vectorData)
        vectorData->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    // By name as well as content, so that formats without a signature are still found by their suffix.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A PDF is what starts with its header, or what no image reader takes and has the header in its
    // first kilobyte (where PDF readers accept it), as for stored image data.
    const QByteArray head = file.peek(1024);
    if (head.startsWith("%PDF-") || (reader.format().isEmpty() && head.contains("%PDF-"))) {
        if (file.size() > MaxPdfFileBytes || !file.seek(0))
            return QImage();
        const QByteArray bytes = file.readAll();
        if (bytes.size() > MaxPdfFileBytes || file.error() != QFileDevice::NoError)
            return QImage();
        return imageFromData(bytes, vectorData);
    }
    // PostScript begins with its comment, or with the binary header of an EPS that carries a preview.
    const bool postScript = head.startsWith("%!") || head.startsWith("\xC5\xD0\xD3\xC6");
    if (reader.format().isEmpty() && (PsdReader::canRead(head) || postScript)) {
        if (file.size() > MaxPdfFileBytes || !file.seek(0))
            return QImage();
        const QByteArray bytes = file.readAll();
        if (bytes.size() > MaxPdfFileBytes || file.error() != QFileDevice::NoError)
            return QImage();
        // A Photoshop file shows its flattened picture; the page converts the file once it is stored.
        if (PsdReader::canRead(head))
            return PsdReader::read(bytes);
        // PostScript is drawn as the PDF Ghostscript makes of it, in the private temporary folder;
        // without Ghostscript the picture cannot be shown.
        const QString temporary = ASApplicationContext::current().ASTemporaryFilesPath;
        if (temporary.isEmpty())
            return QImage();
        const QByteArray pdf = PostScriptConverter::convertDataToPdf(bytes, temporary);
        return pdf.isEmpty() ? QImage() : imageFromData(pdf, vectorData);
    }
    // The reader's allocation limit refuses pictures whose pixels would not fit in memory.
    return reader.read();
}

QImage ASGraphic::imageOfType(qint64 type) const
{
    switch (type) {
    case FillImage:
        return m_image;
    case ObjectMaskImage:
        return m_objectMask;
    case ExternalMaskImage:
        return m_externalMask;
    default:
        return QImage();
    }
}

QString ASGraphic::imageFilePathOfType(qint64 type) const
{
    switch (type) {
    case ObjectMaskImage:
        return m_objectMaskFilePath;
    case ExternalMaskImage:
        return m_externalMaskFilePath;
    default:
        return m_imageFilePath;
    }
}

void ASGraphic::setImage(const QImage &image, qint64 type)
{
    clearCachedImage();
    didChange(ASGraphicChange::Content);
    const QImage old = imageOfType(type);
    if (sameImage(image, old))
        return;
    registerUndo([old, type](ASGraphic &g) { g.setImage(old, type); });
    switch (type) {
    case FillImage:
        // Masks already applied stay with the old picture; a new one is unmasked until masked again.
        m_image = image;
        m_unmaskedFillImage = QImage();
        // The old picture's reduced copies would only hold their memory until the next rendering.
        m_screenLevels.clear();
        m_screenSourceOf = 0;
        m_screenSourceLevel = 0;
        break;
    case ObjectMaskImage:
        m_objectMask = image;
        if (!image.isNull())
            applyMask(image, true);
        break;
    case ExternalMaskImage:
        // Every external mask is laid over the unmasked picture, never over an earlier mask.
        restoreOriginalImage();
        m_externalMask = image;
        if (!image.isNull()) {
            saveOriginalImage();
            applyMask(image, false);
            clearCachedImage();
        }
        break;
    default:
        break;
    }
}

void ASGraphic::setImageFile(const QString &path, qint64 type)
{
    if (type >= FillImage && type <= ExternalMaskImage) {
        const QString oldPath = imageFilePathOfType(type);
        registerUndo([oldPath, type](ASGraphic &g) { g.setImageFile(oldPath, type); });
    }
    if (path.isNull()) {
        if (type == FillImage)
            m_imageFilePath.clear();
        else if (type == ObjectMaskImage)
            m_objectMaskFilePath.clear();
        else if (type == ExternalMaskImage)
            m_externalMaskFilePath.clear();
        return;
    }

    QString found = expandedPath(path);
    if (!QDir::isAbsolutePath(found) || !QFileInfo::exists(found)) {
        // A page's images live in its package or its auto-recover copy; only the file's name is looked
        // up there, and only a plain file of theirs counts, so a stored path cannot lead outside them.
        // A relative path is such a name too: it is never read from the working folder.
        found.clear();
        if (m_document) {
            for (const QString &folder : {m_document->autoRecoverFolder(), m_document->packageFolder()}) {
                found = resolveStoredNameInFolder(folder, path);
                if (!found.isEmpty())
                    break;
            }
        }
        if (found.isEmpty())
            return;
    }

    QByteArray vector;
    const QImage image = readImageFile(found, &vector);
    if (image.isNull())
        return;
    setImage(image, type);
    // A PDF picture keeps its bytes, so that output draws it from them and it is written as PDF again.
    if (type == FillImage)
        setFillImageSourceData(vector);
    if (type == FillImage)
        m_imageFilePath = found;
    else if (type == ObjectMaskImage)
        m_objectMaskFilePath = found;
    else if (type == ExternalMaskImage)
        m_externalMaskFilePath = found;
    if (type == FillImage)
        downsampleFillImage(false);
    // The new file must reach the auto-recover copy soon, or a crash now would lose the picture.
    if (m_document)
        m_document->forceSaveTemporaryFileSoon();
}

void ASGraphic::setImageFilePath(const QString &path, bool copyImageFile, bool locateMask, qint64 type)
{
    if (copyImageFile) {
        setImageFile(path, type);
        if (locateMask)
            locateMaskForFile(path);
        return;
    }
    if (type == FillImage)
        m_imageFilePath = path;
    else if (type == ObjectMaskImage)
        m_objectMaskFilePath = path;
    else if (type == ExternalMaskImage)
        m_externalMaskFilePath = path;
}

void ASGraphic::locateMaskForFile(const QString &imagePath)
{
    // A kit keeps its masks in "Masks" beside its "Images" folder, as PNGs named like the picture.
    const QFileInfo image(imagePath);
    const QDir kitFolder(image.dir().absolutePath() + QLatin1String("/.."));
    const QString candidate =
        QDir::cleanPath(kitFolder.filePath(QStringLiteral("Masks/") + image.completeBaseName() + QStringLiteral(".png")));
    if (QFileInfo::exists(candidate))
        setImageFilePath(candidate, true, false, ObjectMaskImage);
}

void ASGraphic::createFullImagePaths()
{
    // Most graphics name no file: the document is not asked (the auto-recover copy's check reads
    // the disk) for each of them.
    if (!m_document || (m_imageFilePath.isEmpty() && m_objectMaskFilePath.isEmpty() && m_externalMaskFilePath.isEmpty()))
        return;
    const QString package = m_document->packageFolder();
    const QString recovered = m_document->autoRecoverCopyExists() ? m_document->autoRecoverFolder() : QString();
    for (QString *path : {&m_imageFilePath, &m_objectMaskFilePath, &m_externalMaskFilePath}) {
        if (path->isEmpty())
            continue;
        const QString name = storedNameComponent(*path);
        if (name.isNull())
            continue;
        const QString inPackage = resolveStoredNameInFolder(package, name);
        if (!inPackage.isEmpty()) {
            *path = inPackage;
            continue;
        }
        // A bare name (what a save leaves) belongs in the auto-recover copy; a full path that still
        // names a readable file keeps it, since that copy may not hold the file yet.
        const QFileInfo current(*path);
        if (!recovered.isEmpty() && !(current.isAbsolute() && current.isFile()))
            *path = QDir(recovered).filePath(name);
    }
}

void ASGraphic::saveOriginalImage()
{
    if (m_origImage.isNull())
        m_origImage = m_image.copy();
}

void ASGraphic::restoreOriginalImage()
{
    if (m_origImage.isNull())
        return;
    m_image = m_origImage.copy();
    m_origImage = QImage();
    clearCachedImage();
}

void ASGraphic::clearCachedImage()
{
    m_cachedImage = QImage();
    m_cachedCIImage = QImage();
    m_cachedImageZoom = 0.0;
    m_cachedImageForPrint = false;
}

bool ASGraphic::cacheServes(double zoom) const
{
    if (m_cachedImage.isNull())
        return false;
    return m_cachedImageForPrint || m_cachedImageZoom == 0.0 || m_cachedImageZoom == zoom;
}

void ASGraphic::noteCacheRenderedFor(double zoom, bool forPrint)
{
    // Pixels that are the picture's own, untouched, look the same at every zoom.
    const bool picture = m_cachedCIImage.isNull() && !m_cachedImage.isNull() && m_cachedImage.cacheKey() == m_image.cacheKey();
    m_cachedImageZoom = picture ? 0.0 : zoom;
    m_cachedImageForPrint = forPrint && !picture;
}

QImage ASGraphic::screenRenderingSource(const QSizeF &pixels)
{
    const auto dropCopies = [this] {
        m_screenLevels.clear();
        m_screenSourceOf = 0;
        m_screenSourceLevel = 0;
    };
    // A vector picture is drawn afresh at the size asked, so it has nothing to reduce.
    if (m_rendersFromFullPicture || m_image.isNull() || !fillImageSourceData().isEmpty()) {
        if (!m_rendersFromFullPicture)
            dropCopies();
        return m_image;
    }
    const double w = std::ceil(pixels.width());
    const double h = std::ceil(pixels.height());
    if (!(w >= 1.0) || !(h >= 1.0) || !std::isfinite(w * h))
        return m_image;
    // Copies made from an earlier picture are no copies of this one.
    if (m_screenSourceOf != m_image.cacheKey())
        dropCopies();

    // The level n copy is the picture halved n times, rounded to whole pixels; the deepest that still
    // covers the size is wanted.
    const auto levelSize = [this](int level) {
        const double f = std::ldexp(1.0, -level);
        return QSize(std::max(1, int(std::lround(m_image.width() * f))), std::max(1, int(std::lround(m_image.height() * f))));
    };
    const auto covers = [w, h](const QSize &size) { return size.width() >= w && size.height() >= h; };
    int wanted = 0;
    while (wanted < 30 && covers(levelSize(wanted + 1)))
        ++wanted;
    if (wanted == 0) {
        dropCopies();
        return m_image;
    }
    // Two levels above the one wanted is as far as a zoom back in is likely to go (the crop panel's
    // zoom spans four times the fitting size); larger ones only hold memory.
    constexpr int LevelsKeptAbove = 2;
    m_screenLevels.erase(m_screenLevels.begin(), m_screenLevels.lower_bound(wanted - LevelsKeptAbove));
    // The level wanted serves, and so does the one above it (at most twice the detail on a side), so
    // that a size going a little up and down about a level makes nothing new.
    for (const int level : {wanted, wanted - 1}) {
        if (const auto kept = m_screenLevels.find(level); kept != m_screenLevels.end()) {
            m_screenSourceLevel = level;
            return kept->second;
        }
    }

    // From the nearest larger level kept, one halving at a time; from the whole picture when none is
    // larger. A step that is not an exact halving goes straight to the level wanted with Qt's
    // area-averaging reduction, which also reads each source pixel once.
    QImage from = m_image;
    int fromLevel = 0;
    if (auto above = m_screenLevels.lower_bound(wanted); above != m_screenLevels.begin()) {
        --above;
        from = above->second;
        fromLevel = above->first;
    }
    const bool belowKept = fromLevel > 0;
    while (fromLevel < wanted) {
        int level = fromLevel + 1;
        QImage made = from.size() == levelSize(level) * 2 ? halvedImage(from) : QImage();
        if (made.isNull()) {
            level = wanted;
            made = from.scaled(levelSize(wanted), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (made.isNull())
            return m_image;  // out of memory: the whole picture renders the same, only slower
        // Levels between kept ones stay; those above the level wanted were only the way down to it.
        if (belowKept || level == wanted)
            m_screenLevels[level] = made;
        from = std::move(made);
        fromLevel = level;
    }
    m_screenSourceOf = m_image.cacheKey();
    m_screenSourceLevel = wanted;
    return from;
}

QImage ASGraphic::keptScreenSource() const
{
    if (m_screenSourceOf != m_image.cacheKey())
        return QImage();
    const auto kept = m_screenLevels.find(m_screenSourceLevel);
    return kept == m_screenLevels.end() ? QImage() : kept->second;
}

void ASGraphic::swapRendition(Rendition &other)
{
    std::swap(m_rendersFromFullPicture, other.fullPicture);
    std::swap(m_image, other.image);
    std::swap(m_cachedImage, other.cachedImage);
    std::swap(m_cachedCIImage, other.cachedCIImage);
    std::swap(m_perspectiveDrawingOffset, other.perspectiveDrawingOffset);
    std::swap(m_cachedImageZoom, other.zoom);
    std::swap(m_cachedImageForPrint, other.forPrint);
}

QImage ASGraphic::fillImageAtResolution(double dpi) const
{
    if (!m_imageWasDownsampled || m_imageFilePath.isEmpty() || m_image.isNull() || !(dpi >= 1.0) || !std::isfinite(dpi))
        return QImage();
    const QRectF drawingRect = isImageCrop() ? m_origCropImageBounds : bounds();
    if (!(drawingRect.width() > 1.0 && drawingRect.height() > 1.0))
        return QImage();
    // The copy in memory was reduced for the screen; when it holds this much detail already, it serves.
    if (dpiOfImage(m_image, drawingRect.size()) >= dpi)
        return QImage();
    QString file = expandedPath(m_imageFilePath);
    if (!QDir::isAbsolutePath(file) || !QFileInfo(file).isFile()) {
        file.clear();
        if (m_document)
            file = resolveStoredNameInFolder(m_document->autoRecoverFolder(), m_imageFilePath);
    }
    if (file.isEmpty())
        return QImage();
    // A plain JPEG or PNG is read straight at the size needed; anything else whole, then reduced.
    bool reduced = false;
    QImage prepared = ASImageDownsampler::readPlainPictureFile(file, drawingRect.size(), dpi, &reduced);
    if (prepared.isNull()) {
        QByteArray vector;
        const QImage full = readImageFile(file, &vector);
        if (full.isNull() || !vector.isEmpty())
            return QImage();
        prepared = ASImageDownsampler::downsampleImage(full, drawingRect.size(), dpi, false);
    }
    if (!m_objectMask.isNull())
        prepared = maskedImage(prepared, m_objectMask, true);
    return prepared;
}

void ASGraphic::recacheImage(bool aboutToPrint, double zoom)
{
    if (m_image.isNull()) {
        clearCachedImage();
        return;
    }
    zoom = usableZoom(zoom);
    if (cacheServes(zoom))
        return;
    if (rotatedBounds().isEmpty())
        return;
    // A picture that was never cut by a shape is placed whole, as if cut by a shape of its own size.
    const QSizeF ownSize = ImageDrawing::naturalSize(m_image);
    if (m_origCropImageBounds.width() == 0.0) {
        m_origCropImageBounds = QRectF(QPointF(0.0, 0.0), ownSize);
        m_origCropGraphicBounds = m_origCropImageBounds;
    }
    // Without adjustments and effects the picture is drawn as it is: its own pixels, into the rectangle
    // its scaling mode gives, so no resampling is made here that drawing would only repeat. Mode 2 puts
    // them on the composed fill instead, so its picture stays bare here whatever asks for it: a picture
    // already adjusted for print would otherwise be adjusted twice once composed.
    const bool adjusted = m_brightness != 0.0 || m_contrast != 0.0 || m_hue != 0.0 || m_saturation != 0.0
        || m_sharpness != 0.0 || m_exposure != 0.0;
    if (m_skipImageEffects || m_fillImageScaling == 2 || !(adjusted || !m_effects.isEmpty())) {
        m_cachedImage = m_image;
        m_cachedCIImage = QImage();
        noteCacheRenderedFor(zoom, false);
        return;
    }
    const bool ownSizeModes = m_fillImageScaling == 0 || m_fillImageScaling == 1;
    const QSizeF finalSize = ownSizeModes ? ownSize * zoom : croppedImageSizeForZoomFactor(zoom);
    // On screen the effects see the picture scaled to the final size first, so a reduced copy that
    // covers that size gives them the same pixels for far less work.
    const QImage source = aboutToPrint ? m_image : screenRenderingSource(finalSize);
    applyEffectsToImage(source, isImageCrop(), finalSize, aboutToPrint, zoom);
    // Beside an effects result the cache holds the picture itself, whatever the effects started from.
    if (!m_cachedCIImage.isNull() && m_cachedImage.cacheKey() == source.cacheKey())
        m_cachedImage = m_image;
    noteCacheRenderedFor(zoom, aboutToPrint);

    // The rendered pixels stand for the picture at its own size (modes 0 and 1) or at the size at which
    // its cut part fills the graphic: the fill places it by that size, not by its pixel count, which
    // follows the zoom on screen and the source's resolution in print.
    const QSizeF pointSize = ownSizeModes ? ownSize : croppedImageSizeForZoomFactor(1.0);
    const auto standFor = [&pointSize](QImage &rendered) {
        if (rendered.isNull() || !(pointSize.width() > 0.0) || !std::isfinite(pointSize.width()))
            return;
        rendered.setDevicePixelRatio(double(rendered.width()) / pointSize.width());
    };
    if (!m_cachedCIImage.isNull())
        standFor(m_cachedCIImage);
    else if (m_cachedImage.cacheKey() != m_image.cacheKey())
        standFor(m_cachedImage);
}

QImage ASGraphic::transformedImage(bool aboutToPrint, double zoom)
{
    recacheImage(aboutToPrint, zoom);
    return m_cachedImage;
}

QImage ASGraphic::transformedCImage(bool aboutToPrint, double zoom)
{
    recacheImage(aboutToPrint, zoom);
    return m_cachedCIImage;
}

QSizeF ASGraphic::croppedImageSizeForZoomFactor(double zoom) const
{
    const QSizeF size = bounds().size();
    const QRectF graphic = m_origCropGraphicBounds;
    const QRectF image = m_origCropImageBounds;
    if (!(graphic.width() > 0.0) || !(graphic.height() > 0.0))
        return size * zoom;
    return QSizeF(size.width() / graphic.width() * image.width() * zoom,
                  size.height() / graphic.height() * image.height() * zoom);
}

ImageBuffer ASGraphic::scaleImage(const ImageBuffer &image, double width, double height)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return ImageBuffer();
    const double sy = height / double(image.extent().height());
    const double sx = width / double(image.extent().width());
    if (!(sx > 0.0) || !(sy > 0.0) || !std::isfinite(sx) || !std::isfinite(sy))
        return ImageBuffer();
    const std::unique_ptr<ImageFilter> lanczos = ImageFilter::create(QStringLiteral("LanczosScaleTransform"));
    FilterResult result = lanczos->apply({{ImageFilter::inputImageKey, &image}},
                                         {{QStringLiteral("inputScale"), sy},
                                          {QStringLiteral("inputAspectRatio"), sx / sy}});
    if (!result.ok())
        return ImageBuffer();
    // The scale is about the origin, so a picture that did not start there does not end there either;
    // the extent is whole pixels, so moving it is the whole translation.
    if (result.image.extent().topLeft() != QPoint(0, 0))
        result.image.setOrigin(0, 0);
    return std::move(result.image);
}

void ASGraphic::downsampleFillImage(bool reload)
{
    if (!m_downsampleFillImage || m_imageFilePath.isEmpty())
        return;
    const QRectF drawingRect = isImageCrop() ? m_origCropImageBounds : bounds();
    if (!(drawingRect.width() > 1.0 && drawingRect.height() > 1.0))
        return;

    // The reduction starts from the picture without its masks, which go on again afterwards: a
    // masked picture reduced and masked again would carry each mask twice.
    QImage base = unmaskedFillImage();
    bool reloaded = false;
    if (reload || m_downSampledImageBoundsWereChanged) {
        // The reduced copy was made for another resolution or size: start again from the full file.
        QString file = expandedPath(m_imageFilePath);
        if (!QDir::isAbsolutePath(file) || !QFileInfo(file).isFile()) {
            file.clear();
            if (m_document)
                file = resolveStoredNameInFolder(m_document->autoRecoverFolder(), m_imageFilePath);
        }
        QByteArray vector;
        const QImage full = file.isEmpty() ? QImage() : readImageFile(file, &vector);
        if (!full.isNull()) {
            base = full;
            setFillImageSourceData(vector);
            reloaded = true;
        }
        // Even a reload that failed leaves a copy the package must be given again.
        m_downSampledImageWasResampled = true;
        m_downSampledImageBoundsWereChanged = false;
    }

    const QImage reduced =
        ASImageDownsampler::downsampleImage(base, drawingRect.size(), !fillImageSourceData().isEmpty());
    clearCachedImage();
    if (!sameImage(reduced, base))
        m_imageWasDownsampled = true;
    else if (!reloaded)
        return;
    m_image = reduced;
    m_unmaskedFillImage = QImage();
    m_origImage = QImage();
    // The picture is new pixels: both masks go on again.
    applyMasksToFillImage();
}

void ASGraphic::applyMasksToFillImage()
{
    if (m_image.isNull())
        return;
    m_image = unmaskedFillImage();
    m_origImage = QImage();
    if (!m_objectMask.isNull())
        applyMask(m_objectMask, true);
    if (!m_externalMask.isNull()) {
        saveOriginalImage();
        applyMask(m_externalMask, false);
    }
    clearCachedImage();
}

void ASGraphic::getCropImageBounds(QRectF *imageBounds, QRectF *shapeBounds) const
{
    if (imageBounds)
        *imageBounds = m_origCropImageBounds;
    if (shapeBounds)
        *shapeBounds = m_origCropGraphicBounds;
}

void ASGraphic::setCropImageBounds(const QRectF &imageBounds, const QRectF &shapeBounds)
{
    const QRectF oldImage = m_origCropImageBounds;
    const QRectF oldShape = m_origCropGraphicBounds;
    registerUndo([oldImage, oldShape](ASGraphic &g) { g.setCropImageBounds(oldImage, oldShape); });
    m_origCropImageBounds = imageBounds;
    m_origCropGraphicBounds = shapeBounds;
}

void ASGraphic::setFillImageScaling(qint64 scaling)
{
    if (scaling == m_fillImageScaling)
        return;
    const qint64 old = m_fillImageScaling;
    registerUndo([old](ASGraphic &g) { g.setFillImageScaling(old); });
    m_fillImageScaling = scaling;
    clearCachedImage();
    didChange(ASGraphicChange::Content);
}

void ASGraphic::setFillImageTransparency(double transparency)
{
    if (transparency == m_fillImageTransparency)
        return;
    const double old = m_fillImageTransparency;
    registerUndo([old](ASGraphic &g) { g.setFillImageTransparency(old); });
    m_fillImageTransparency = transparency;
    clearCachedImage();
    didChange(ASGraphicChange::Content);
}

void ASGraphic::setFillImageRotation(double rotation, bool flippedHorizontally, bool flippedVertically)
{
    const double oldRotation = m_fillImageRotation;
    const bool oldH = m_fillImageFlippedHorizontally, oldV = m_fillImageFlippedVertically;
    registerUndo([=](ASGraphic &g) { g.setFillImageRotation(oldRotation, oldH, oldV); });
    m_fillImageRotation = rotation;
    m_fillImageFlippedHorizontally = flippedHorizontally;
    m_fillImageFlippedVertically = flippedVertically;
    clearCachedImage();
    didChange(ASGraphicChange::Content);
}

void ASGraphic::getFillImageRotation(double *rotation, bool *flippedHorizontally, bool *flippedVertically) const
{
    if (rotation)
        *rotation = m_fillImageRotation;
    if (flippedHorizontally)
        *flippedHorizontally = m_fillImageFlippedHorizontally;
    if (flippedVertically)
        *flippedVertically = m_fillImageFlippedVertically;
}

void ASGraphic::setOrigShapeRotation(double rotation, bool flippedHorizontally, bool flippedVertically)
{
    const double oldRotation = m_origShapeRotation;
    const bool oldH = m_origShapeFlippedHorizontally, oldV = m_origShapeFlippedVertically;
    registerUndo([=](ASGraphic &g) { g.setOrigShapeRotation(oldRotation, oldH, oldV); });
    m_origShapeRotation = rotation;
    m_origShapeFlippedHorizontally = flippedHorizontally;
    m_origShapeFlippedVertically = flippedVertically;
}

void ASGraphic::getOrigShapeRotation(double *rotation, bool *flippedHorizontally, bool *flippedVertically) const
{
    if (rotation)
        *rotation = m_origShapeRotation;
    if (flippedHorizontally)
        *flippedHorizontally = m_origShapeFlippedHorizontally;
    if (flippedVertically)
        *flippedVertically = m_origShapeFlippedVertically;
}
