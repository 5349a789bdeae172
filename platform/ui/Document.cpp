/*
 * Ties a document's edited state to its undo manager and saves by swapping a finished new copy
 * into place. Undo notifications become change kinds, updateChangeCount turns these into a signed
 * count, and a signal goes out when the edited state flips. Saving under the document's own name
 * and saving a separate copy both go through writeSafelyToFile, which has the subclass write to a
 * temporary sibling and then renames. The path presenter and the fault injector are shared by
 * every document in the process.
 */
#include "Document.h"

#include "NotificationCenter.h"
#include "UndoManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {
Document::SavePathPresenter &savePathPresenter()
{
    static Document::SavePathPresenter presenter;
    return presenter;
}

// A name beside target that nothing uses yet, for writing a new copy before the old one goes.
QString siblingPath(const QString &target, const QString &tag)
{
    // Draws random names until one is free. With tag "saving" and the number 42, "/a/b.page" gives
    // "/a/b.page.saving-0000002a". The sibling shares the target's directory, so the later swap is
    // a rename within it.
    for (;;) {
        const QString candidate = target + QStringLiteral(".%1-%2").arg(tag).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

bool removePath(const QString &path)
{
    // A document may be a directory, which goes with its contents. A link to a directory is
    // removed as a link, so what it points at stays.
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return QFile::remove(path);
}

bool pathExists(const QString &path)
{
    // exists() follows links and answers false for a dangling one, yet such a link still occupies
    // the name, hence the second test.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

Document::SwapFaultInjector &swapFaultInjector()
{
    static Document::SwapFaultInjector injector;
    return injector;
}

bool stepAllowed(Document::SwapStep step)
{
    // With no injector installed, every step is allowed.
    const Document::SwapFaultInjector &injector = swapFaultInjector();
    return !injector || injector(step);
}

bool renameStep(Document::SwapStep step, const QString &from, const QString &to)
{
    return stepAllowed(step) && QFile::rename(from, to);
}

bool removeStep(Document::SwapStep step, const QString &path)
{
    return stepAllowed(step) && removePath(path);
}
} // namespace

void Document::setSavePathPresenter(SavePathPresenter presenter)
{
    savePathPresenter() = std::move(presenter);
}

void Document::setSwapFaultInjectorForTesting(SwapFaultInjector injector)
{
    swapFaultInjector() = std::move(injector);
}

Document::Document(QObject *parent)
    : QObject(parent), m_undoManager(std::make_unique<UndoManager>())
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    const QStringList names{UndoManager::DidUndoChangeNotification, UndoManager::DidRedoChangeNotification,
                            UndoManager::DidCloseUndoGroupNotification};
    // The callbacks capture this, so the destructor has to unregister them.
    for (const QString &name : names)
        center.addObserver(this, name, m_undoManager.get(),
                           [this](const Notification &note) { undoManagerNotified(note); });
}

Document::~Document()
{
    // Runs before the members are destroyed, so the observers go while m_undoManager still exists.
    NotificationCenter::defaultCenter().removeObserver(this);
}

bool Document::initWithContentsOfFile(const QString &path, const QString &typeName, QString *error)
{
    // The message is collected locally so that m_lastError gets it even when the caller passes no
    // error pointer. Name and type are adopted only after a successful read.
    QString message;
    if (!readFromFile(path, typeName, &message)) {
        m_lastError = message;
        if (error)
            *error = message;
        return false;
    }
    m_fileName = path;
    m_fileType = typeName;
    return true;
}

UndoManager *Document::undoManager() const
{
    return m_undoManager.get();
}

void Document::setObservesUndoManager(bool on)
{
    m_observesUndoManager = on;
}

void Document::undoManagerNotified(const Notification &note)
{
    if (!m_observesUndoManager)
        return;
    const QString &name = note.name();
    if (name == UndoManager::DidUndoChangeNotification) {
        updateChangeCount(ChangeUndone);
    } else if (name == UndoManager::DidRedoChangeNotification) {
        updateChangeCount(ChangeRedone);
    } else if (name == UndoManager::DidCloseUndoGroupNotification) {
        // Only a finished top-level step that recorded something is a change; groups nested in it, and
        // the ones that undo and redo build for their inverses, are not.
        const QVariantMap &info = note.userInfo();
        if (info.value(UndoManager::GroupIsTopLevelKey).toBool() && info.value(UndoManager::GroupHasActionsKey).toBool()
            && !m_undoManager->isUndoing() && !m_undoManager->isRedoing())
            updateChangeCount(ChangeDone);
    }
}

// The count is signed: one change after a save makes it 1 and undoing that change makes it 0,
// while undoing a change made before the save makes it -1, which also counts as edited; redoing
// that one brings it back to 0.
void Document::updateChangeCount(int kind)
{
    switch (kind) {
    case ChangeDone:
    case ChangeRedone:
        ++m_changeCount;
        break;
    case ChangeUndone:
        --m_changeCount;
        break;
    case ChangeCleared:
        m_changeCount = 0;
        break;
    // Other kinds leave the count alone but still reach the report below, which asks the virtual
    // isDocumentEdited and so picks up an edited state that a subclass defines differently.
    default:
        break;
    }
    reportEditedChange();
}

bool Document::isDocumentEdited() const
{
    return m_changeCount != 0;
}

void Document::reportEditedChange()
{
    const bool edited = isDocumentEdited();
    if (edited != m_lastEdited) {
        // Stored before the signal, so a slot that changes the count again is compared with the
        // current state. Counts going 0, 1, 2 emit once, with true.
        m_lastEdited = edited;
        emit documentEditedChanged(edited);
    }
}

QString Document::displayName() const
{
    if (m_fileName.isEmpty())
        return QStringLiteral("Untitled");
    // Strips only the last suffix: "Report.v2.page" shows as "Report.v2".
    return QFileInfo(m_fileName).completeBaseName();
}

QList<QObject *> Document::windowControllers() const
{
    QList<QObject *> list;
    // A destroyed controller leaves a null entry behind; it is skipped here and dropped from the
    // list by the next removeWindowController.
    for (const QPointer<QObject> &controller : m_windowControllers)
        if (controller)
            list.append(controller.data());
    return list;
}

void Document::addWindowController(QObject *controller)
{
    if (!controller)
        return;
    for (const QPointer<QObject> &existing : m_windowControllers)
        if (existing == controller)
            return;
    m_windowControllers.append(controller);
}

void Document::removeWindowController(QObject *controller)
{
    m_windowControllers.removeIf([controller](const QPointer<QObject> &p) { return !p || p == controller; });
}

bool Document::readFromFile(const QString &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("This kind of document cannot be read.");
    return false;
}

bool Document::writeToFile(const QString &, const QString &, QString *error)
{
    if (error)
        *error = QStringLiteral("This kind of document cannot be written.");
    return false;
}

bool Document::putBackStrandedCopy(QString *error)
{
    if (m_strandedCopy.isEmpty())
        return true;
    // Gone (opening the page put it back) or no longer needed (something is at its path again):
    // nothing is left to do.
    if (!pathExists(m_strandedCopy) || pathExists(m_strandedCopyPath)) {
        m_strandedCopy.clear();
        m_strandedCopyPath.clear();
        return true;
    }
    // On failure both members keep their values, so the next save tries again and is refused until
    // the copy is back or no longer needed.
    if (!renameStep(SwapStep::PutOldBack, m_strandedCopy, m_strandedCopyPath)) {
        if (error)
            *error = QStringLiteral("The previous copy, at \"%1\", could not be put back in place.").arg(m_strandedCopy);
        return false;
    }
    m_strandedCopy.clear();
    m_strandedCopyPath.clear();
    return true;
}

// Over an existing file the order is: write the sibling, rename the old copy aside, rename the new
// one to the path, remove the old one. Up to the first rename the old file has not been touched;
// between the two renames nothing is at the path, which is why a failure there has its own way
// back.
bool Document::writeSafelyToFile(const QString &path, const QString &typeName, QString *error)
{
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    // Writing without it would cost what the new copy takes over from it, and leave a page at its
    // path that makes the copy beside it look like debris.
    if (!putBackStrandedCopy(error))
        return false;

    // Write the new copy beside the old one and swap it in, so a failed write leaves the old file.
    const QString fresh = siblingPath(path, QStringLiteral("saving"));
    QString message;
    if (!writeToFile(fresh, typeName, &message)) {
        if (pathExists(fresh))
            removeStep(SwapStep::RemoveNew, fresh);
        return fail(message.isEmpty() ? QStringLiteral("The document could not be written.") : message);
    }
    // With nothing to replace, one rename finishes the save and there is no old copy to restore or
    // remove.
    if (!pathExists(path)) {
        if (!renameStep(SwapStep::MoveNewIntoPlace, fresh, path)) {
            removeStep(SwapStep::RemoveNew, fresh);
            return fail(QStringLiteral("The document could not be moved into place."));
        }
        return true;
    }
    const QString old = siblingPath(path, QStringLiteral("old"));
    // QFile::rename does not overwrite an existing target, so the path must be vacated before the
    // new copy can take it.
    if (!renameStep(SwapStep::MoveOldAside, path, old)) {
        removeStep(SwapStep::RemoveNew, fresh);
        return fail(QStringLiteral("The previous copy could not be moved aside."));
    }
    if (!renameStep(SwapStep::MoveNewIntoPlace, fresh, path)) {
        // The previous copy goes back before the new one goes: a removal cut short then leaves debris
        // beside a whole page, never a partial new copy as the only one there is.
        const bool putBack = renameStep(SwapStep::PutOldBack, old, path);
        removeStep(SwapStep::RemoveNew, fresh);
        if (!putBack) {
            // Remembered so that putBackStrandedCopy can restore it at the start of the next save.
            m_strandedCopy = old;
            m_strandedCopyPath = path;
            return fail(QStringLiteral("The document could not be moved into place, and the previous copy is at \"%1\".").arg(old));
        }
        return fail(QStringLiteral("The document could not be moved into place."));
    }
    // The new copy is in place and the save is done: an old copy that cannot be removed is only
    // debris beside it now, left for the repair of interrupted saves to clear.
    removeStep(SwapStep::RemoveOld, old);
    return true;
}

bool Document::saveToFile(const QString &path, const QString &typeName, QString *error)
{
    // An empty type name falls back to the document's own type.
    QString message;
    const bool ok = writeSafelyToFile(path, typeName.isEmpty() ? m_fileType : typeName, &message);
    if (!ok) {
        m_lastError = message;
        if (error)
            *error = message;
    }
    return ok;
}

// Answers true only after a completed write. A cancelled question or a failed write leaves the
// file name and the change count as they were, so a Save As that fails does not move the document
// to the new path.
bool Document::saveWithPresenter(bool alwaysAsk)
{
    QString path = m_fileName;
    if (alwaysAsk || path.isEmpty()) {
        const SavePathPresenter &presenter = savePathPresenter();
        // Without a presenter the path stays empty and takes the same way out as a cancel.
        path = presenter ? presenter(this) : QString();
        if (path.isEmpty())
            return false;  // cancelled
    }
    QString message;
    if (!writeSafelyToFile(path, m_fileType, &message)) {
        m_lastError = message;
        return false;
    }
    m_fileName = path;
    m_lastError.clear();
    updateChangeCount(ChangeCleared);
    return true;
}

void Document::saveDocument(QObject *)
{
    saveWithPresenter(false);
}

void Document::saveDocumentAs(QObject *)
{
    saveWithPresenter(true);
}

bool Document::revertToContentsOfFile(const QString &path, const QString &typeName, QString *error)
{
    QString message;
    if (!readFromFile(path, typeName, &message)) {
        m_lastError = message;
        if (error)
            *error = message;
        return false;
    }
    m_fileName = path;
    m_fileType = typeName;
    // The recorded actions belong to the contents that were just replaced, so they must not be
    // undone against the new ones. This and the clearing of the count come after the read has
    // succeeded; a failed read returns with the undo history and count kept.
    m_undoManager->removeAllActions();
    updateChangeCount(ChangeCleared);
    return true;
}

void Document::revertDocumentToSaved(QObject *)
{
    // An untitled document has no file to go back to. No error pointer is passed, so a failure is
    // found through lastError().
    if (!m_fileName.isEmpty())
        revertToContentsOfFile(m_fileName, m_fileType, nullptr);
}

bool Document::validateMenuItem(const MenuItem &item) const
{
    // Revert needs both a file and unsaved changes. Actions not named here are enabled.
    if (item.action == QLatin1String("revertDocumentToSaved:"))
        return !m_fileName.isEmpty() && isDocumentEdited();
    if (item.action == QLatin1String("undo:"))
        return m_undoManager->canUndo();
    if (item.action == QLatin1String("redo:"))
        return m_undoManager->canRedo();
    return true;
}

void Document::close()
{
    if (m_closed)
        return;
    // Set before the signal, so a slot that calls close() again returns at once and closed() is
    // not sent twice.
    m_closed = true;
    m_windowControllers.clear();
    emit closed();
}
