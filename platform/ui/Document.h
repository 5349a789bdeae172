#pragma once
// The document base: change count, undo manager, file name and type, the list of window controllers
// and the save / save-to / revert machinery. Subclasses supply the file format through readFromFile
// and writeToFile and refine change tracking by overriding updateChangeCount.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class Notification;
class UndoManager;

class Document : public QObject
{
    Q_OBJECT
public:
    // Kinds of change, numbered as callers of updateChangeCount pass them.
    enum ChangeKind {
        ChangeDone = 0,
        ChangeUndone = 1,
        ChangeCleared = 2,
        ChangeReadOtherContents = 3,
        ChangeAutosaved = 4,
        ChangeRedone = 5,
    };

    // Chooses where a Save As or a first save goes; answers an empty path when the user cancels.
    // Installed by the shell (a save panel) or by tests; with none installed, saving an untitled
    // document is cancelled rather than guessed.
    using SavePathPresenter = std::function<QString(Document *document)>;
    static void setSavePathPresenter(SavePathPresenter presenter);

    // The file-system steps writeSafelyToFile takes once the new copy is written beside the old one.
    enum class SwapStep {
        MoveOldAside,      // the previous copy, from its path to a sibling
        MoveNewIntoPlace,  // the new copy, from its sibling to the path
        PutOldBack,        // the previous copy, back to its path when the new one could not go there
        RemoveOld,         // the previous copy, once the new one is in place
        RemoveNew,         // the new copy, when it was not written whole or could not be put in place
    };
    // Asked before every such step; answering false makes the step fail, with nothing on the disk
    // touched, as a refused rename or removal would. For tests that interrupt a save at each step.
    using SwapFaultInjector = std::function<bool(SwapStep step)>;
    static void setSwapFaultInjectorForTesting(SwapFaultInjector injector);

    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    // Reads the file into a fresh document. Answers false, with *error set, when it cannot be read.
    virtual bool initWithContentsOfFile(const QString &path, const QString &typeName, QString *error = nullptr);

    UndoManager *undoManager() const;
    bool hasUndoManager() const { return m_undoManager != nullptr; }

    // Change count: done and redone count up, undone counts down, cleared starts again from zero.
    virtual void updateChangeCount(int kind);
    int changeCount() const { return m_changeCount; }
    virtual bool isDocumentEdited() const;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &typeName) { m_fileType = typeName; }
    // The name to show in a title bar: the file's base name, or "Untitled".
    QString displayName() const;

    // Window controllers that show this document. Not owned: whoever made them keeps them; one that is
    // destroyed drops out of the list by itself.
    QList<QObject *> windowControllers() const;
    void addWindowController(QObject *controller);
    void removeWindowController(QObject *controller);
    virtual void makeWindowControllers() {}

    // File format hooks. Both answer false with *error set on failure.
    virtual bool readFromFile(const QString &path, const QString &typeName, QString *error);
    virtual bool writeToFile(const QString &path, const QString &typeName, QString *error);

    // Save: writes to the document's own file (asking for one when untitled) and clears the change
    // count. Save As asks for a new file, writes there and adopts it. Save To writes a copy and leaves
    // the document's file and change count alone.
    virtual void saveDocument(QObject *sender);
    virtual void saveDocumentAs(QObject *sender);
    virtual bool saveToFile(const QString &path, const QString &typeName, QString *error);
    virtual bool writeSafelyToFile(const QString &path, const QString &typeName, QString *error);
    // Reverts to the file on disk; the in-memory state is untouched when the file cannot be read.
    virtual bool revertToContentsOfFile(const QString &path, const QString &typeName, QString *error);
    virtual void revertDocumentToSaved(QObject *sender);
    QString lastError() const { return m_lastError; }

    // Menu items the base knows: Save, Save As, Revert, Undo, Redo.
    struct MenuItem {
        QString action;  // e.g. "saveDocument:"
        int tag = 0;
    };
    virtual bool validateMenuItem(const MenuItem &item) const;

    virtual void close();
    bool isClosed() const { return m_closed; }

signals:
    void documentEditedChanged(bool edited);
    void closed();

protected:
    // A subclass that wants to count no changes while it builds itself (reading a file) turns this off.
    void setObservesUndoManager(bool on);

private:
    std::unique_ptr<UndoManager> m_undoManager;
    QList<QPointer<QObject>> m_windowControllers;
    QString m_fileName;
    QString m_fileType;
    QString m_lastError;
    int m_changeCount = 0;
    bool m_closed = false;
    bool m_lastEdited = false;
    bool m_observesUndoManager = true;
    // A previous copy a failed save could not put back, and the path it belongs at. It is the only
    // copy of the file there is, and a subclass takes stored parts of it over into the next copy it
    // writes, so every save first tries to put it back.
    QString m_strandedCopy;
    QString m_strandedCopyPath;
    bool saveWithPresenter(bool alwaysAsk);
    bool putBackStrandedCopy(QString *error);
    void undoManagerNotified(const Notification &note);
    void reportEditedChange();
};
