// The Get Info sheet and what applying it does: names, comments and author records of the selected page
// or album, and a new album size, which rewrites every page of the album off screen.
#include "ASGetInfoController.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASMainWindow.h"
#include "ASAlbumLibraryController.h"
#include "ASAlbumLibraryHost.h"
#include "ASSettings.h"
#include "ASTextEditorField.h"
#include "Alert.h"
#include "Archiver.h"
#include "IoError.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "OpenPanel.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PrintSettings.h"
#include "PropertyList.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kAlbumoraStrings = QStringLiteral("Albumora Strings");
const QString kDialogStrings = QStringLiteral("DialogStrings");
constexpr qint64 kMaxRecordBytes = qint64(32) << 20;
constexpr int kMaxPictureSide = 256;

QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), kDialogStrings);
}

struct AuthorRecord {
    bool exists = false;
    QString name;
    QString url;
    QImage picture;
};

AuthorRecord readAuthorRecord(const QString &folder)
{
    AuthorRecord record;
    const QString path = PagePackageFormat::entryFile(folder, PagePackageFormat::AuthorFile);
    if (path.isEmpty())
        return record;
    const QVariant value = Archiver::unarchive(PagePackageFormat::readBoundedFile(path, kMaxRecordBytes));
    if (value.typeId() != QMetaType::QVariantMap)
        return record;
    const QVariantMap map = value.toMap();
    record.exists = true;
    const QVariant name = map.value(QStringLiteral("AuthorName"));
    const QVariant url = map.value(QStringLiteral("AuthorURL"));
    const QVariant picture = map.value(QStringLiteral("AuthorPicture"));
    record.name = name.typeId() == QMetaType::QString ? name.toString() : QString();
    record.url = url.typeId() == QMetaType::QString ? url.toString() : QString();
    if (picture.typeId() == QMetaType::QByteArray)
        record.picture = QImage::fromData(picture.toByteArray());
    return record;
}

QByteArray tiffData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "TIFF"))
        return {};
    return data;
}

QPixmap shown(const QImage &image)
{
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

// ---- The sheet

ASGetInfoController::ASGetInfoController(ASAlbumLibraryController *owner, QWidget *window) : QObject(owner), m_owner(owner)
{
    getInfoPanel = new QDialog(window);
    getInfoPanel->setObjectName(QStringLiteral("getInfoPanel"));
    getInfoPanel->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(getInfoPanel);
    getInfoTabView = new QTabWidget(getInfoPanel);
    getInfoTabView->addTab(buildPageTab(), LocalizedString(QStringLiteral("Page"), kAlbumoraStrings));
    getInfoTabView->addTab(buildAlbumTab(), LocalizedString(QStringLiteral("Album"), kAlbumoraStrings));
    layout->addWidget(getInfoTabView);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(dialogString("Cancel"), getInfoPanel);
    auto *ok = new QPushButton(dialogString("OK"), getInfoPanel);
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_owner)
            m_owner->getInfoPanelAction(1);
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_owner)
            m_owner->getInfoPanelAction(2);
    });
}

ASGetInfoController::~ASGetInfoController()
{
    delete getInfoPanel;
}

QWidget *ASGetInfoController::buildPageTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    pageNameField = new QLineEdit(tab);
    pageCommentsTextView = new ASTextEditorField(tab);
    pageAuthorName = new QLineEdit(tab);
    pageAuthorURL = new QLineEdit(tab);
    pageAuthorPicture = new QLabel(tab);
    auto *choose = new QPushButton(LocalizedString(QStringLiteral("Choose Picture..."), kAlbumoraStrings), tab);
    connect(choose, &QPushButton::clicked, this, [this] { choosePicture(false); });
    form->addRow(LocalizedString(QStringLiteral("Name:"), kAlbumoraStrings), pageNameField);
    form->addRow(LocalizedString(QStringLiteral("Comments:"), kAlbumoraStrings), pageCommentsTextView);
    form->addRow(LocalizedString(QStringLiteral("Designer:"), kAlbumoraStrings), pageAuthorName);
    form->addRow(LocalizedString(QStringLiteral("Web Site:"), kAlbumoraStrings), pageAuthorURL);
    form->addRow(pageAuthorPicture, choose);
    return tab;
}

QWidget *ASGetInfoController::buildAlbumTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    albumNameField = new QLineEdit(tab);
    albumCommentsTextView = new ASTextEditorField(tab);
    albumAuthorName = new QLineEdit(tab);
    albumAuthorURL = new QLineEdit(tab);
    albumAuthorPicture = new QLabel(tab);
    auto *choose = new QPushButton(LocalizedString(QStringLiteral("Choose Picture..."), kAlbumoraStrings), tab);
    connect(choose, &QPushButton::clicked, this, [this] { choosePicture(true); });
    albumSizePopup = new QComboBox(tab);
    albumSizePopup->addItem(QStringLiteral("12\" x 12\""), int(Size12x12));
    albumSizePopup->addItem(QStringLiteral("Letter"), int(SizeLetter));
    albumSizePopup->addItem(QStringLiteral("A4"), int(SizeA4));
    albumSizePopup->addItem(LocalizedString(QStringLiteral("Custom"), kAlbumoraStrings), int(SizeCustom));
    connect(albumSizePopup, &QComboBox::activated, this, [this] { presetAlbumSizeAction(); });
    customAlbumSizeView = new QWidget(tab);
    auto *custom = new QHBoxLayout(customAlbumSizeView);
    custom->setContentsMargins(0, 0, 0, 0);
    customWidthField = new QLineEdit(customAlbumSizeView);
    customHeightField = new QLineEdit(customAlbumSizeView);
    customUnitsText = new QLabel(customAlbumSizeView);
    custom->addWidget(customWidthField);
    custom->addWidget(new QLabel(QStringLiteral("x"), customAlbumSizeView));
    custom->addWidget(customHeightField);
    custom->addWidget(customUnitsText);
    form->addRow(LocalizedString(QStringLiteral("Name:"), kAlbumoraStrings), albumNameField);
    form->addRow(LocalizedString(QStringLiteral("Comments:"), kAlbumoraStrings), albumCommentsTextView);
    form->addRow(LocalizedString(QStringLiteral("Designer:"), kAlbumoraStrings), albumAuthorName);
    form->addRow(LocalizedString(QStringLiteral("Web Site:"), kAlbumoraStrings), albumAuthorURL);
    form->addRow(albumAuthorPicture, choose);
    form->addRow(LocalizedString(QStringLiteral("Page Size:"), kAlbumoraStrings), albumSizePopup);
    form->addRow(QString(), customAlbumSizeView);
    return tab;
}

void ASGetInfoController::choosePicture(bool album)
{
    OpenPanel panel;
    panel.allowsMultipleSelection = false;
    panel.nameFilters = {QStringLiteral("Images (*.png *.jpg *.jpeg *.tif *.tiff *.bmp *.gif)")};
    QPointer<ASGetInfoController> self(this);
    panel.beginSheet(getInfoPanel, [self, album](int returnCode, const QStringList &paths) {
        if (!self || returnCode != OpenPanel::OK || paths.isEmpty())
            return;
        const QImage picture(paths.first());
        if (picture.isNull())
            return;
        if (album)
            self->setAlbumAuthorPicture(picture);
        else
            self->setPageAuthorPicture(picture);
    });
}

void ASGetInfoController::showAlbumPicture(const QImage &picture)
{
    m_albumPicture = picture;
    albumAuthorPicture->setPixmap(shown(picture));
}

void ASGetInfoController::showPagePicture(const QImage &picture)
{
    m_pagePicture = picture;
    pageAuthorPicture->setPixmap(shown(picture));
}

void ASGetInfoController::setAlbumAuthorPicture(const QImage &picture)
{
    showAlbumPicture(picture);
    albumAuthorPictureIsDirty = true;
}

void ASGetInfoController::setPageAuthorPicture(const QImage &picture)
{
    showPagePicture(picture);
    pageAuthorPictureIsDirty = true;
}

// ---- Sizes and units

double ASGetInfoController::unitsFactor(int type)
{
    return type == 0 ? 72.0 : type == 1 ? 28.3464567 : 1.0;
}

QString ASGetInfoController::unitsLabel(int type)
{
    return type == 0 ? QStringLiteral("in") : type == 1 ? QStringLiteral("cm") : QStringLiteral("pt");
}

QSizeF ASGetInfoController::presetSize(int tag)
{
    switch (tag) {
    case Size12x12: return {864, 864};
    case SizeLetter: return {612, 792};
    case SizeA4: return {595, 842};
    default: return {};
    }
}

QSizeF ASGetInfoController::presetFieldSize(int tag)
{
    switch (tag) {
    case Size12x12: return {864, 864};
    case SizeLetter: return {612, 792};
    case SizeA4: return {595.2755907, 841.88976399};
    default: return {0, 0};
    }
}

int ASGetInfoController::tagForSize(const QSizeF &size)
{
    for (int tag : {int(Size12x12), int(SizeLetter), int(SizeA4)})
        if (size == presetSize(tag))
            return tag;
    return SizeCustom;
}

int ASGetInfoController::sizeTag() const
{
    return albumSizePopup->currentData().toInt();
}

void ASGetInfoController::selectSizeTag(int tag)
{
    albumSizePopup->setCurrentIndex(std::max(0, albumSizePopup->findData(tag)));
}

void ASGetInfoController::presetAlbumSizeAction()
{
    const int tag = sizeTag();
    customAlbumSizeView->setVisible(tag == SizeCustom);
    if (tag == SizeCustom)
        return;
    const QSizeF size = presetFieldSize(tag);
    const double factor = unitsFactor(unitsType);
    customWidthField->setText(QString::asprintf("%f", size.width() / factor));
    customHeightField->setText(QString::asprintf("%f", size.height() / factor));
}

QSizeF ASGetInfoController::appliedAlbumSize() const
{
    const int tag = sizeTag();
    if (tag >= Size12x12 && tag <= SizeA4)
        return presetSize(tag);
    // Typed in the user's units, read at single precision as the fields hold them.
    const double factor = unitsFactor(unitsType);
    const float width = customWidthField->text().trimmed().toFloat();
    const float height = customHeightField->text().trimmed().toFloat();
    return QSizeF(std::trunc(double(width) * factor), std::trunc(double(height) * factor));
}

// ---- The window controller's side

void ASAlbumLibraryController::getInfoAction(QObject *)
{
    const int album = selectedAlbumRow();
    const int page = selectedPageIndex();
    const QString albumPath = albumPathAtIndex(album);
    if (albumPath.isEmpty())
        return;
    // An album without pages still has its own tab; the page tab needs a page.
    const QString pagePath = page >= 0 && page < m_pagePathsArray.size() ? m_pagePathsArray.at(page) : QString();
    const bool hasPage = !pagePath.isEmpty() && lastPathComponent(pagePath) != QLatin1String("in")
                         && lastPathComponent(pagePath) != QLatin1String("dum");
    deselectAll();
    if (!m_getInfo)
        m_getInfo = std::make_unique<ASGetInfoController>(this, window());
    ASGetInfoController &info = *m_getInfo;
    info.unitsType = int(ASSettings::UnitsType.value());

    info.albumNameField->setText(m_albumNamesArray.value(album));
    info.pageNameField->setText(hasPage ? m_pageNamesArray.value(page) : QString());
    const int tag = ASGetInfoController::tagForSize(m_albumPageSize);
    info.selectSizeTag(tag);
    info.customAlbumSizeView->setVisible(tag == ASGetInfoController::SizeCustom);
    const double factor = ASGetInfoController::unitsFactor(info.unitsType);
    info.customWidthField->setText(QString::asprintf("%f", m_albumPageSize.width() / factor));
    info.customHeightField->setText(QString::asprintf("%f", m_albumPageSize.height() / factor));
    info.customUnitsText->setText(ASGetInfoController::unitsLabel(info.unitsType));

    const QString commentsPath = PagePackageFormat::entryFile(albumPath, PagePackageFormat::CommentsFile);
    const QByteArray comments = commentsPath.isEmpty() ? QByteArray() : PagePackageFormat::readBoundedFile(commentsPath, kMaxRecordBytes);
    info.albumCommentsTextView->setPlainText(QString::fromUtf8(comments));
    info.pageCommentsTextView->setPlainText(document() ? document()->pageCommentsStr() : QString());

    const QImage defaultPicture = NamedImage::image(QStringLiteral("AuthorPicture"));
    const AuthorRecord albumAuthor = readAuthorRecord(albumPath);
    info.albumAuthorName->setText(albumAuthor.name);
    info.albumAuthorURL->setText(albumAuthor.url);
    info.showAlbumPicture(albumAuthor.picture.isNull() ? defaultPicture : albumAuthor.picture);
    const AuthorRecord pageAuthor = hasPage ? readAuthorRecord(pagePath) : AuthorRecord();
    info.pageAuthorName->setText(pageAuthor.name);
    info.pageAuthorURL->setText(pageAuthor.url);
    info.showPagePicture(pageAuthor.exists ? pageAuthor.picture : defaultPicture);

    info.origAlbumAuthorName = albumAuthor.name;
    info.origAlbumAuthorURL = albumAuthor.url;
    info.origPageAuthorName = pageAuthor.name;
    info.origPageAuthorURL = pageAuthor.url;
    info.albumAuthorPictureIsDirty = false;
    info.pageAuthorPictureIsDirty = false;

    info.getInfoTabView->setTabEnabled(ASGetInfoController::PageTab, hasPage);
    const int table = firstResponderTable();
    if (!hasPage)
        info.getInfoTabView->setCurrentIndex(ASGetInfoController::AlbumTab);
    else if (table == PageGrid)
        info.getInfoTabView->setCurrentIndex(ASGetInfoController::PageTab);
    else if (table == AlbumTable)
        info.getInfoTabView->setCurrentIndex(ASGetInfoController::AlbumTab);
    if (info.getInfoTabView->currentIndex() == ASGetInfoController::AlbumTab)
        info.albumNameField->setFocus();
    else
        info.pageNameField->setFocus();
    info.getInfoPanel->open();
}

void ASAlbumLibraryController::getInfoPanelAction(int tag)
{
    if (!m_getInfo)
        return;
    ASGetInfoController &info = *m_getInfo;
    if (tag != 2) {
        info.getInfoPanel->hide();
        info.origAlbumAuthorName.clear();
        info.origAlbumAuthorURL.clear();
        info.origPageAuthorName.clear();
        info.origPageAuthorURL.clear();
        return;
    }
    const int album = selectedAlbumRow();
    const int page = selectedPageIndex();
    const QString albumPath = albumPathAtIndex(album);

    if (!albumPath.isEmpty()) {
        QSaveFile comments(stringByAppendingPathComponent(albumPath, PagePackageFormat::CommentsFile));
        if (comments.open(QIODevice::WriteOnly)) {
            comments.write(info.albumCommentsTextView->toPlainText().toUtf8());
            comments.commit();
        }
    }
    const QString pageComments = info.pageCommentsTextView->toPlainText();
    if (document() && pageComments != document()->pageCommentsStr()) {
        document()->setPageCommentsStr(pageComments);
        document()->updateChangeCount(Document::ChangeDone);
    }

    const bool albumTab = info.getInfoTabView->currentIndex() == ASGetInfoController::AlbumTab;
    QString name = albumTab ? info.albumNameField->text() : info.pageNameField->text();
    const QString authorName = albumTab ? info.albumAuthorName->text() : info.pageAuthorName->text();
    const QString authorURL = albumTab ? info.albumAuthorURL->text() : info.pageAuthorURL->text();
    QImage picture = albumTab ? info.albumAuthorPictureImage() : info.pageAuthorPictureImage();
    if (!picture.isNull() && (picture.width() > kMaxPictureSide || picture.height() > kMaxPictureSide))
        picture = picture.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(authorName, QStringLiteral("Author Name"));
    defaults.setString(authorURL, QStringLiteral("Author URL"));
    defaults.setObject(tiffData(picture.isNull() ? NamedImage::image(QStringLiteral("AuthorPicture")) : picture),
                       QStringLiteral("Author Picture Data"));
    const QSizeF newSize = albumTab ? info.appliedAlbumSize() : QSizeF();
    if (name.isEmpty())
        name = LocalizedString(albumTab ? QStringLiteral("New Album") : QStringLiteral("New Page"), kAlbumoraStrings);
    const bool pictureChanged = albumTab ? info.albumAuthorPictureIsDirty : info.pageAuthorPictureIsDirty;
    const bool authorChanged = pictureChanged || authorName != (albumTab ? info.origAlbumAuthorName : info.origPageAuthorName)
                               || authorURL != (albumTab ? info.origAlbumAuthorURL : info.origPageAuthorURL);
    info.getInfoPanel->hide();
    info.origAlbumAuthorName.clear();
    info.origAlbumAuthorURL.clear();
    info.origPageAuthorName.clear();
    info.origPageAuthorURL.clear();

    if (!albumTab) {
        if (!info.getInfoTabView->isTabEnabled(ASGetInfoController::PageTab))
            return;
        if (page >= 0 && name != m_pageNamesArray.value(page))
            replacePageNameAtIndex(page, name);
        if (authorChanged && page >= 0 && page < m_pagePathsArray.size())
            saveAuthorFileWithName(authorName, authorURL, picture, m_pagePathsArray.at(page));
        return;
    }
    if (name != m_albumNamesArray.value(album))
        replaceAlbumNameAtIndex(album, name);
    if (newSize.isValid() && newSize != m_albumPageSize && newSize.width() >= 1 && newSize.height() >= 1) {
        Alert alert;
        alert.messageText = dialogString("Are you sure you want to change the album size?");
        alert.informativeText = dialogString("Every page in the selected album will be changed to the new size.");
        if (m_pagePathsArray.size() > 2)
            alert.informativeText += dialogString(" Large albums may take a long time to process.");
        alert.buttons = {dialogString("Change Size"), dialogString("Cancel")};
        QPointer<ASAlbumLibraryController> self(this);
        alert.beginSheet(window(), [self, newSize](Alert::Answer answer) {
            if (self && answer.button == Alert::FirstButton)
                self->changeAlbumSizeToSize(newSize, false, 0);
        });
    }
    if (authorChanged) {
        const QString folder = albumPathAtIndex(selectedAlbumRow());
        if (!folder.isEmpty())
            saveAuthorFileWithName(authorName, authorURL, picture, folder);
        for (const QString &entry : std::as_const(m_pagePathsArray)) {
            const QString last = lastPathComponent(entry);
            if (last != QLatin1String("in") && last != QLatin1String("dum"))
                saveAuthorFileWithName(authorName, authorURL, picture, entry);
        }
    }
}

const QString ASAlbumLibraryController::AlbumSizeChangeFile = QStringLiteral(".Album Size Change");

void ASAlbumLibraryController::changeAlbumSizeToSize(const QSizeF &size, bool updatePageOrientation, int newPageOrientation)
{
    saveCurrentPage();
    // The open page is let go first: it holds the old size, and a later save of it would undo the change.
    if (QPointer<ASDocument> open = document()) {
        m_host.setDocument(nullptr);
        open->deleteTemporaryFile();
        open->close();
        open->deleteLater();
    }
    const QString albumPath = albumPathAtIndex(m_loadedAlbumIndex);
    // The change is noted in the album folder before the first page is touched and cleared once the
    // album's dictionary has the new size: a change cut short (the program killed) is finished when
    // the album loads next, so the album never keeps pages of two sizes.
    const QVariantMap journal{{QStringLiteral("PageWidth"), size.width()},
                              {QStringLiteral("PageHeight"), size.height()},
                              {QStringLiteral("UpdatePageOrientation"), updatePageOrientation},
                              {QStringLiteral("PageOrientation"), qint64(newPageOrientation)}};
    const QString journalPath = stringByAppendingPathComponent(albumPath, AlbumSizeChangeFile);
    QString error;
    if (albumPath.isEmpty() || !PropertyList::writeXmlFile(journalPath, journal, &error)) {
        noteLibraryProblem(QStringLiteral("the size change of %1 could not be noted: %2").arg(albumPath, error));
        tellUser(dialogString("The album size could not be changed."), error);
        selectAlbumAtIndex(selectedAlbumRow());
        return;
    }
    resizeAlbumPages(m_pagePathsArray, size, updatePageOrientation, newPageOrientation, false);
    m_albumPageSize = size;
    stepForTesting(QStringLiteral("album dictionary"));
    if (saveAlbumXMLFile())
        QFile::remove(journalPath);
    loadPageThumbnails();
    selectAlbumAtIndex(selectedAlbumRow());
}

void ASAlbumLibraryController::resizeAlbumPages(const QStringList &entries, const QSizeF &size, bool updatePageOrientation,
                                                int newPageOrientation, bool skipPagesOfThatSize)
{
    std::unique_ptr<Progress> progress;
    if (entries.size() >= 3) {
        progress = startProgress(QStringLiteral(" "), double(entries.size()));
        progress->setMessage(dialogString("Updating pages..."));
    }
    ASApplicationContext &context = ASApplicationContext::current();
    const bool allowPreview = context.ASAllowPagePreviewWhileLoading;
    context.ASAllowPagePreviewWhileLoading = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (progress)
            progress->setValue(double(i + 1));
        const QString path = entries.at(i);
        const QString last = lastPathComponent(path);
        if (last == QLatin1String("in") || last == QLatin1String("dum"))
            continue;
        if (skipPagesOfThatSize) {
            const std::optional<QVariantMap> stored = dimensionInfoForFileAtPath(path);
            if (stored) {
                const bool spread = PagePackageFormat::storedFlag(stored->value(QStringLiteral("isPageSpread")));
                const double width = PagePackageFormat::storedPageSide(stored->value(QStringLiteral("pageWidth")));
                const double height = PagePackageFormat::storedPageSide(stored->value(QStringLiteral("pageHeight")));
                if (float(width) == float(spread ? 2.0 * size.width() : size.width()) && float(height) == float(size.height()))
                    continue;
            }
        }
        stepForTesting(QStringLiteral("resize ") + last);
        ASDocument page;
        const bool wasLoading = m_host.isLoadingPage();
        m_host.setLoadingPage(true);
        const bool opened = page.initWithContentsOfFile(path, QStringLiteral("Albumora Format"));
        m_host.setLoadingPage(wasLoading);
        // A page that was not really read must not be saved over the one on disk.
        if (!opened || !page.openedExistingFile())
            continue;
        QVariantMap dimensions = page.dimensionInfo();
        const bool spread = PagePackageFormat::storedFlag(dimensions.value(QStringLiteral("isPageSpread")));
        const double width = spread ? 2.0 * size.width() : size.width();
        dimensions.insert(QStringLiteral("pageWidth"), width);
        dimensions.insert(QStringLiteral("pageHeight"), size.height());
        dimensions.insert(QStringLiteral("labelWidth"), width);
        dimensions.insert(QStringLiteral("labelHeight"), size.height());
        page.setDimensionInfo(dimensions);
        PrintSettings print = page.printInfo();
        print.paperSize = updatePageOrientation && newPageOrientation == PrintSettings::Landscape
                              ? QSizeF(size.height(), size.width())
                              : size;
        if (updatePageOrientation)
            print.orientation = newPageOrientation;
        page.ourSetPrintInfo(print);
        // The previews of the save are drawn through this controller, of this page; afterwards the page
        // is detached again, so no page that is gone stays attached here.
        m_host.saveOffscreenPage(page);
    }
    context.ASAllowPagePreviewWhileLoading = allowPreview;
    if (progress)
        progress->end();
}

void ASAlbumLibraryController::finishInterruptedSizeChange(const QString &albumPath)
{
    const QString journalPath = stringByAppendingPathComponent(albumPath, AlbumSizeChangeFile);
    if (!QFileInfo(journalPath).isFile())
        return;
    IoError problem;
    const std::optional<QVariantMap> journal = PagePackageFormat::readDictionaryFile(journalPath, MaxLibraryFileBytes, &problem);
    const double width = journal ? PagePackageFormat::storedPageSide(journal->value(QStringLiteral("PageWidth"))) : 0.0;
    const double height = journal ? PagePackageFormat::storedPageSide(journal->value(QStringLiteral("PageHeight"))) : 0.0;
    if (!(width > 0.0 && height > 0.0)) {
        noteLibraryProblem(QStringLiteral("the unfinished size change of %1 cannot be read; it is dropped").arg(albumPath));
        QFile::remove(journalPath);
        return;
    }
    const QSizeF size(width, height);
    const bool updateOrientation = PagePackageFormat::storedFlag(journal->value(QStringLiteral("UpdatePageOrientation")));
    const int orientation = int(journal->value(QStringLiteral("PageOrientation")).toLongLong());
    // Every page of the folder, each first repaired if its own save was cut short; pages that already
    // have the new size are left as they are.
    QStringList pages;
    for (const QFileInfo &info :
         QDir(albumPath).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (pathExtension(info.fileName()) != PagePackageFormat::PageExtension)
            continue;
        ASDocument::recoverInterruptedSave(info.filePath());
        pages.append(info.filePath());
    }
    resizeAlbumPages(pages, size, updateOrientation, orientation, true);
    const QString dictPath = stringByAppendingPathComponent(albumPath, albumDictNameForAlbumAtPath(albumPath));
    std::optional<QVariantMap> dict = PagePackageFormat::readDictionaryFile(dictPath, MaxLibraryFileBytes);
    bool written = !dict;  // without a dictionary the album is rebuilt from its pages, which now agree
    if (dict) {
        dict->insert(QStringLiteral("PageWidth"), width);
        dict->insert(QStringLiteral("PageHeight"), height);
        written = ASAlbumLibraryController::writeLibraryFile(dictPath, *dict);
    }
    if (written)
        QFile::remove(journalPath);
    noteLibraryProblem(QStringLiteral("an unfinished size change of %1 was finished").arg(albumPath));
}
