/*
 * Holds an attachment as a file name plus either its bytes or a link to a file on disk, and shows
 * it in a page inside a scroll area under a bar of controls. A new file passes through
 * confirmReplace(), which may ask first, to importFromFile(), which stores it and announces the
 * change. Both ways of writing a copy take their bytes from contentBytes(), so they need not know
 * which form is held. There, null data means that nothing is embedded or could be read, while
 * empty data is valid content.
 */
#include "VLFileBrowserView.h"

#include "Alert.h"
#include "PathUtilities.h"
#include "SavePanel.h"
#include "UserDefaults.h"
#include "VLBrowserPageView.h"
#include "VLFileBrowserViewDelegate.h"
#include "VLStrings.h"
#include "VLTemporaryFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSaveFile>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using VLStrings::appKitText;
using VLStrings::filled;

const QString VLFileBrowserView::DontAskBeforeReplacingKey = QStringLiteral("DontAskBeforeReplacingNoteMedia");

VLFileBrowserView::VLFileBrowserView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_controlsView = new QWidget(this);
    m_controlsLayout = new QHBoxLayout(m_controlsView);
    m_controlsLayout->setContentsMargins(4, 2, 4, 2);
    m_actionPopup = new QToolButton(m_controlsView);
    m_actionPopup->setText(appKitText("Actions"));
    m_actionPopup->setPopupMode(QToolButton::InstantPopup);
    m_actionMenu = new QMenu(m_actionPopup);
    m_actionPopup->setMenu(m_actionMenu);
    m_saveCopyItem = m_actionMenu->addAction(appKitText("Save a Copy…"), this, [this] { saveCopyAs(); });
    // Items are checked each time the menu is about to open, so their state follows the current
    // content.
    connect(m_actionMenu, &QMenu::aboutToShow, this, &VLFileBrowserView::validateActionMenu);
    m_pathField = new QLineEdit(m_controlsView);
    m_pathField->setReadOnly(true);
    m_controlsLayout->addWidget(m_actionPopup);
    m_controlsLayout->addWidget(m_pathField, 1);
    layout->addWidget(m_controlsView);

    m_scrollView = new QScrollArea(this);
    // The page sets its own size, and the area scrolls when the page is larger than the viewport.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_scrollView, 1);
}

VLFileBrowserView::~VLFileBrowserView() = default;

void VLFileBrowserView::setPageView(VLBrowserPageView *page)
{
    m_pageView = page;
    // The scroll area takes ownership of the page and deletes the one it held before.
    m_scrollView->setWidget(page);
}

void VLFileBrowserView::setFilename(const QString &name)
{
    m_filename = name;
    updateURLField();
}

void VLFileBrowserView::setFilenameData(const QString &name, const QByteArray &data)
{
    // The name is in place before setFileData() runs, so code reached from there sees the new
    // name.
    m_filename = name;
    updateURLField();
    setFileData(data);
}

void VLFileBrowserView::setFileData(const QByteArray &data)
{
    m_data = data;
}

bool VLFileBrowserView::hasContent() const
{
    // Embedded bytes count when there is at least one; a link counts only while its file exists.
    if (!m_data.isEmpty())
        return true;
    return m_linked && !m_filename.isEmpty() && QFileInfo(m_filename).isFile();
}

bool VLFileBrowserView::isEditable() const
{
    return m_pageView && m_pageView->isEditable();
}

void VLFileBrowserView::setEditable(bool editable)
{
    if (m_pageView)
        m_pageView->setEditable(editable);
}

void VLFileBrowserView::fireFileChanged()
{
    // The delegate hears of the change before the listeners of the signal.
    if (m_delegate)
        m_delegate->fileBrowserFileChanged(this);
    emit fileChanged();
}

void VLFileBrowserView::updateURLField()
{
    m_pathField->setText(m_filename);
    m_pathField->setToolTip(m_filename);
}

namespace {

// A file's bytes, refused above the limit before anything is allocated.
bool readWholeFile(const QString &path, qint64 limit, QByteArray *out, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.size() > limit) {
        *error = QStringLiteral("The file is too large.");
        return false;
    }
    *out = file.readAll();
    return true;
}

}  // namespace

void VLFileBrowserView::importFromFile(const QString &path)
{
    // A link keeps the whole path and null data, so contentBytes() goes to the disk. Otherwise the
    // bytes are embedded and only the last component is kept: "/music/Song.mp3" is stored as
    // "Song.mp3".
    if (m_linked) {
        setFilenameData(path, QByteArray());
    } else {
        QByteArray data;
        QString error;
        if (!readWholeFile(path, MaxFileBytes, &data, &error)) {
            // Nothing has been changed at this point, so the old content stays and no change is
            // announced.
            showFailure(appKitText("The file could not be read."), error);
            return;
        }
        setFilenameData(lastPathComponent(path), data);
    }
    fireFileChanged();
}

// Imports at once when there is no name to replace or the user has turned the question off;
// otherwise the import waits for the answer to a sheet.
void VLFileBrowserView::confirmReplace(const QString &path)
{
    if (m_filename.isEmpty() || UserDefaults::standardUserDefaults().boolForKey(DontAskBeforeReplacingKey)) {
        importFromFile(path);
        return;
    }
    Alert alert;
    alert.messageText = filled(appKitText("Replace %@ with %@?"), {lastPathComponent(m_filename), lastPathComponent(path)});
    const QString thing = noun();
    alert.informativeText = filled(appKitText("Replacing the %@ will permanently delete the current %@ in this note "
                                              "and put the new %@ in its place."),
                                   {thing, thing, thing});
    alert.buttons = {appKitText("Replace"), appKitText("Cancel")};
    alert.showsSuppressionButton = true;
    // The link flag the drop set is the one in force when the user answers.
    const bool linked = m_linked;
    // The answer may come after the view is gone, so the callback holds a guarded pointer instead
    // of this.
    QPointer<VLFileBrowserView> self(this);
    alert.beginSheet(window(), [self, path, linked](Alert::Answer answer) {
        if (!self || answer.button != Alert::FirstButton)
            return;
        // Reached only after Replace: ticking the box and then cancelling does not turn the
        // question off.
        if (answer.suppressed)
            UserDefaults::standardUserDefaults().setBool(true, DontAskBeforeReplacingKey);
        // Another drop may have changed the flag while the sheet was open.
        self->setLinked(linked);
        self->importFromFile(path);
    });
}

QByteArray VLFileBrowserView::contentBytes() const
{
    // Tests isNull(), not isEmpty(), so embedded data of zero length is returned as it is. A
    // linked file is read anew on each call, and a failed read gives null, which the callers test
    // for.
    if (!m_data.isNull())
        return m_data;
    if (!m_linked || m_filename.isEmpty())
        return {};
    QByteArray data;
    QString error;
    if (!readWholeFile(m_filename, MaxFileBytes, &data, &error))
        return {};
    return data;
}

// Writes a copy only where nothing exists yet; replaceWithCopy() is the variant that may
// overwrite.
bool VLFileBrowserView::saveCopyTo(const QString &path)
{
    const QFileInfo target(path);
    // exists() follows symbolic links and is false for a dangling one, so links are tested
    // separately.
    if (path.isEmpty() || target.exists() || target.isSymLink())
        return false;
    const QByteArray bytes = contentBytes();
    if (bytes.isNull())
        return false;
    QFile file(path);
    // NewOnly: created here or not at all, so a file that appeared meanwhile is left alone.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // Flushing brings out errors still held back by buffering, such as a full disk. The partial
    // file can be removed because this call created it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    return true;
}

bool VLFileBrowserView::replaceWithCopy(const QString &path)
{
    const QByteArray bytes = contentBytes();
    if (bytes.isNull())
        return false;
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure before
    // that leaves an existing file at the path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString VLFileBrowserView::temporaryFilename()
{
    return VLTemporaryFiles::createFile(m_filename, noun());
}

void VLFileBrowserView::saveCopyAs()
{
    auto panel = std::make_shared<SavePanel>();
    panel->nameFieldValue = m_filename.isEmpty() ? noun() : lastPathComponent(m_filename);
    const QString extension = pathExtension(m_filename);
    // Only time-based media tie the panel to the present extension; for others the user may type
    // any.
    if (m_timeBased && !extension.isEmpty())
        panel->allowedFileTypes = {extension};
    QPointer<VLFileBrowserView> self(this);
    // In the same-file test below, canonicalFilePath() is empty for a missing file, so two missing
    // files would compare equal; the exists() check rules that out.
    SavePanel::beginSheet(panel, window(), [self](SavePanel::Answer answer) {
        if (!self || !answer.ok)
            return;
        // Saving a linked file onto itself: it is already there.
        if (self->m_linked && QFileInfo(answer.fileName).canonicalFilePath() == QFileInfo(self->m_filename).canonicalFilePath()
            && QFileInfo(answer.fileName).exists())
            return;
        if (!self->replaceWithCopy(answer.fileName))
            self->showFailure(appKitText("The file could not be saved."), QString());
    });
}

bool VLFileBrowserView::validateMenuItem(QAction *item)
{
    // Saving needs content; any other item stays enabled.
    if (item == m_saveCopyItem)
        return hasContent();
    return true;
}

void VLFileBrowserView::validateActionMenu()
{
    for (QAction *item : m_actionMenu->actions()) {
        if (!item->isSeparator())
            item->setEnabled(validateMenuItem(item));
    }
}

void VLFileBrowserView::showFailure(const QString &message, const QString &reason)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = reason;
    alert.buttons = {appKitText("OK")};
    alert.beginSheet(window(), [](Alert::Answer) {});
}
