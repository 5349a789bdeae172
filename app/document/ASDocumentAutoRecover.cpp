// The auto-recover copy: while a page is open it is written, without previews, into the application's
// temporary-files folder at the "AutoRecover Save Interval", so an abnormal end loses at most one
// interval of work. The copy is written beside the previous one and swapped in like any save, and it
// counts as written only once that has succeeded.
#include "ASDocument.h"

#include "ASApplicationContext.h"
#include "ASSettings.h"
#include "PathUtilities.h"
#include "RunLoop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <limits>

namespace {
// The copy may only ever be written or removed inside the temporary-files folder.
bool isInsideTemporaryFiles(const QString &path)
{
    const QString &temporaryFiles = ASApplicationContext::current().ASTemporaryFilesPath;
    return !path.isEmpty() && !temporaryFiles.isEmpty() && isPathInside(path, temporaryFiles);
}

void removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}
} // namespace

void ASDocument::createTempFileTimer()
{
    killTempFileTimer();
    const qint64 minutes = ASSettings::AutoRecoverSaveInterval.value();
    if (minutes <= 0)
        return;
    const qint64 milliseconds = qMin<qint64>(minutes * 60 * 1000, std::numeric_limits<int>::max());
    m_saveTempFileTimer = new QTimer(this);
    m_saveTempFileTimer->setInterval(int(milliseconds));
    connect(m_saveTempFileTimer, &QTimer::timeout, this, &ASDocument::saveTemporaryFileIfDirty);
    m_saveTempFileTimer->start();
}

void ASDocument::killTempFileTimer()
{
    if (!m_saveTempFileTimer)
        return;
    m_saveTempFileTimer->stop();
    m_saveTempFileTimer->disconnect(this);
    // The tick may be what stops it; the timer goes once control is back in the event loop.
    m_saveTempFileTimer->deleteLater();
    m_saveTempFileTimer = nullptr;
}

bool ASDocument::writeTemporaryCopy()
{
    if (!isInsideTemporaryFiles(m_temporaryFilePath)) {
        qWarning("The auto-recover copy \"%s\" is not inside the temporary-files folder; it is not written.",
                 qPrintable(m_temporaryFilePath));
        return false;
    }
    const bool previews = m_createFilePreview;
    m_createFilePreview = false;
    QString error;
    const bool written = writeSafelyToFile(m_temporaryFilePath, documentTypeStringForExtension(pathExtension(m_temporaryFilePath)), &error);
    m_createFilePreview = previews;
    if (!written)
        qWarning("The auto-recover copy could not be written: %s", qPrintable(error));
    return written;
}

bool ASDocument::temporaryCopyIsOnDisk() const
{
    // A complete copy holds its contents file; the graphics look for their images in it, so it only
    // counts when it is really there.
    return isInsideTemporaryFiles(m_temporaryFilePath)
           && QFileInfo(QDir(m_temporaryFilePath).filePath(QStringLiteral("Contents.zemrad"))).isFile();
}

void ASDocument::saveTemporaryFileIfDirty()
{
    if (!m_temporaryFilePath.isEmpty() && isDocumentEdited() && m_temporaryFileIsDirty) {
        // A copy that could not be written is not taken as written: the next tick tries again.
        if (writeTemporaryCopy())
            m_temporaryFileIsDirty = false;
    }
    m_temporaryFileExists = temporaryCopyIsOnDisk();
}

void ASDocument::forceSaveTemporaryFile()
{
    if (!m_saveTempFileTimer)
        return;
    if (!m_temporaryFilePath.isEmpty() && writeTemporaryCopy())
        m_temporaryFileIsDirty = false;
    m_temporaryFileExists = temporaryCopyIsOnDisk();
}

void ASDocument::forceSaveTemporaryFileSoon()
{
    // Several new files in one pass give one copy; a closed document cancels its requests.
    if (m_forcedSaveQueued)
        return;
    m_forcedSaveQueued = true;
    RunLoop::perform(static_cast<QObject *>(this), [this] {
        // Deleting the copy in between (the page closes) calls the copy off.
        if (!m_forcedSaveQueued)
            return;
        m_forcedSaveQueued = false;
        forceSaveTemporaryFile();
    });
}

void ASDocument::deleteTemporaryFile()
{
    if (m_temporaryFilePath.isEmpty())
        return;
    if (!isInsideTemporaryFiles(m_temporaryFilePath)) {
        qWarning("The auto-recover copy \"%s\" is not inside the temporary-files folder; it is left alone.",
                 qPrintable(m_temporaryFilePath));
        return;
    }
    // Half-written copies beside it go first, so nothing is left to be taken for an interrupted save.
    for (const QString &sibling : interruptedSaveSiblings(m_temporaryFilePath))
        removeEntry(sibling);
    removeEntry(m_temporaryFilePath);
    m_temporaryFileExists = false;
    m_forcedSaveQueued = false;
}
