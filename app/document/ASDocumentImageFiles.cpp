// The graphics' image files inside the page package: copying them in on a save with the "D" copies
// of reduced fill images, loading them back (the "D" copies spare the reduction while the display
// resolution is the one they were made for), turning EPS and Photoshop pictures into files the page
// can draw, and reducing the open page again when the display resolution changes.
#include "ASDocument.h"

#include "ASApplicationContext.h"
#include "ASGraphic.h"
#include "ASImageDownsampler.h"
#include "ASPackageWriter.h"
#include "ASWindowHost.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "PagePackageFormat.h"
#include "ParallelWork.h"
#include "PathUtilities.h"
#include "PostScriptConverter.h"
#include "PsdReader.h"
#include "RunLoop.h"
#include "StringForms.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {
using namespace PagePackageFormat;

const QString kCouldNotCopyImage = QStringLiteral("Couldn't copy image file into document package");
constexpr qint64 kLoadingPreviewThreshold = 400000;
constexpr qint64 kMaxPictureFileBytes = qint64(512) << 20;
constexpr int kDownsampledJpegQuality = 70;  // compression factor 0.7

bool isOneOf(const QString &extension, std::initializer_list<const char *> extensions)
{
    for (const char *candidate : extensions)
        if (extension == QLatin1String(candidate))
            return true;
    return false;
}

bool isEpsExtension(const QString &extension)
{
    return isOneOf(extension, {"eps", "EPS"});
}

bool isPsdExtension(const QString &extension)
{
    return isOneOf(extension, {"psd", "PSD"});
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxPictureFileBytes)
        return QByteArray();
    return file.readAll();
}

bool beginsLikeJpeg(const QByteArray &head)
{
    return head.size() >= 3 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8 && uchar(head[2]) == 0xFF;
}

QByteArray fileHead(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(3);
}

QByteArray encoded(const QImage &image, const char *format, int quality, int compression)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    const QImage source = qstrcmp(format, "jpeg") == 0 ? image.convertToFormat(QImage::Format_RGB32) : image;
    return writer.write(source) ? bytes : QByteArray();
}

// The bytes of every file of the package, links followed, as the reader sees them.
qint64 packageByteCount(const QString &packagePath)
{
    qint64 total = 0;
    QDirIterator it(packagePath, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

// The same path with another extension, made unique so that no file there is replaced.
QString convertedPath(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    const QString base = info.path() + QLatin1Char('/') + info.completeBaseName();
    QString candidate = base + QLatin1Char('.') + extension;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + QStringLiteral("-%1.").arg(n) + extension;
    return candidate;
}

}  // namespace

const QString ASDocument::ShowPagePreviewWhileLoadingNotification = QStringLiteral("ASShowPagePreviewWhileLoadingDocument");

QImage ASDocument::downsampleImage(const QImage &image, const QSizeF &drawingSize)
{
    return ASImageDownsampler::downsampleImage(image, drawingSize);
}

void ASDocument::moveImageFilesIntoDocumentPackage(ASPackageWriter &writer)
{
    const QStringList sources = packageSourceFolders();
    QHash<QString, QString> copiedSources;  // canonical source file → its name in the new package
    QSet<QString> downsampledCopies;        // "D" copies this save has added
    const auto storedEntry = [&sources](const QString &name) {
        for (const QString &folder : sources) {
            const QString stored = entryFile(folder, name);
            if (!stored.isEmpty())
                return stored;
        }
        return QString();
    };

    for (const Layers &layers : std::as_const(m_graphics))
        for (const GraphicList &layer : layers)
            for (const GraphicPtr &graphic : layer) {
                if (!graphic)
                    continue;
                const bool downsampled = graphic->imageWasDownsampled();
                QString fillSource;     // the file the fill image was read from, for its "D" copy
                QByteArray sourceHead;  // the first bytes of that file
                for (qint64 type = ASGraphic::FillImage; type <= ASGraphic::ExternalMaskImage; ++type) {
                    if (!writer.ok())
                        return;
                    const QString path = graphic->imageFilePathOfType(type);
                    if (path.isEmpty())
                        continue;
                    // Stored already: the file is taken over under its own name.
                    const QString name = lastPathComponent(path);
                    const QString stored = storedEntry(name);
                    if (!stored.isEmpty()) {
                        if (!writer.hasEntry(name) && !writer.copyFile(name, stored))
                            return;
                        if (type == ASGraphic::FillImage)
                            fillSource = stored;
                        continue;
                    }
                    // A picture converted on opening: its file is written now, under a new name.
                    if (type == ASGraphic::FillImage && m_convertedPictureFiles.contains(path)) {
                        // It keeps the name it was given beside the original when that is free.
                        QString fresh = lastPathComponent(path);
                        if (!ASPackageWriter::isValidEntryName(fresh) || writer.hasEntry(fresh) || !storedEntry(fresh).isEmpty())
                            fresh = writer.uniqueTimeStampName(pathExtension(path), sources);
                        if (fresh.isEmpty()) {
                            writer.fail(QStringLiteral("No free name for an image file was found."));
                            return;
                        }
                        if (!writer.writeFile(fresh, m_convertedPictureFiles.value(path)))
                            return;
                        graphic->setImageFilePath(fresh, false, false, type);
                        m_packageRenameRollback.append([graphic, path, type] { graphic->setImageFilePath(path, false, false, type); });
                        continue;
                    }
                    // A new file. Only a full path the graphic was given in this session is read; a
                    // bare name from a package or the pasteboard is found in the folders above or not
                    // at all.
                    const QString source = QDir::isAbsolutePath(path) ? QFileInfo(path).canonicalFilePath() : QString();
                    QString fresh = copiedSources.value(source);
                    if (fresh.isEmpty()) {
                        fresh = writer.uniqueTimeStampName(pathExtension(path), sources);
                        if (fresh.isEmpty()) {
                            writer.fail(QStringLiteral("No free name for an image file was found."));
                            return;
                        }
                        if (!source.isEmpty() && isPlainFile(source) && QFileInfo(source).isReadable()) {
                            if (!writer.copyFile(fresh, source))
                                return;
                            copiedSources.insert(source, fresh);
                        } else {
                            qWarning("%s", qPrintable(kCouldNotCopyImage));
                        }
                    }
                    if (type == ASGraphic::FillImage)
                        fillSource = source;
                    graphic->setImageFilePath(fresh, false, false, type);
                    m_packageRenameRollback.append([graphic, path, type] { graphic->setImageFilePath(path, false, false, type); });
                }
                if (!downsampled || graphic->imageFilePathOfType(ASGraphic::FillImage).isEmpty())
                    continue;

                // The reduced fill image goes beside its file, so the next opening need not reduce it.
                const QString copyName = QLatin1Char('D') + lastPathComponent(graphic->imageFilePathOfType(ASGraphic::FillImage));
                if (downsampledCopies.contains(copyName) || writer.hasEntry(copyName))
                    continue;  // another graphic shares the file and gave it its copy
                const bool resampled = graphic->downSampledImageWasResampled();
                graphic->setDownSampledImageWasResampled(false);
                m_packageRenameRollback.append([graphic, resampled] { graphic->setDownSampledImageWasResampled(resampled); });
                if (!resampled) {
                    const QString storedCopy = storedEntry(copyName);
                    if (!storedCopy.isEmpty()) {
                        if (!writer.copyFile(copyName, storedCopy))
                            return;
                        downsampledCopies.insert(copyName);
                        continue;
                    }
                }
                // Stored without its masks, which opening puts on again.
                const QImage reduced = graphic->unmaskedFillImage();
                // Vector pictures are never reduced, and have no copy.
                if (reduced.isNull() || !graphic->fillImageSourceData().isEmpty())
                    continue;
                sourceHead = fileHead(fillSource);
                const QByteArray bytes = beginsLikeJpeg(sourceHead) ? encoded(reduced, "jpeg", kDownsampledJpegQuality, -1)
                                                                    : encoded(reduced, "tiff", -1, 1);  // 1: LZW
                if (bytes.isEmpty())
                    continue;
                if (!writer.writeFile(copyName, bytes))
                    return;
                downsampledCopies.insert(copyName);
            }
}

bool ASDocument::loadImageFilesFromDocumentPackage(const QString &packagePath)
{
    ASApplicationContext &context = ASApplicationContext::current();
    const qint64 displayDpi = qint64(context.ASImageDisplayDPI);
    const bool changed = m_downsampledImageDPI != displayDpi;
    bool needsConversion = false;

    bool previewShowing = false;
    if (context.ASAllowPagePreviewWhileLoading && packageByteCount(packagePath) > kLoadingPreviewThreshold) {
        const QString previewFile = entryFile(packagePath, PreviewFile);
        const QByteArray preview = previewFile.isEmpty() ? QByteArray() : readWholeFile(previewFile);
        if (!preview.isEmpty() && !QImage::fromData(preview).isNull()) {
            QImage loading = NamedImage::image(changed ? QStringLiteral("OptimizingPage") : QStringLiteral("LoadingPage"));
            if (loading.isNull())
                loading = NamedImage::image(QStringLiteral("LoadingPage"));
            QVariantMap info{{QStringLiteral("PagePreviewImageData"), preview},
                             {QStringLiteral("PageSizeString"), stringFromSize(editableDocumentSize())}};
            const QByteArray loadingData = loading.isNull() ? QByteArray() : encoded(loading, "tiff", -1, -1);
            if (!loadingData.isEmpty())
                info.insert(QStringLiteral("LoadingPageImageData"), loadingData);
            NotificationCenter::defaultCenter().postNotification(ShowPagePreviewWhileLoadingNotification, nullptr, info);
            previewShowing = true;
        }
    }

    // The fill pictures in plain JPEG and PNG files are read first, all at once on the pool's threads
    // and each at the size it is shown at; the rest (and any of these that could not be read so) are
    // read one by one below, as they always were.
    struct PlainRead {
        QString copy;      // the "D" copy to read, if any
        QString file;      // the picture, read when the copy is missing or unreadable
        QSizeF drawing;    // the size it is shown at
        QImage copyImage;  // what the copy held
        QImage image;      // the picture at the display resolution
        bool reduced = false;
    };
    std::vector<PlainRead> plainReads;
    QHash<const ASGraphic *, size_t> plainReadOf;
    const auto fillDrawingSize = [](const ASGraphic &graphic) {
        QRectF cropImage;
        graphic.getCropImageBounds(&cropImage, nullptr);
        return graphic.isImageCrop() ? cropImage.size() : graphic.bounds().size();
    };
    for (const Layers &layers : std::as_const(m_graphics))
        for (const GraphicList &layer : layers)
            for (const GraphicPtr &graphic : layer) {
                const QString fillPath = graphic ? graphic->imageFilePathOfType(ASGraphic::FillImage) : QString();
                if (fillPath.isEmpty() || plainReadOf.contains(graphic.get()))
                    continue;
                const QString name = lastPathComponent(fillPath);
                const QString extension = pathExtension(name);
                if (isEpsExtension(extension) || isPsdExtension(extension) || extension == QLatin1String("pdf"))
                    continue;
                PlainRead read;
                read.copy = changed ? QString() : entryFile(packagePath, QLatin1Char('D') + name);
                read.file = entryFile(packagePath, name);
                read.drawing = fillDrawingSize(*graphic);
                if (read.copy.isEmpty() && read.file.isEmpty())
                    continue;
                plainReadOf.insert(graphic.get(), plainReads.size());
                plainReads.push_back(std::move(read));
            }
    ParallelWork::forEach(int(plainReads.size()), [&plainReads, displayDpi](int i) {
        PlainRead &read = plainReads[size_t(i)];
        if (!read.copy.isEmpty())
            read.copyImage = ASImageDownsampler::readPlainPictureFile(read.copy);
        if (read.copyImage.isNull() && !read.file.isEmpty())
            read.image = ASImageDownsampler::readPlainPictureFile(read.file, read.drawing, double(displayDpi), &read.reduced);
    });

    const QString package = QDir::cleanPath(packagePath) + QLatin1Char('/');
    for (const Layers &layers : std::as_const(m_graphics))
        for (const GraphicList &layer : layers)
            for (const GraphicPtr &graphic : layer) {
                if (!graphic)
                    continue;
                const QString fillPath = graphic->imageFilePathOfType(ASGraphic::FillImage);
                if (!fillPath.isEmpty()) {
                    const auto plain = plainReadOf.constFind(graphic.get());
                    PlainRead *early = plain == plainReadOf.cend() ? nullptr : &plainReads[*plain];
                    const QString name = lastPathComponent(fillPath);
                    const QString extension = pathExtension(name);
                    const bool eps = isEpsExtension(extension);
                    const bool psd = isPsdExtension(extension);
                    const bool pdf = extension == QLatin1String("pdf");
                    const QString copy = (changed || eps || psd || pdf) ? QString() : entryFile(packagePath, QLatin1Char('D') + name);
                    const QImage reduced = copy.isEmpty()                 ? QImage()
                                           : early && !early->copyImage.isNull() ? early->copyImage
                                                                                 : ASGraphic::readImageFile(copy);
                    const QString file = entryFile(packagePath, name);
                    if (early && reduced.isNull() && !early->image.isNull()) {
                        graphic->setImage(early->image, ASGraphic::FillImage);
                        if (early->reduced) {
                            graphic->setImageWasDownsampled(true);
                            if (changed)
                                graphic->setDownSampledImageWasResampled(true);
                        }
                        graphic->setImageFilePath(file, false, false, ASGraphic::FillImage);
                    } else if (!reduced.isNull()) {
                        graphic->setImage(reduced, ASGraphic::FillImage);
                        graphic->setImageFilePath(file.isEmpty() ? package + name : file, false, false, ASGraphic::FillImage);
                        graphic->setImageWasDownsampled(true);
                    } else if (file.isEmpty()) {
                        // Missing from the package: the image stays unloaded, and the name is kept
                        // for a later save to look for.
                        graphic->setImageFilePath(name, false, false, ASGraphic::FillImage);
                    } else {
                        QByteArray vector;
                        QImage image;
                        if (eps) {
                            // Nothing draws PostScript here: it is turned into PDF once the page is read.
                            needsConversion = true;
                        } else if (psd) {
                            image = PsdReader::read(readWholeFile(file));
                            needsConversion = true;
                        } else {
                            image = ASGraphic::readImageFile(file, &vector);
                        }
                        if (!image.isNull() && vector.isEmpty()) {
                            const QSizeF drawing = fillDrawingSize(*graphic);
                            const QImage smaller = downsampleImage(image, drawing);
                            if (smaller.cacheKey() != image.cacheKey()) {
                                image = smaller;
                                graphic->setImageWasDownsampled(true);
                                if (changed)
                                    graphic->setDownSampledImageWasResampled(true);
                            }
                        }
                        if (!image.isNull()) {
                            graphic->setImage(image, ASGraphic::FillImage);
                            // A PDF picture keeps its bytes, to be drawn and written as PDF again.
                            if (!vector.isEmpty())
                                graphic->setFillImageSourceData(vector);
                        }
                        graphic->setImageFilePath(file, false, false, ASGraphic::FillImage);
                    }
                }
                for (qint64 type = ASGraphic::ObjectMaskImage; type <= ASGraphic::ExternalMaskImage; ++type) {
                    const QString stored = graphic->imageFilePathOfType(type);
                    if (stored.isEmpty())
                        continue;
                    const QString name = lastPathComponent(stored);
                    const QString file = entryFile(packagePath, name);
                    if (file.isEmpty()) {
                        graphic->setImageFilePath(name, false, false, type);
                        continue;
                    }
                    const QImage mask = ASGraphic::readImageFile(file);
                    if (!mask.isNull())
                        graphic->setImage(mask, type);  // the object mask goes onto the picture
                    graphic->setImageFilePath(file, false, false, type);
                }
                if (graphic->colorMaskType() != 0)
                    graphic->createColorMask();
            }

    if (previewShowing) {
        if (changed)
            hidePagePreview();
        else
            RunLoop::perform(this, [this] { hidePagePreview(); });
    }
    if (changed && !needsConversion && hasFillImagesReducedAgain()) {
        // The new reductions belong in the package as "D" copies. A page without any is left as it
        // is: saving it would change nothing but its date.
        updateChangeCount(ChangeDone);
        RunLoop::perform(this, [this] { saveDocument(nullptr); });
    }
    m_downsampledImageDPI = displayDpi;
    return needsConversion;
}

bool ASDocument::hasFillImagesReducedAgain() const
{
    for (const Layers &layers : m_graphics)
        for (const GraphicList &layer : layers)
            for (const GraphicPtr &graphic : layer)
                if (graphic && graphic->downSampledImageWasResampled())
                    return true;
    return false;
}

void ASDocument::hidePagePreview()
{
    NotificationCenter::defaultCenter().postNotification(ShowPagePreviewWhileLoadingNotification, nullptr);
}

bool ASDocument::convertNonStandardImages()
{
    const QString &temporaryFiles = ASApplicationContext::current().ASTemporaryFilesPath;
    bool converted = false;
    // One time budget for the whole page: pictures that never end cannot hold the opening for the
    // converter's limit once per picture.
    QElapsedTimer clock;
    clock.start();
    for (const Layers &layers : std::as_const(m_graphics))
        for (const GraphicList &layer : layers)
            for (const GraphicPtr &graphic : layer) {
                if (!graphic)
                    continue;
                const QString path = graphic->imageFilePathOfType(ASGraphic::FillImage);
                const QString extension = pathExtension(path);
                const bool eps = isEpsExtension(extension);
                if (!eps && !isPsdExtension(extension))
                    continue;
                const QByteArray bytes = QFileInfo(path).isAbsolute() ? readWholeFile(path) : QByteArray();
                QByteArray replacement;
                QImage picture;
                QByteArray vector;
                if (eps) {
                    QString error;
                    PostScriptConverter::Options options;
                    options.timeoutMs = int(std::min<qint64>(m_imageConversionBudgetMs - clock.elapsed(), options.timeoutMs));
                    if (options.timeoutMs <= 0)
                        error = QStringLiteral("the page's time for conversions is spent");
                    else if (!bytes.isEmpty() && !temporaryFiles.isEmpty())
                        replacement = PostScriptConverter::convertDataToPdf(bytes, QDir::cleanPath(temporaryFiles), &error, options);
                    if (replacement.isEmpty() && !bytes.isEmpty())
                        qWarning("An EPS picture could not be turned into PDF: %s", qPrintable(error));
                    if (!replacement.isEmpty())
                        picture = ASGraphic::imageFromData(replacement, &vector);
                } else {
                    QString error;
                    picture = PsdReader::read(bytes, &error);
                    if (!picture.isNull())
                        replacement = encoded(picture, "png", -1, -1);
                    else if (!bytes.isEmpty())
                        qWarning("A Photoshop picture could not be read: %s", qPrintable(error));
                }
                // Nothing in the package changes now: a kill or a failed save before the next save
                // leaves the page as it was stored, original picture included. The converted file is
                // held until a save writes it; that save's package leaves the original out.
                if (replacement.isEmpty())
                    continue;
                const QString target = convertedPath(path, eps ? QStringLiteral("pdf") : QStringLiteral("png"));
                m_convertedPictureFiles.insert(target, replacement);
                graphic->setImageFilePath(target, false, false, ASGraphic::FillImage);
                if (!picture.isNull()) {
                    graphic->setImage(picture, ASGraphic::FillImage);
                    graphic->setFillImageSourceData(vector);
                    if (vector.isEmpty())
                        graphic->downsampleFillImage(false);
                    // The new picture carries the masks the old one did.
                    graphic->applyMasksToFillImage();
                }
                converted = true;
            }
    if (converted) {
        updateChangeCount(ChangeDone);
        RunLoop::perform(this, [this] { saveDocument(nullptr); });
    }
    return converted;
}

QStringList ASDocument::temporaryFilesInUse() const
{
    const QString folder = ASApplicationContext::current().ASTemporaryFilesPath;
    QStringList files;
    if (folder.isEmpty() || m_backgroundImagePath.isEmpty() || !QDir::isAbsolutePath(m_backgroundImagePath))
        return files;
    const QString inside = QDir::cleanPath(folder) + QLatin1Char('/');
    const QString background = QDir::cleanPath(m_backgroundImagePath);
    if (background.startsWith(inside))
        files.append(background);
    return files;
}

void ASDocument::imageQualityChanged(bool fromNotification)
{
    for (const Layers &layers : std::as_const(m_graphics))
        for (const GraphicList &layer : layers)
            for (const GraphicPtr &graphic : layer)
                if (graphic)
                    graphic->downsampleFillImage(true);
    // The canvases hear the same notification and draw the page again from the new pictures.
    if (fromNotification)
        updateChangeCount(ChangeDone);
}
