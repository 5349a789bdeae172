#pragma once
// The stand-alone recorder window VLQTKit offers its hosts: the recorder's view (VLRecorderController)
// filling the window, under a toolbar with the mode selector (segments 0, 1, 2 for movie, audio and
// picture mode) and four outputs, each enabled while the recorder has content:
//   Save As File       a save panel (in picture mode with the format pop-up and, for JPEG, the quality
//                      slider; the required extension follows the format at once); the file is
//                      written on the next pass of the event loop, after the panel has gone.
//   Copy To Clipboard  the recording written into the user's private temporary folder and put on the
//                      clipboard as that file's URL (text/uri-list); the first time a sheet explains,
//                      until its box is ticked ("RecorderSuppressCopyToClipboardPrompt").
//   Save As Note       the same file handed to the host: "CreateNoteWithRecordedContent" (object the
//                      controller; "mediaType" the mode, "temporaryFilePath" the file). In the contact
//                      configuration (setConfiguration(2)) the item reads "Attach To Contact".
//   E-mail             the file given to the desktop's mail program (VLMailLauncher of the media
//                      environment); only a launcher that reports success counts as delivered, else
//                      the error is shown.
// The files handed out are made exclusively under free names in the private folder and are left for
// the receiver; a write that fails delivers nothing and the recording stays unsaved.
//
// Closing with a recording that no output delivered asks first ("Discard Recording" or "Cancel").
// A delivery covers the recording as it was: a new take, picture or cut makes it unsaved again.
// Closing posts "RecorderWindowWillClose". The mode is restored from "RecorderMode" (absent: movie),
// the frame from the autosave name "AVRecorder" (none: centred); a stored JPEG quality of 0 becomes
// 0.7. The host that made the window deletes it. Main thread only.
#include "Toolbar.h"
#include "VLMediaEnvironment.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QButtonGroup;
class QComboBox;
class QSlider;
class QToolButton;
class SavePanel;
class ToolbarItem;
class VLRecorderController;

class VLRecorderWinController : public QMainWindow, public ToolbarDelegate
{
    Q_OBJECT
public:
    static const QString CreateNoteWithRecordedContent;  // "CreateNoteWithRecordedContent"
    static const QString RecorderWindowWillClose;        // "RecorderWindowWillClose"
    static const QString FrameAutosaveName;              // "AVRecorder"
    static const QString SuppressCopyToClipboardPromptKey;  // "RecorderSuppressCopyToClipboardPrompt"
    static constexpr float DefaultJPEGQuality = 0.7f;
    enum Tag { ModeTag = 0, SaveAsFileTag = 1, CopyToClipboardTag = 2, SaveAsNoteTag = 3, EmailTag = 4 };
    static const QString ModeSelectorItem, SaveAsFileItem, CopyToClipboardItem, SaveAsNoteItem, EmailItem;

    // Loaded and on screen when it returns.
    explicit VLRecorderWinController(QWidget *parent = nullptr);
    ~VLRecorderWinController() override;

    void setConfiguration(int configuration);

    void modeButtonAction();
    void saveAsFileAction();
    void copyToClipboardAction();
    void saveAsNoteAction();
    void emailAction();
    void formatSettingsAction(QObject *sender);
    void processSaveAsFile(const QString &flagAndPath);
    void initializeFormatControls();
    void updateSaveAsFileToolbarIcon();
    bool windowShouldClose();

    VLRecorderController *recorderController() const { return m_recorderController.get(); }
    Toolbar *toolbar() const { return m_toolbar; }
    ToolbarItem *toolbarItem(const QString &identifier) const;
    QToolButton *modeSegment(int index) const;
    int selectedSegment() const;
    QWidget *saveAccessoryView() const { return m_saveAccessoryView; }
    QComboBox *saveFormatPopup() const { return m_saveFormatPopup; }
    QWidget *saveJPEGSliderView() const { return m_saveJPEGSliderView; }
    QSlider *saveJPEGSlider() const { return m_saveJPEGSlider; }
    bool contentHasBeenSaved() const { return m_contentHasBeenSaved; }
    SavePanel *savePanel() const { return m_savePanel.get(); }

    // ToolbarDelegate
    QStringList toolbarAllowedItemIdentifiers() const override;
    QStringList toolbarDefaultItemIdentifiers() const override;
    ToolbarItem *toolbarItemForItemIdentifier(const QString &identifier, bool willBeInsertedIntoToolbar) override;
    bool validateToolbarItem(ToolbarItem *item) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    VLMediaEnvironment m_environment;
    QButtonGroup *m_modeSelector = nullptr;
    QWidget *m_modeSelectorView = nullptr;
    QPointer<QWidget> m_saveAccessoryView;
    QComboBox *m_saveFormatPopup = nullptr;
    QWidget *m_saveJPEGSliderView = nullptr;
    QSlider *m_saveJPEGSlider = nullptr;
    std::unique_ptr<VLRecorderController> m_recorderController;
    QPointer<QWidget> m_recorderView;
    std::shared_ptr<SavePanel> m_savePanel;
    bool m_contentHasBeenSaved = false;
    bool m_closeConfirmed = false;
    Toolbar *m_toolbar = nullptr;

    void windowDidLoad();
    void windowWillClose();
    void buildAccessoryView();
    // Writes the recording into a new file of the private folder; the path, or null on failure.
    QString writeToTemporaryFile(bool hideExtension);
    void putFileOnClipboard(const QString &path);
    void showError(const QString &message, const QString &detail);
    void validateToolbar();
    void saveFrame();
};
