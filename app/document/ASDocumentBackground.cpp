// The page background: its colour, its image with scaling and opacity, and the placeholder a smart
// template shows until a paper is dropped on the page. Every setter registers its inverse; the ones
// that change what the page shows ask the page views to redraw.
#include "ASDocument.h"

#include "ASApplicationContext.h"
#include "ASImageDownsampler.h"
#include "ASSettings.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PostScriptConverter.h"
#include "PsdReader.h"
#include "UndoManager.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 kMaxBackgroundFileBytes = qint64(256) << 20;
constexpr int kBackgroundJpegQuality = 70;  // compression factor 0.7

double secondsSinceReferenceDate()
{
    // 1 January 2001, 00:00 UTC: the epoch the page's generated file names count from.
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0;
}

// Writes bytes to a new file "<seconds %f>.<extension>" in the temporary-files folder. Each name is
// created exclusively, so two files made within one clock tick get different names and nothing that
// exists is overwritten. Empty when nothing could be written.
QString writeTemporaryFile(const QString &extension, const QByteArray &bytes)
{
    const QString &temporaryFiles = ASApplicationContext::current().ASTemporaryFilesPath;
    if (temporaryFiles.isEmpty() || bytes.isEmpty())
        return QString();
    const QString folder = QDir::cleanPath(temporaryFiles) + QLatin1Char('/');
    double seconds = secondsSinceReferenceDate();
    for (int attempt = 0; attempt < 1000; ++attempt, seconds += 0.000001) {
        const QString path = folder + QString::asprintf("%f", seconds) + QLatin1Char('.') + extension;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            QFile::remove(path);
            return QString();
        }
        return path;
    }
    return QString();
}

QByteArray encodeImage(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    const QImage source = qstrcmp(format, "JPEG") == 0 ? image.convertToFormat(QImage::Format_RGB32) : image;
    return writer.write(source) ? bytes : QByteArray();
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBackgroundFileBytes)
        return QByteArray();
    // As much as the file holds: read(kMaxBackgroundFileBytes) would first allocate the whole bound.
    return file.read(std::min<qint64>(kMaxBackgroundFileBytes, file.size()));
}

} // namespace

// ---- Plain settings

void ASDocument::postBackgroundRedraw()
{
    NotificationCenter::defaultCenter().postNotification(RedrawGraphicViewsNotification, this);
}

void ASDocument::setBackgroundColor(const QColor &color)
{
    const QColor old = m_backgroundColor;
    registerUndo([this, old] { setBackgroundColor(old); });
    m_backgroundColor = color;
    updateChangeCount(ChangeDone);
    if (m_drawBackgroundColor)
        postBackgroundRedraw();
}

void ASDocument::setDrawBackgroundColor(bool on)
{
    const bool old = m_drawBackgroundColor;
    registerUndo([this, old] { setDrawBackgroundColor(old); });
    m_drawBackgroundColor = on;
    updateChangeCount(ChangeDone);
    postBackgroundRedraw();
}

void ASDocument::setPrintBackgroundColor(bool on)
{
    const bool old = m_printBackgroundColor;
    registerUndo([this, old] { setPrintBackgroundColor(old); });
    m_printBackgroundColor = on;
    updateChangeCount(ChangeDone);
}

void ASDocument::setBackgroundImageScaling(qint64 scaling)
{
    const qint64 old = m_backgroundImageScaling;
    registerUndo([this, old] { setBackgroundImageScaling(old); });
    m_backgroundImageScaling = scaling;
    updateChangeCount(ChangeDone);
    postBackgroundRedraw();
}

void ASDocument::setBackgroundImageTransparency(double opacity)
{
    const double old = m_backgroundImageTransparency;
    registerUndo([this, old] { setBackgroundImageTransparency(old); });
    m_backgroundImageTransparency = opacity;
    updateChangeCount(ChangeDone);
    postBackgroundRedraw();
}

void ASDocument::setHasBackgroundPlaceholder(bool on)
{
    if (on == m_hasBackgroundPlaceholder)
        return;
    const bool old = m_hasBackgroundPlaceholder;
    registerUndo([this, old] { setHasBackgroundPlaceholder(old); });
    m_hasBackgroundPlaceholder = on;
}

void ASDocument::setPlaceholderLabel(const QString &label)
{
    // Null and empty count as equal: neither shows a label.
    if (label == m_placeholderLabel)
        return;
    const QString old = m_placeholderLabel;
    registerUndo([this, old] { setPlaceholderLabel(old); });
    m_placeholderLabel = label;
    updateChangeCount(ChangeDone);
    postBackgroundRedraw();
}

void ASDocument::setPlaceholderLabelPosition(qint64 position)
{
    if (position == m_placeholderLabelPosition)
        return;
    const qint64 old = m_placeholderLabelPosition;
    registerUndo([this, old] { setPlaceholderLabelPosition(old); });
    m_placeholderLabelPosition = position;
    updateChangeCount(ChangeDone);
    postBackgroundRedraw();
}

void ASDocument::setPlaceholderLabelIsVertical(bool vertical)
{
    if (vertical == m_placeholderLabelIsVertical)
        return;
    const bool old = m_placeholderLabelIsVertical;
    registerUndo([this, old] { setPlaceholderLabelIsVertical(old); });
    m_placeholderLabelIsVertical = vertical;
    updateChangeCount(ChangeDone);
    postBackgroundRedraw();
}

void ASDocument::setPlaceholderLabelColor(const QColor &color)
{
    const QColor old = m_placeholderLabelColor;
    registerUndo([this, old] { setPlaceholderLabelColor(old); });
    m_placeholderLabelColor = color;
    updateChangeCount(ChangeDone);
    postBackgroundRedraw();
}

// ---- Placeholder colour and pattern

// The inverse of a placeholder change restores the field alone: the background colour, the drawing
// flag, the scaling and the image each undo through the setter that changed them. Undoing through the
// whole setter again would run its effects a second time after those inverses and leave, say, a
// white background where the page had its own colour before.
void ASDocument::storePlaceholderColor(const QColor &color)
{
    const QColor old = m_placeholderColor;
    registerUndo([this, old] { storePlaceholderColor(old); });
    m_placeholderColor = color;
}

void ASDocument::storePlaceholderPatternIndex(qint64 index)
{
    const qint64 old = m_placeholderPatternIndex;
    registerUndo([this, old] { storePlaceholderPatternIndex(old); });
    m_placeholderPatternIndex = index;
}

void ASDocument::setPlaceholderColor(const QColor &color)
{
    storePlaceholderColor(color);
    setDrawBackgroundColor(color.isValid());
    setBackgroundColor(color.isValid() ? color : QColor(Qt::white));
}

void ASDocument::setPlaceholderPatternIndex(qint64 index)
{
    storePlaceholderPatternIndex(index);
    const bool hadPlaceholder = m_hasBackgroundPlaceholder;
    if (index == 0) {
        setBackgroundImagePath(QString(), true);
    } else {
        setBackgroundImageScaling(BackgroundTiled);
        const QImage pattern = NamedImage::image(QStringLiteral("PlaceholderPattern%1").arg(index));
        const QString file = pattern.isNull() ? QString() : writeTemporaryFile(QStringLiteral("png"), encodeImage(pattern, "PNG"));
        // A pattern the program has no picture for leaves the page without a background image.
        setBackgroundImagePath(file, true);
    }
    setHasBackgroundPlaceholder(hadPlaceholder);
}

// ---- The background image

QString ASDocument::resolvedBackgroundFile(const QString &path) const
{
    if (path.isEmpty())
        return QString();
    if (QDir::isAbsolutePath(path))
        return path;
    // A bare name comes from a saved page: only the page's own package and its auto-recover copy can
    // hold it, never the working folder.
    for (const QString &folder : packageSourceFolders()) {
        const QString file = PagePackageFormat::entryFile(folder, path);
        if (!file.isEmpty())
            return file;
    }
    return QString();
}

void ASDocument::readBackgroundPicture(const QString &file, QImage *image, PdfPicture *pdf)
{
    *image = QImage();
    *pdf = PdfPicture();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    if (pathExtension(file).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
        *pdf = PdfPicture::fromData(readFileBytes(file));
        if (!pdf->isNull())
            *image = pdf->render(0, 1.0);
        return;
    }
    QImageReader reader(file);
    reader.setAutoTransform(true);
    *image = reader.read();
}

void ASDocument::setBackgroundImagePath(const QString &path, bool updateImage)
{
    const QString old = m_backgroundImagePath;
    registerUndo([this, old, updateImage] { setBackgroundImagePath(old, updateImage); });
    m_backgroundImagePath.clear();
    if (updateImage) {
        m_backgroundImage = QImage();
        m_backgroundPdfPicture = PdfPicture();
    }
    if (path.isEmpty()) {
        if (updateImage)
            postBackgroundRedraw();
        return;
    }

    if (!QDir::isAbsolutePath(path)) {
        // A file of the page package is already the form the page stored; it is taken as it is.
        m_backgroundImagePath = path;
        if (updateImage) {
            readBackgroundPicture(resolvedBackgroundFile(path), &m_backgroundImage, &m_backgroundPdfPicture);
            postBackgroundRedraw();
        }
        return;
    }

    QString file = path;
    const QString extension = pathExtension(file);
    if (extension == QLatin1String("psd") || extension == QLatin1String("PSD")) {
        // A Photoshop file becomes a PNG file of its flattened picture.
        const QImage picture = PsdReader::read(readFileBytes(file));
        const QString converted = picture.isNull() ? QString() : writeTemporaryFile(QStringLiteral("png"), encodeImage(picture, "PNG"));
        if (!converted.isEmpty())
            file = converted;
    } else if (extension == QLatin1String("eps") || extension == QLatin1String("EPS")) {
        // PostScript becomes a PDF file, which the page draws; without the converter the EPS is kept
        // as it stands, and its path remembered all the same.
        const QString &temporaryFiles = ASApplicationContext::current().ASTemporaryFilesPath;
        const QByteArray eps = readFileBytes(file);
        QString error;
        const QByteArray pdf = eps.isEmpty() || temporaryFiles.isEmpty()
                                   ? QByteArray()
                                   : PostScriptConverter::convertDataToPdf(eps, QDir::cleanPath(temporaryFiles), &error);
        if (pdf.isEmpty() && !eps.isEmpty())
            qWarning("An EPS background could not be turned into PDF: %s", qPrintable(error));
        const QString converted = pdf.isEmpty() ? QString() : writeTemporaryFile(QStringLiteral("pdf"), pdf);
        if (!converted.isEmpty())
            file = converted;
    }

    QImage image;
    PdfPicture pdf;
    readBackgroundPicture(file, &image, &pdf);
    if (pdf.isNull() && !image.isNull()) {
        // The drawing size that covers the page, proportions kept.
        const QSizeF page = documentSize();
        const double w = image.width() / image.devicePixelRatio();
        const double h = image.height() / image.devicePixelRatio();
        QSizeF drawing;
        if (page.width() / w > page.height() / h)
            drawing = QSizeF(page.width(), page.width() / w * h);
        else
            drawing = QSizeF(w * page.height() / h, page.height());
        const double dpi = std::max(double(ASSettings::PrintQuality.value()),
                                    ASApplicationContext::current().ASImageDisplayDPI);
        const QImage smaller = ASImageDownsampler::downsampleImage(image, drawing, dpi);
        if (smaller.cacheKey() != image.cacheKey()) {
            const QString ext = pathExtension(file);
            const bool jpeg = ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("JPG")
                              || ext == QLatin1String("JPEG");
            const QString written = jpeg ? writeTemporaryFile(QStringLiteral("jpg"), encodeImage(smaller, "JPEG", kBackgroundJpegQuality))
                                         : writeTemporaryFile(QStringLiteral("png"), encodeImage(smaller, "PNG"));
            // A copy that cannot be written leaves the full-size file in use.
            if (!written.isEmpty()) {
                file = written;
                image = smaller;
            }
        }
    }
    m_backgroundImagePath = file;
    if (updateImage) {
        m_backgroundImage = image;
        m_backgroundPdfPicture = pdf;
        postBackgroundRedraw();
    }
}
