#pragma once
// The base of the attachment views: one file attached to a note, embedded (its bytes, under a display
// name) or linked (the path of a file on disk, which is then the name). Above the page it shows a
// bar of controls (controlsView): the action pop-up, whose menu the subclasses extend and which is
// validated each time it opens (validateMenuItem), and the path field that shows the name.
//
// Taking files in:
//   importFromFile(path): linked, the path alone; else the file's bytes (refused above MaxFileBytes)
//   under its last component as display name; then the host is told (fireFileChanged).
//   confirmReplace(path): a dropped file. With an attachment already there and
//   "DontAskBeforeReplacingNoteMedia" not set, a sheet asks first ("Replace", "Cancel" and a box to
//   stop asking, which is stored only when Replace is chosen); then importFromFile, honouring the
//   linked flag the page set just before.
// Giving copies out:
//   saveCopyTo(path): writes the attachment's bytes (or the linked file's) to a path where nothing
//   is yet, created exclusively: it never replaces, truncates or follows anything already there.
//   saveCopyAs(): the action: a save panel, then the copy written through a file beside the target
//   that replaces it only when complete. A failure is a sheet.
//   temporaryFilename(): a new file of the user's private temporary folder named after the
//   attachment, created exclusively (VLTemporaryFiles); writeToTemporaryFile() fills such a file.
//
// The subclasses (movie, audio and picture views) override setFileData() to load their medium after
// the base stored the data, and give noun() and allowedFileTypes(). Main thread only.
#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolButton;
class VLBrowserPageView;
class VLFileBrowserViewDelegate;

class VLFileBrowserView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 MaxFileBytes = qint64(1) << 31;
    static const QString DontAskBeforeReplacingKey;  // "DontAskBeforeReplacingNoteMedia"

    explicit VLFileBrowserView(QWidget *parent = nullptr);
    ~VLFileBrowserView() override;

    QString filename() const { return m_filename; }
    void setFilename(const QString &name);
    // Name and content together; the content is loaded (setFileData).
    void setFilenameData(const QString &name, const QByteArray &data);
    QByteArray fileData() const { return m_data; }
    virtual void setFileData(const QByteArray &data);
    bool isLinked() const { return m_linked; }
    void setLinked(bool linked) { m_linked = linked; }
    // Whether there is something to copy out: data, or a linked file that exists.
    bool hasContent() const;

    virtual void importFromFile(const QString &path);
    void confirmReplace(const QString &path);
    bool saveCopyTo(const QString &path);
    virtual void saveCopyAs();
    QString temporaryFilename();
    void fireFileChanged();
    void updateURLField();

    virtual QString noun() const = 0;
    virtual QStringList allowedFileTypes() const = 0;

    VLFileBrowserViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(VLFileBrowserViewDelegate *delegate) { m_delegate = delegate; }
    bool isEditable() const;
    void setEditable(bool editable);

    VLBrowserPageView *pageView() const { return m_pageView; }
    QScrollArea *scrollView() const { return m_scrollView; }
    QWidget *controlsView() const { return m_controlsView; }
    QToolButton *actionPopup() const { return m_actionPopup; }
    QMenu *actionMenu() const { return m_actionMenu; }
    QLineEdit *pathField() const { return m_pathField; }
    QAction *saveCopyItem() const { return m_saveCopyItem; }

signals:
    void fileChanged();

protected:
    // Validates an item of the action menu before it shows; the base knows "Save a Copy…".
    virtual bool validateMenuItem(QAction *item);
    void setPageView(VLBrowserPageView *page);
    // The bar's layout, for the subclasses' controls (the zoom pop-up, the record button).
    QHBoxLayout *controlsLayout() const { return m_controlsLayout; }
    // Writes the attachment into path, replacing what is there only once the copy is complete.
    bool replaceWithCopy(const QString &path);
    // The attachment's bytes: the data, or the linked file's content; null when there is none.
    QByteArray contentBytes() const;

    // A one-shot flag: the next settings-changed message is swallowed.
    bool m_suppressSettingsChange = false;
    // Set by the subclasses: whether the medium plays in time (movies, sounds) rather than being
    // shown (pictures); a copy of a time-based medium must keep its extension, which says its kind.
    bool m_timeBased = false;

private:
    QString m_filename;
    QByteArray m_data;
    bool m_linked = false;
    VLFileBrowserViewDelegate *m_delegate = nullptr;
    VLBrowserPageView *m_pageView = nullptr;
    QScrollArea *m_scrollView = nullptr;
    QWidget *m_controlsView = nullptr;
    QHBoxLayout *m_controlsLayout = nullptr;
    QToolButton *m_actionPopup = nullptr;
    QMenu *m_actionMenu = nullptr;
    QAction *m_saveCopyItem = nullptr;
    QLineEdit *m_pathField = nullptr;

    void validateActionMenu();
    void showFailure(const QString &message, const QString &reason);
};
