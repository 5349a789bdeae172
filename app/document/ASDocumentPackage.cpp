// The page package on disk, whose entries PagePackageFormat names: the contents, the image files, two
// previews, the author record, the comments and the desktop's preview and search entries. A save
// builds the whole package in a new folder beside the old one (the document base swaps it in once it
// is complete), so the previous package stays readable, and a source of image files, until the end.
#include "ASDocument.h"

#include "ASApplicationContext.h"
#include "ASGraphic.h"
#include "ASPackageWriter.h"
#include "ASTextArea.h"
#include "Archiver.h"
#include "IoError.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "RunLoop.h"
#include "StringForms.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QtMath>

#include <algorithm>

namespace {
using namespace PagePackageFormat;

const QString kDocumentVersion = QStringLiteral("5301");
const QString kCouldNotCopyImage = QStringLiteral("Couldn't copy image file into document package");

constexpr qint64 kMaxAuthorFileBytes = qint64(32) << 20;
constexpr qint64 kMaxCommentsFileBytes = qint64(16) << 20;
constexpr int kPreviewJpegQuality = 70;  // compression factor 0.7

bool isWritableDocumentType(const QString &typeName)
{
    static const QStringList types{
        QStringLiteral("Albumora Format"),          QStringLiteral("Albumora Album Format"),
        QStringLiteral("Albumora Page Template"),   QStringLiteral("Albumora Album Template"),
        QStringLiteral("Albumora Smart Page Template"), QStringLiteral("Albumora Smart Album Template"),
    };
    return types.contains(typeName);
}

// The document base takes its errors as text: a failure crosses over here. Answers false.
bool failTo(QString *error, const IoError &failure)
{
    if (error)
        *error = failure.toString();
    return false;
}

bool failTo(QString *error, const QString &message, const QString &path = QString())
{
    IoError failure;
    IoError::fail(&failure, message, path);
    return failTo(error, failure);
}

QByteArray jpegData(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", kPreviewJpegQuality))
        return QByteArray();
    return bytes;
}

// XML cannot carry every character a text box may hold; search metadata does without them.
QString xmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            safe += c;
            safe += text.at(++i);
            continue;
        }
        const char16_t u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != '\t' && u != '\n' && u != '\r'))
            continue;
        safe += c;
    }
    return safe;
}
} // namespace

// ---- Writing

bool ASDocument::writeToFile(const QString &path, const QString &typeName, QString *error)
{
    if (!isWritableDocumentType(typeName))
        return failTo(error, QStringLiteral("\"%1\" is not a kind of file a page can be saved as.").arg(typeName), path);

    m_packageRenameRollback.clear();
    ASPackageWriter writer(path);
    if (!writer.create())
        return failTo(error, writer.error());

    prepareWindowForPackageWrite();
    // finish(): the last entry's bytes are on the disk too before the package may be swapped in.
    const bool written = writePackageEntries(writer) && writer.finish();
    restoreWindowAfterPackageWrite();

    if (!written) {
        // The graphics and the background go back to the files they named before: the new names
        // belong to a package that is about to be removed.
        for (qsizetype i = m_packageRenameRollback.size() - 1; i >= 0; --i)
            m_packageRenameRollback.at(i)();
        m_packageRenameRollback.clear();
        if (writer.ok())
            writer.fail(QStringLiteral("The page could not be written."));
        return failTo(error, writer.error());
    }
    writer.keep();
    return true;
}

bool ASDocument::writeSafelyToFile(const QString &path, const QString &typeName, QString *error)
{
    const bool ok = Document::writeSafelyToFile(path, typeName, error);
    if (!ok) {
        // The package was written but could not be swapped in: the names it handed out lead nowhere.
        for (qsizetype i = m_packageRenameRollback.size() - 1; i >= 0; --i)
            m_packageRenameRollback.at(i)();
    }
    m_packageRenameRollback.clear();
    // Converted pictures that a kept package now holds are no longer needed in memory.
    if (ok && !m_convertedPictureFiles.isEmpty()) {
        QSet<QString> named;
        for (const Layers &layers : std::as_const(m_graphics))
            for (const GraphicList &layer : layers)
                for (const GraphicPtr &graphic : layer)
                    if (graphic)
                        named.insert(graphic->imageFilePathOfType(ASGraphic::FillImage));
        for (auto it = m_convertedPictureFiles.begin(); it != m_convertedPictureFiles.end();)
            it = named.contains(it.key()) ? std::next(it) : m_convertedPictureFiles.erase(it);
    }
    return ok;
}

bool ASDocument::writePackageEntries(ASPackageWriter &writer)
{
    // Image files first: they may change the names the graphics and the background hold, and the
    // contents must carry the new names.
    moveImageFilesIntoDocumentPackage(writer);
    if (!m_backgroundImagePath.isEmpty())
        moveBackgroundImageIntoDocumentPackage(writer);
    if (!writer.ok())
        return false;

    if (m_createFilePreview) {
        const QImage preview = previewImageFromGraphics();
        if (!preview.isNull()) {
            const QByteArray jpeg = jpegData(preview);
            if (!jpeg.isEmpty()) {
                if (!writer.writeFile(PreviewFile, jpeg))
                    return false;
                loadNewThumbnailData(jpeg);
            }
            const bool spread = storedFlag(m_dimensionInfo.value(QStringLiteral("isPageSpread")));
            const QImage thumbnail = scaledThumbnail(preview, spread ? QSize(240, 120) : QSize(120, 120));
            const QByteArray thumbnailJpeg = thumbnail.isNull() ? QByteArray() : jpegData(thumbnail);
            if (!thumbnailJpeg.isEmpty() && !writer.writeFile(ThumbnailFile, thumbnailJpeg))
                return false;
        }
    }

    if (!m_authorName.isNull() && !m_authorURL.isNull() && !(m_authorName.isEmpty() && m_authorURL.isEmpty())) {
        PlistDictionary record{{QStringLiteral("AuthorName"), m_authorName}, {QStringLiteral("AuthorURL"), m_authorURL}};
        if (!m_authorPictureData.isEmpty())
            record.insert(QStringLiteral("AuthorPicture"), m_authorPictureData);
        QString message;
        const QByteArray archived = Archiver::archive(QVariant::fromValue(record), &message);
        if (archived.isEmpty())
            return writer.fail(QStringLiteral("The author record could not be archived: %1").arg(message));
        if (!writer.writeFile(AuthorFile, archived))
            return false;
    }

    if (!m_pageCommentsStr.isNull() && !writer.writeFile(CommentsFile, m_pageCommentsStr.toUtf8()))
        return false;

    if (m_createFilePreview) {
        const QString previewLink = QStringLiteral("../") + PreviewFile;
        if (!writer.makeFolder(QuickLookFolder)
            || !writer.makeSymbolicLink(QuickLookFolder + QStringLiteral("/Thumbnail.jpg"), previewLink)
            || !writer.makeSymbolicLink(QuickLookFolder + QLatin1Char('/') + PreviewFile, previewLink))
            return false;
        PropertyList::Error plistError;
        const QByteArray metadata = PropertyList::writeXml(metadataDictionary(), &plistError);
        if (metadata.isEmpty())
            return writer.fail(QStringLiteral("The search metadata could not be written: %1").arg(plistError.message));
        if (!writer.writeFile(SpotlightFile, metadata))
            return false;
    }
    // The contents carry the names the image files got above; they are written last, so that a
    // package holding them is complete: a copy left by a save cut short is taken back only then. They
    // are put into words while the disk takes the entries before them.
    const QByteArray contents = documentData();
    if (contents.isEmpty())
        return writer.fail(QStringLiteral("The page's contents could not be put into words."));
    return writer.writeFile(ContentsFile, contents);
}

QByteArray ASDocument::dataRepresentationOfType(const QString &typeName)
{
    if (isPageDocumentType(typeName))
        return documentData();
    return QByteArray();
}

QByteArray ASDocument::documentData()
{
    // The graphics' dictionaries are made as the writer reaches them: a large page is written from
    // memory the processor still holds, and never all of it at once.
    PlistDictionary dict{{GraphicsListKey, generatedGraphicsListForPages(m_graphics)}};
    addAuxiliaryDocumentInfoToDict(dict);
    return PropertyList::writeOldStyle(QVariant::fromValue(dict));
}

void ASDocument::addAuxiliaryDocumentInfoToDict(PlistDictionary &dict) const
{
    dict.insert(QStringLiteral("DocumentVersion"), kDocumentVersion);
    dict.insert(QStringLiteral("PrintInfo"), archivedPrintInfo());
    dict.insert(QStringLiteral("DimensionInfo"), m_dimensionInfo);
    if (!m_backgroundImagePath.isEmpty()) {
        // Readers take the name only; it is all that is stored.
        dict.insert(QStringLiteral("BackgroundImageName"), lastPathComponent(m_backgroundImagePath));
        dict.insert(QStringLiteral("BackgroundImageScaling"), formatInt(m_backgroundImageScaling));
        dict.insert(QStringLiteral("BackgroundImageTransparency"), format6f(m_backgroundImageTransparency));
    }
    dict.insert(QStringLiteral("BackgroundColor"), Archiver::archiveColor(m_backgroundColor));
    dict.insert(QStringLiteral("DrawBackgroundColor"), flagString(m_drawBackgroundColor));
    dict.insert(QStringLiteral("PrintBackgroundColor"), flagString(m_printBackgroundColor));
    if (m_hasBackgroundPlaceholder) {
        dict.insert(QStringLiteral("HasBackgroundPlaceholder"), flagString(true));
        dict.insert(QStringLiteral("BackgroundPlaceholderLabel"), m_placeholderLabel.isNull() ? QString(QLatin1String("")) : m_placeholderLabel);
        dict.insert(QStringLiteral("BackgroundPlaceholderLabelPosition"), formatInt(m_placeholderLabelPosition));
        dict.insert(QStringLiteral("BackgroundPlaceholderLabelIsVertical"), flagString(m_placeholderLabelIsVertical));
        dict.insert(QStringLiteral("BackgroundPlaceholderColor"), Archiver::archiveColor(m_placeholderColor));
        dict.insert(QStringLiteral("BackgroundPlaceholderPatternIndex"), formatInt(m_placeholderPatternIndex));
        dict.insert(QStringLiteral("BackgroundPlaceholderLabelColor"), Archiver::archiveColor(m_placeholderLabelColor));
    }
    if (!m_projectDescription.isEmpty())
        dict.insert(QStringLiteral("ProjectDescription"), m_projectDescription);
    dict.insert(QStringLiteral("Label Repeat Count"), m_labelRepeatCount);
    dict.insert(QStringLiteral("LayerNameArray"), Archiver::archive(m_layerNameArray));
    QVariantList visibility;
    for (bool visible : m_layerVisibilityArray)
        visibility.append(visible);
    dict.insert(QStringLiteral("LayerVisibilityArray"), Archiver::archive(visibility));
    dict.insert(QStringLiteral("SelectedLayerIndex"), m_selectedLayerIndex);
    dict.insert(QStringLiteral("ASDownsampledImageDPI"), qint64(ASApplicationContext::current().ASImageDisplayDPI));
    // The zoom the page is shown at, so it opens at that zoom again; a key older readers pass over.
    const ASWindowHost *host = windowController();
    std::optional<double> zoom = host ? host->zoomSliderValueForPage(*this) : std::nullopt;
    if (!zoom)
        zoom = m_storedZoomSliderValue;
    if (zoom)
        dict.insert(QStringLiteral("ZoomSliderValue"), QString::asprintf("%.4f", *zoom));
    addMultitextInfoToDict(dict);
}

QVariantMap ASDocument::metadataDictionary() const
{
    QVariantMap metadata;
    const QString name = xmlSafe(selectedPageName());
    if (!name.isEmpty()) {
        metadata.insert(QStringLiteral("kMDItemTitle"), name);
        metadata.insert(QStringLiteral("kMDItemDisplayName"), name);
    }
    QString text;
    for (const Layers &layers : m_graphics)
        for (const GraphicList &layer : layers)
            for (const GraphicPtr &graphic : layer) {
                if (!graphic || !(graphic->isTextBox() || graphic->isShapeWithText()))
                    continue;
                const QString contents = textContentOfGraphic(*graphic);
                if (!contents.isEmpty())
                    text += contents + QLatin1Char(' ');
            }
    if (!text.isEmpty())
        metadata.insert(QStringLiteral("kMDItemTextContent"), xmlSafe(text));
    return metadata;
}

// ---- Reading

bool ASDocument::readPackage(const QString &path, const QString &typeName, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        recoverInterruptedSave(path);
    IoError failure;
    const QByteArray contents = readContents(path, &failure);
    if (contents.isNull())
        return failTo(error, failure);
    if (!loadDataRepresentation(contents, typeName, error))
        return false;
    // The page in place is whole: copies that killed saves left beside it are of no more use.
    recoverInterruptedSave(path);

    // Images are found by their names inside this package; nothing a page stores leads elsewhere.
    undoManager()->disableUndoRegistration();
    const bool needsConversion = loadImageFilesFromDocumentPackage(path);
    if (m_backgroundImage.isNull())
        loadBackgroundImageFromDocumentPackage(path);
    undoManager()->enableUndoRegistration();
    // The setters used while reading count as changes; the page opens unedited all the same: at once,
    // so that a click in the first pass after the opening finds nothing to save, and once more a pass
    // later for what the reading left to that pass. Pictures reduced anew keep the page edited: their
    // new copies still need the save.
    if (!hasFillImagesReducedAgain())
        resetChangeCount();
    RunLoop::perform(this, [this] { resetChangeCount(); });

    const QString authorPath = entryFile(path, AuthorFile);
    if (!authorPath.isEmpty()) {
        const QVariant record = Archiver::unarchive(readBoundedFile(authorPath, kMaxAuthorFileBytes));
        if (record.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = record.toMap();
            const QVariant name = map.value(QStringLiteral("AuthorName"));
            const QVariant url = map.value(QStringLiteral("AuthorURL"));
            const QVariant picture = map.value(QStringLiteral("AuthorPicture"));
            m_authorName = name.typeId() == QMetaType::QString ? name.toString() : QString();
            m_authorURL = url.typeId() == QMetaType::QString ? url.toString() : QString();
            m_authorPictureData = picture.typeId() == QMetaType::QByteArray ? picture.toByteArray() : QByteArray();
        }
    }
    const QString commentsPath = entryFile(path, CommentsFile);
    if (!commentsPath.isEmpty()) {
        const QByteArray comments = readBoundedFile(commentsPath, kMaxCommentsFileBytes);
        if (!comments.isNull())
            m_pageCommentsStr = QString::fromUtf8(comments);
    }
    // EPS and Photoshop pictures become PDF and PNG files of the package; a conversion saves the page,
    // and when none could be made the pictures reduced anew still need their save.
    if (needsConversion && !convertNonStandardImages() && hasFillImagesReducedAgain()) {
        updateChangeCount(ChangeDone);
        RunLoop::perform(this, [this] { saveDocument(nullptr); });
    }
    return true;
}

bool ASDocument::loadDataRepresentation(const QByteArray &data, const QString &typeName, QString *error)
{
    if (!isPageDocumentType(typeName))
        return failTo(error, QStringLiteral("\"%1\" is not a page.").arg(typeName));
    if (data.size() > MaxContentsFileBytes)
        return failTo(error, QStringLiteral("The page's contents are too large."));
    IoError failure;
    const std::optional<QVariantMap> parsed = dictionaryFromData(data, MaxContentsFileBytes, &failure);
    if (!parsed)
        return failTo(error, QStringLiteral("The page's contents are damaged: %1").arg(failure.toString()));
    const QVariantMap &contents = *parsed;
    const std::optional<GraphicsTree> pages = PagePackageFormat::readGraphicsTree(contents.value(GraphicsListKey), {});
    if (!pages)
        return failTo(error, QStringLiteral("The page's contents hold more graphics than a page can."));

    // Everything is read; from here on the document changes, and nothing can fail. The page observers
    // hear of the old pages going and the new ones coming before the graphics arrive on them.
    detachGraphics();
    for (int page = numPages() - 1; page >= 0; --page) {
        m_graphics.removeAt(page);
        tellPageObservers([page](ASPageObserver &o) { o.pageRemoved(page); });
    }
    const qsizetype newPages = std::max<qsizetype>(pages->size(), 1);
    for (qsizetype i = 0; i < newPages; ++i) {
        m_graphics.append(Layers{GraphicList()});
        tellPageObservers([i](ASPageObserver &o) { o.pageInserted(int(i)); });
    }
    for (qsizetype i = 0; i < pages->size(); ++i)
        setGraphics(pages->at(i), int(i));

    if (contents.contains(QStringLiteral("PrintInfo")))
        ourSetPrintInfo(contents.value(QStringLiteral("PrintInfo")).toByteArray());
    const QVariant dimensions = contents.value(QStringLiteral("DimensionInfo"));
    if (dimensions.typeId() == QMetaType::QVariantMap)
        setDimensionInfo(dimensions.toMap());
    applyBackgroundContents(contents);
    const QVariant project = contents.value(QStringLiteral("ProjectDescription"));
    if (project.typeId() == QMetaType::QVariantMap)
        setProjectDescription(project.toMap());
    if (contents.contains(QStringLiteral("Label Repeat Count")))
        m_labelRepeatCount = intValue(contents.value(QStringLiteral("Label Repeat Count")));

    if (contents.contains(QStringLiteral("LayerNameArray"))) {
        const QVariant names = Archiver::unarchive(contents.value(QStringLiteral("LayerNameArray")).toByteArray());
        QStringList list;
        bool valid = names.typeId() == QMetaType::QVariantList && !names.toList().isEmpty();
        for (const QVariant &name : names.toList()) {
            valid = valid && name.typeId() == QMetaType::QString;
            list.append(name.toString());
        }
        if (valid)
            m_layerNameArray = list;
    }
    if (contents.contains(QStringLiteral("LayerVisibilityArray"))) {
        const QVariant flags = Archiver::unarchive(contents.value(QStringLiteral("LayerVisibilityArray")).toByteArray());
        QList<bool> list;
        bool valid = flags.typeId() == QMetaType::QVariantList;
        for (const QVariant &flag : flags.toList()) {
            valid = valid && flag.typeId() == QMetaType::Bool;
            list.append(flag.toBool());
        }
        if (valid)
            m_layerVisibilityArray = list;
    }
    // Names, visibilities and every page's layers agree in number, whatever the file said: the layer
    // operations and the canvas index them together.
    qsizetype layers = m_layerNameArray.size();
    for (const Layers &page : std::as_const(m_graphics))
        layers = qMax(layers, page.size());
    while (m_layerNameArray.size() < layers)
        m_layerNameArray.append(QStringLiteral("New Layer"));
    m_layerVisibilityArray.resize(layers, true);
    for (Layers &page : m_graphics)
        while (page.size() < layers)
            page.append(GraphicList());

    if (contents.contains(QStringLiteral("SelectedLayerIndex")))
        m_selectedLayerIndex = intValue(contents.value(QStringLiteral("SelectedLayerIndex")));
    if (m_selectedLayerIndex < 0 || m_selectedLayerIndex >= layers)
        m_selectedLayerIndex = layers - 1;
    if (contents.contains(QStringLiteral("ASDownsampledImageDPI")))
        m_downsampledImageDPI = intValue(contents.value(QStringLiteral("ASDownsampledImageDPI")));
    // Only a position the zoom control has: anything else in the file is left unread.
    m_storedZoomSliderValue.reset();
    if (contents.contains(QStringLiteral("ZoomSliderValue"))) {
        const double zoom = doubleValue(contents.value(QStringLiteral("ZoomSliderValue")));
        if (zoom >= 1.9 && zoom <= 10.0)
            m_storedZoomSliderValue = zoom;
    }
    applyMultitextContents(contents);

    undoManager()->removeAllActions();
    return true;
}

// ---- Interrupted saves

QStringList ASDocument::interruptedSaveSiblings(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const QFileInfo info(clean);
    const QString name = info.fileName();
    if (name.isEmpty())
        return {};
    const QRegularExpression pattern(QStringLiteral("^%1\\.(saving|old)-[0-9a-f]{1,8}$").arg(QRegularExpression::escape(name)));
    QStringList siblings;
    const QDir parent = info.dir();
    for (const QString &entry : parent.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (pattern.match(entry).hasMatch())
            siblings.append(parent.filePath(entry));
    return siblings;
}

bool ASDocument::recoverInterruptedSave(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const QStringList siblings = interruptedSaveSiblings(clean);
    auto removeAll = [](const QStringList &paths) {
        for (const QString &sibling : paths) {
            const QFileInfo info(sibling);
            if (info.isDir() && !info.isSymLink())
                QDir(sibling).removeRecursively();
            else
                QFile::remove(sibling);
        }
    };
    const QFileInfo target(clean);
    if (target.exists() || target.isSymLink()) {
        removeAll(siblings);
        return target.isDir();
    }

    // The newest complete candidate of a kind. A new copy beside an old one was complete: the old one
    // is only moved aside once the new one has been written whole. Without an old one, a new copy
    // may have been cut short, and it is taken only when it holds its contents.
    const QString prefix = target.fileName() + QLatin1Char('.');
    auto newest = [&siblings, &prefix](const QString &kind) {
        QString best;
        QDateTime bestTime;
        for (const QString &sibling : siblings) {
            const QFileInfo info(sibling);
            if (!info.fileName().mid(prefix.size()).startsWith(kind + QLatin1Char('-')) || !info.isDir() || info.isSymLink())
                continue;
            if (entryFile(sibling, ContentsFile).isEmpty())
                continue;
            if (best.isEmpty() || info.lastModified() > bestTime) {
                best = sibling;
                bestTime = info.lastModified();
            }
        }
        return best;
    };
    const QString old = newest(QStringLiteral("old"));
    const QString fresh = newest(QStringLiteral("saving"));
    const QString chosen = !fresh.isEmpty() ? fresh : old;
    if (chosen.isEmpty() || !QDir().rename(chosen, clean))
        return false;
    QStringList rest = siblings;
    rest.removeAll(chosen);
    removeAll(rest);
    return true;
}

// ---- Hooks into the image files, the background, printing and the main window

QStringList ASDocument::packageSourceFolders() const
{
    QStringList folders;
    const QString own = fileName();
    if (!own.isEmpty() && QFileInfo(own).isDir())
        folders << own;
    const QString copy = m_temporaryFilePath;
    const QString &temporaryFiles = ASApplicationContext::current().ASTemporaryFilesPath;
    if (!copy.isEmpty() && QFileInfo(copy).isDir() && !temporaryFiles.isEmpty() && isPathInside(copy, temporaryFiles))
        folders << copy;
    return folders;
}

void ASDocument::prepareWindowForPackageWrite()
{
    // The zoom to 6.0, the frozen inspector and the origin-based layout of the canvases come with the
    // main window's page views.
    if (ASWindowHost *window = windowController()) {
        window->repositionGraphicsIfNeccessary();
        m_graphicsAreRepositioned = true;
    }
}

void ASDocument::restoreWindowAfterPackageWrite()
{
    if (ASWindowHost *window = windowController()) {
        window->repositionGraphicsIfNeccessary();
        m_graphicsAreRepositioned = false;
    }
}

void ASDocument::moveBackgroundImageIntoDocumentPackage(ASPackageWriter &writer)
{
    const QStringList sources = packageSourceFolders();
    const QString path = m_backgroundImagePath;
    const QString name = lastPathComponent(path);
    for (const QString &folder : sources) {
        const QString stored = entryFile(folder, name);
        if (!stored.isEmpty()) {
            if (!writer.hasEntry(name))
                writer.copyFile(name, stored);
            return;
        }
    }
    const QString fresh = writer.uniqueTimeStampName(pathExtension(path), sources);
    if (fresh.isEmpty()) {
        writer.fail(QStringLiteral("No free name for the background image was found."));
        return;
    }
    const QString source = QDir::isAbsolutePath(path) ? QFileInfo(path).canonicalFilePath() : QString();
    if (!source.isEmpty() && isPlainFile(source) && QFileInfo(source).isReadable()) {
        if (!writer.copyFile(fresh, source))
            return;
    } else {
        qWarning("%s", qPrintable(kCouldNotCopyImage));
    }
    m_backgroundImagePath = fresh;
    m_packageRenameRollback.append([this, path] { m_backgroundImagePath = path; });
}

void ASDocument::loadBackgroundImageFromDocumentPackage(const QString &packagePath)
{
    if (m_backgroundImagePath.isEmpty())
        return;
    // Found by its name inside this package only; a missing file leaves the page without a picture
    // and keeps the name for a later save to look for.
    const QString file = entryFile(packagePath, m_backgroundImagePath);
    if (file.isEmpty())
        return;
    readBackgroundPicture(file, &m_backgroundImage, &m_backgroundPdfPicture);
    m_backgroundImagePath = file;
}

void ASDocument::applyBackgroundContents(const QVariantMap &contents)
{
    auto has = [&contents](const char *key) { return contents.contains(QLatin1String(key)); };
    auto text = [&contents](const char *key) { return contents.value(QLatin1String(key)).toString(); };
    auto data = [&contents](const char *key) { return contents.value(QLatin1String(key)).toByteArray(); };

    if (has("BackgroundImageScaling"))
        setBackgroundImageScaling(intValue(text("BackgroundImageScaling")));
    if (has("BackgroundImageTransparency"))
        setBackgroundImageTransparency(floatValue(text("BackgroundImageTransparency")));
    QString embedded;
    if (has("BackgroundImage"))
        embedded = extractEmbeddedBackgroundImageWithData(data("BackgroundImage"));
    if (!embedded.isEmpty()) {
        setBackgroundImagePath(embedded, true);
    } else if (has("BackgroundImageName")) {
        // Only the name counts: the file is looked for in the package once the contents are read. A
        // full path stored by an older page is cut to its name too, so the page opens with the file
        // of its own package rather than a fresh copy that the package does not hold.
        const QString name = storedNameComponent(text("BackgroundImageName"));
        if (!name.isNull())
            setBackgroundImagePath(name, false);
    }
    if (has("BackgroundColor")) {
        const QColor color = Archiver::unarchiveColor(data("BackgroundColor"));
        if (color.isValid())
            setBackgroundColor(color);
    }
    if (has("DrawBackgroundColor"))
        setDrawBackgroundColor(flagValue(text("DrawBackgroundColor")));
    if (has("PrintBackgroundColor"))
        setPrintBackgroundColor(flagValue(text("PrintBackgroundColor")));
    if (has("HasBackgroundPlaceholder"))
        setHasBackgroundPlaceholder(flagValue(text("HasBackgroundPlaceholder")));
    if (has("BackgroundPlaceholderLabel"))
        setPlaceholderLabel(text("BackgroundPlaceholderLabel"));
    if (has("BackgroundPlaceholderLabelPosition"))
        setPlaceholderLabelPosition(intValue(text("BackgroundPlaceholderLabelPosition")));
    if (has("BackgroundPlaceholderLabelIsVertical"))
        setPlaceholderLabelIsVertical(flagValue(text("BackgroundPlaceholderLabelIsVertical")));
    // The placeholder colour and pattern are restored as they were saved, without their effects: the
    // background colour, its drawing flag, the scaling and the image they once set are stored under
    // their own keys (and may have been changed since). Running the effects again would replace the
    // page's background file with a fresh pattern copy, or remove it for pattern 0.
    if (has("BackgroundPlaceholderColor"))
        m_placeholderColor = Archiver::unarchiveColor(data("BackgroundPlaceholderColor"));
    if (has("BackgroundPlaceholderPatternIndex"))
        m_placeholderPatternIndex = intValue(text("BackgroundPlaceholderPatternIndex"));
    if (has("BackgroundPlaceholderLabelColor"))
        setPlaceholderLabelColor(Archiver::unarchiveColor(data("BackgroundPlaceholderLabelColor")));
}

QString ASDocument::extractEmbeddedBackgroundImageWithData(const QByteArray &data)
{
    // Older pages carried the background inside their contents. It goes to a file of its own in the
    // application's private temporary folder, and the next save stores it in the package.
    const QString &temporaryFiles = ASApplicationContext::current().ASTemporaryFilesPath;
    if (data.isEmpty() || temporaryFiles.isEmpty())
        return QString();
    const QString folder = QDir::cleanPath(temporaryFiles);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const double seconds = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 978307200.0 + attempt * 0.000001;
        const QString path = folder + QLatin1Char('/') + QString::asprintf("%f", seconds);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        if (file.write(data) != data.size() || !file.flush()) {
            file.close();
            QFile::remove(path);
            return QString();
        }
        file.close();
        updateChangeCount(ChangeDone);
        RunLoop::perform(this, [this] { saveDocument(nullptr); });
        return path;
    }
    return QString();
}

QByteArray ASDocument::archivedPrintInfo() const
{
    return m_printInfo.archived();
}

void ASDocument::ourSetPrintInfo(const QByteArray &archived)
{
    // A damaged record keeps what it cannot give.
    ourSetPrintInfo(PrintSettings::fromArchived(archived, m_printInfo));
}

void ASDocument::ourSetPrintInfo(const PrintSettings &settings)
{
    const bool asking = m_updateDocumentForPrintInfoChanges;
    m_updateDocumentForPrintInfoChanges = false;
    m_printInfo = settings;
    m_updateDocumentForPrintInfoChanges = asking;
}

QImage ASDocument::previewImageFromGraphics()
{
    // The preview is the page drawn by the renderer as its window shows it (background, placeholders,
    // the shown layers); a page with no window (one saved by an album operation before a window took
    // it) gets none, and the save goes on without.
    return windowController() ? renderedPageImage() : QImage();
}

QImage ASDocument::scaledThumbnail(const QImage &preview, const QSize &bound) const
{
    if (preview.isNull())
        return QImage();
    if (preview.width() <= bound.width() && preview.height() <= bound.height())
        return preview;
    return preview.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void ASDocument::loadNewThumbnailData(const QByteArray &jpeg)
{
    if (ASWindowHost *window = windowController())
        window->loadNewThumbnailData(jpeg, this);
}

QString ASDocument::selectedPageName() const
{
    // The page list names the selected page; without it the metadata carries no title.
    const ASWindowHost *window = windowController();
    return window ? window->selectedPageName() : QString();
}

QString ASDocument::textContentOfGraphic(const ASGraphic &graphic) const
{
    // Text boxes and shapes (which are text boxes too) hold their text in a storage of their own; the
    // boxes of a linked flow each hold their part of the shared text, which is then there once.
    const auto *box = dynamic_cast<const ASTextArea *>(&graphic);
    if (box && box->isLinked())
        return box->multitextShare().string();
    const TextStorage *text = box ? box->contents() : nullptr;
    return text ? text->string() : QString();
}
