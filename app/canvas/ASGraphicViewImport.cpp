// Image files made into picture graphics on the shown page: which files are read, the conversion of
// PostScript, the size and place a new picture gets, and its insertion. The picture is read here, once,
// so a file that cannot be shown is refused before anything changes on the page; the graphic keeps the
// file's full path, and the page's save copies the file into its package like every other picture.
#include "ASGraphicView.h"
#include "ASTemporaryFiles.h"

#include "ASTextView.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASImage.h"
#include "ASTextArea.h"
#include "Alert.h"
#include "ASImageDownsampler.h"
#include "ImageDrawing.h"
#include "NotificationCenter.h"
#include "ParallelWork.h"
#include "Pasteboard.h"
#include "PathUtilities.h"
#include "PostScriptConverter.h"
#include "TextContainer.h"
#include "TextMimeData.h"
#include "TextStorage.h"
#include "TextView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QUuid>

#include <vector>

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

namespace {

// One file on its way to the page: what was checked, the file actually read (a PDF copy of an EPS),
// the picture's natural size, and the picture once read.
struct PictureFile {
    QString given;
    QString path;
    QString error;
    QSizeF natural;
    // A plain JPEG or PNG: its size comes from its header, and it is decoded straight at the size it
    // is shown at, on any thread.
    bool plain = false;
    QRectF frame;
    QImage picture;
    QByteArray vector;
    bool reduced = false;
};

// The checks that need no decoding, the EPS conversion, and for a plain picture its size from the
// header alone. Leaves error set when the file places nothing.
void checkPictureFile(PictureFile &file)
{
    const QString extension = pathExtension(file.given);
    file.path = file.given;
    if (isPictExtension(extension)) {
        file.error = QStringLiteral("“%1” is a PICT picture, which this program cannot read. Save it as PNG, JPEG or "
                                    "TIFF and import that.")
                         .arg(displayName(file.given));
        return;
    }
    if (!QFileInfo(file.path).isFile()) {
        file.error = QStringLiteral("“%1” could not be found.").arg(displayName(file.given));
        return;
    }
    if (isEpsExtension(extension)) {
        QString reason;
        file.path = convertPostScriptFile(file.path, &reason);
        if (file.path.isEmpty()) {
            file.error = QStringLiteral("“%1” could not be read. %2").arg(displayName(file.given), reason);
            return;
        }
    } else if (!isReadableImageExtension(extension)) {
        file.error = QStringLiteral("“%1” is not a kind of picture this program reads.").arg(displayName(file.given));
        return;
    }
    if (!ASImageDownsampler::isPlainPictureFile(file.path))
        return;
    QImageReader reader(file.path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return;  // read whole below, which reports what is wrong with it
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    file.plain = true;
    file.natural = QSizeF(size);
}

// Decodes a plain picture at the size of its frame; safe on any thread.
void readPlainPicture(PictureFile &file, double dpi)
{
    file.picture = ASImageDownsampler::readPlainPictureFile(file.path, file.frame.size(), dpi, &file.reduced);
}

// Any other picture, read whole (main thread: PDF and PostScript go through their converters).
void readWholePicture(PictureFile &file)
{
    file.picture = ASGraphic::readImageFile(file.path, &file.vector);
    file.natural = ImageDrawing::naturalSize(file.picture);
}

GraphicPtr imageGraphicFromPicture(PictureFile &file)
{
    if (file.picture.isNull()) {
        file.error = QStringLiteral("“%1” could not be read as a picture; it may be damaged.").arg(displayName(file.given));
        return {};
    }
    auto image = std::make_shared<ASImage>();
    // The bounds first: the picture kept for the screen is reduced to the size it is drawn at.
    image->setBounds(file.frame);
    // What setImageFilePath(path, copy, locate mask) does, from the picture read above rather than a
    // second reading of the file.
    image->setImage(file.picture, ASGraphic::FillImage);
    image->setFillImageSourceData(file.vector);
    image->setImageFilePath(QFileInfo(file.path).absoluteFilePath(), false, false, ASGraphic::FillImage);
    if (file.reduced)
        image->setImageWasDownsampled(true);
    else
        image->downsampleFillImage(false);
    image->locateMaskForFile(file.path);
    return image;
}

}  // namespace

GraphicPtr ASGraphicView::imageGraphicFromFile(const QString &givenPath, const std::function<QRectF(const QSizeF &)> &frame,
                                               QString *error)
{
    PictureFile file;
    file.given = givenPath;
    checkPictureFile(file);
    GraphicPtr image;
    if (file.error.isEmpty()) {
        if (file.plain) {
            file.frame = frame(file.natural);
            readPlainPicture(file, ASApplicationContext::current().ASImageDisplayDPI);
        } else {
            readWholePicture(file);
            file.frame = frame(file.natural);
        }
        image = imageGraphicFromPicture(file);
    }
    if (!image && error)
        *error = file.error;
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

// ---- Several files at once

void ASGraphicView::showUnplacedFilesAlert(QWidget *window, const QStringList &reasons)
{
    if (reasons.isEmpty())
        return;
    Alert alert;
    alert.messageText = reasons.size() == 1 ? QStringLiteral("A picture could not be placed on the page.")
                                            : QStringLiteral("%1 pictures could not be placed on the page.").arg(reasons.size());
    alert.informativeText = reasons.join(QLatin1Char('\n'));
    // File names come from outside the program.
    alert.plainText = true;
    if (window)
        alert.beginSheet(window, [](Alert::Answer) {});
    else
        alert.runModal();
}

int ASGraphicView::makeNewImagesFromFiles(const QStringList &paths, const QPointF &point, double step, bool *lastPlaced)
{
    if (lastPlaced)
        *lastPlaced = false;
    if (paths.isEmpty())
        return 0;
    ASDocument *doc = document();
    const int layer = doc ? doc->selectedLayerIndex() : -1;
    QStringList reasons;
    if (!doc || m_pageIsHidden || !doc->hasPage(int(m_multitextPageNum)) || layer < 0 || layer >= doc->layerCount()) {
        for (const QString &path : paths)
            reasons.append(QStringLiteral("No page is open to place “%1” on.").arg(displayName(path)));
        showUnplacedFilesAlert(window(), reasons);
        return 0;
    }
    const double z = zoomFactor();
    const QRectF page = visiblePageRect();
    QRectF visiblePart = visibleRect().intersected(page);
    if (visiblePart.isEmpty())
        visiblePart = page;
    const auto frameAt = [&](qsizetype i, const QSizeF &natural) {
        const QPointF at = point == CentreRequest ? CentreRequest : point + QPointF(step, step) * double(i);
        return importedImageFrame(natural, QSizeF(0, 0), z, visiblePart, page, at);
    };

    // Every file is checked and sized from its header first; the plain photos are then decoded
    // together on the pool's threads, each straight at the size it is shown at, so a handful of large
    // photos land at once and no full-size picture is ever made.
    std::vector<PictureFile> files(size_t(paths.size()));
    std::vector<int> plain;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        PictureFile &file = files[size_t(i)];
        file.given = paths.at(i);
        checkPictureFile(file);
        if (file.error.isEmpty() && file.plain) {
            file.frame = frameAt(i, file.natural);
            plain.push_back(int(i));
        }
    }
    const double dpi = ASApplicationContext::current().ASImageDisplayDPI;
    ParallelWork::forEach(int(plain.size()), [&files, &plain, dpi](int k) { readPlainPicture(files[size_t(plain[size_t(k)])], dpi); });

    const int pageIndex = int(m_multitextPageNum);
    int placed = 0;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        PictureFile &file = files[size_t(i)];
        GraphicPtr image;
        if (file.error.isEmpty()) {
            if (!file.plain) {
                readWholePicture(file);
                file.frame = frameAt(i, file.natural);
            }
            image = imageGraphicFromPicture(file);
        }
        if (!image) {
            reasons.append(file.error);
            if (lastPlaced)
                *lastPlaced = false;
            continue;
        }
        clearSelection();
        image->setVisiblePageOrigin(page.topLeft());
        doc->insertGraphic(image, 0, layer, pageIndex);
        NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, image.get());
        clearSelection();
        selectGraphic(image);
        ++placed;
        if (lastPlaced)
            *lastPlaced = true;
    }
    // The new files must reach the auto-recover copy soon, or a crash now would lose the pictures.
    if (placed > 0)
        doc->forceSaveTemporaryFileSoon();
    showUnplacedFilesAlert(window(), reasons);
    return placed;
}

// ---- Image data from the pasteboard or a drop

QString ASGraphicView::preferredImageMimeType(const QMimeData *data)
{
    if (!data)
        return {};
    for (const char *type : {"application/pdf", "application/postscript", "image/tiff", "image/png"})
        if (data->hasFormat(QString::fromLatin1(type)))
            return QString::fromLatin1(type);
    for (const QByteArray &mime : QImageReader::supportedMimeTypes())
        if (data->hasFormat(QString::fromLatin1(mime)))
            return QString::fromLatin1(mime);
    return {};
}

namespace {

// Image data larger than this is not taken from a pasteboard or a drop.
constexpr qsizetype kMaxImageDataBytes = qsizetype(400) << 20;

// The extension a temporary file of this image type is given.
QString extensionForImageMimeType(const QString &mime)
{
    if (mime == QLatin1String("application/pdf"))
        return QStringLiteral("pdf");
    if (mime == QLatin1String("application/postscript"))
        return QStringLiteral("eps");
    if (mime == QLatin1String("image/tiff"))
        return QStringLiteral("tif");
    const QString suffix = QMimeDatabase().mimeTypeForName(mime).preferredSuffix();
    return suffix.isEmpty() ? QStringLiteral("png") : suffix;
}

}  // namespace

bool ASGraphicView::makeNewImageFromPasteboard(const QMimeData *data, const QPointF &point)
{
    if (!data)
        return false;
    QByteArray bytes;
    QString extension;
    const QString mime = preferredImageMimeType(data);
    if (!mime.isEmpty()) {
        bytes = data->data(mime);
        extension = extensionForImageMimeType(mime);
    } else if (data->hasImage()) {
        // A picture handed over inside the program, with no encoded form: written as PNG.
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (image.isNull() || image.sizeInBytes() > kMaxImageDataBytes)
            return false;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return false;
        extension = QStringLiteral("png");
    }
    if (bytes.isEmpty() || bytes.size() > kMaxImageDataBytes)
        return false;
    const QString path = ASTemporaryFiles::writeNewFile(bytes, extension);
    if (path.isEmpty())
        return false;
    // A drop lands the picture on the pointer; a paste (the centre request) in the middle of the view.
    if (!makeNewImageFromContentsOfFile(path, point, QSizeF(0, 0))) {
        QFile::remove(path);
        return false;
    }
    setUndoActionName("Paste");
    return true;
}

// ---- Text

void ASGraphicView::makeNewTextObjectFromPasteboard(const QMimeData *data, const QPointF &point)
{
    bool ok = false;
    const AttributedString text = data ? TextMimeData::readAttributedString(data, &ok) : AttributedString();
    if (!ok)
        return;
    // Fields travel inside the styled form, which keeps them as the field attribute; the separate field
    // ranges another text view writes beside the text are restored over the text appended to a box.
    ASDocument *doc = document();
    if (m_editingGraphic && m_editorView && graphicUnderPointCheckForPlaceholder(m_dropPoint, false).get() == m_editingGraphic) {
        auto *editor = qobject_cast<TextView *>(m_editorView.data());
        TextStorage *storage = editor ? editor->textStorage() : nullptr;
        if (!storage)
            return;  // a box with no text yet gets nothing
        const qint64 end = storage->length();
        // Styled text keeps its style; plain words take the style the box types in.
        const bool styled = data->hasFormat(TextMimeData::AttributedStringMimeType) || data->hasHtml();
        const AttributedString added =
            styled ? text
                   : TextMimeData::attributedStringFromPlainText(TextMimeData::plainTextFromAttributedString(text),
                                                                 editor->typingAttributes());
        editor->replaceCharactersInRangeAsUserEdit(TextRange{end, 0}, added, QString());
        // Merge fields that came beside the text are put back over the words just added.
        if (auto *fieldsEditor = qobject_cast<ASTextView *>(editor); fieldsEditor && TextMimeData::hasMergeFields(data)) {
            fieldsEditor->setSelectedRange(TextRange{end + added.length(), 0});
            fieldsEditor->replaceDroppedTextWithFields(data);
        }
        return;
    }
    const QString graphicsType = Pasteboard::mimeTypeForType(Pasteboard::GraphicsType);
    const QString libraryType = Pasteboard::mimeTypeForType(Pasteboard::LibraryGraphicsType);
    if (data->hasFormat(graphicsType) || data->hasFormat(libraryType)) {
        makeNewGraphicsFromPasteboard(data, point, false);
        return;
    }
    const int layer = doc ? doc->selectedLayerIndex() : -1;
    if (!doc || !doc->hasPage(int(m_multitextPageNum)) || layer < 0 || layer >= doc->layerCount())
        return;
    auto box = std::make_shared<ASTextArea>();
    // A drag of a merge field gives the box its first size; any other text starts from nothing.
    const QSizeF first = m_fieldTextSize.isValid() ? m_fieldTextSize : QSizeF(0, 0);
    box->setVisiblePageOrigin(m_visiblePageRect.topLeft());
    box->setBounds(QRectF(point.x(), point.y() - first.height(), first.width(), first.height()));
    box->setContents(text);
    doc->insertGraphic(box, 0, layer, int(m_multitextPageNum));
    NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, box.get());
    // Half again as wide as the text needs on one line.
    const QSizeF needed = box->requiredSize(1000000.0);
    box->setBounds(QRectF(point.x(), point.y() - first.height(), 1.5 * needed.width(), needed.height()));
    clearSelection();
    selectGraphic(box);
}

// ---- Graphics

void ASGraphicView::makeNewGraphicsFromPasteboard(const QMimeData *data, const QPointF &point, bool originatedInShapesMatrix)
{
    if (!data)
        return;
    QString mime = Pasteboard::mimeTypeForType(Pasteboard::GraphicsType);
    if (!data->hasFormat(mime))
        mime = Pasteboard::mimeTypeForType(Pasteboard::LibraryGraphicsType);
    if (!data->hasFormat(mime))
        return;
    const QByteArray bytes = data->data(mime);
    if (bytes.isEmpty() || bytes.size() > ASDocument::MaxPasteboardDataBytes)
        return;
    const GraphicList graphics =
        ASDocument::graphicsFromDocumentDictionary(ASDocument::dictionaryFromDocumentData(bytes), pastedImageFolders());
    if (!graphics.isEmpty())
        insertGraphics(graphics, point, originatedInShapesMatrix);
}
