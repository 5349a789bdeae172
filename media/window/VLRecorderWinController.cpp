/*
 * Shows a recorder in a window and carries its content out as a file, a clipboard entry, a note or
 * a mail attachment. Save As File goes through a sheet and processSaveAsFile; the other three
 * outputs first call writeToTemporaryFile and pass on the path it returns. A delivery sets
 * m_contentHasBeenSaved, a change of content clears it, and closing the window reads it to decide
 * whether to ask. Sheets and the mail launcher answer through callbacks, and those that touch the
 * window hold it in a QPointer because it may be gone by then.
 */
#include "VLRecorderWinController.h"

#include "Alert.h"
#include "FileSizeFormatter.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "RunLoop.h"
#include "SavePanel.h"
#include "ToolbarItem.h"
#include "UserDefaults.h"
#include "VLMailLauncher.h"
#include "VLQTKit.h"
#include "VLRecorderController.h"
#include "VLRecorderDefaults.h"
#include "VLStrings.h"
#include "VLTemporaryFiles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

using VLStrings::filled;
using VLStrings::recorderText;

const QString VLRecorderWinController::CreateNoteWithRecordedContent = QStringLiteral("CreateNoteWithRecordedContent");
const QString VLRecorderWinController::RecorderWindowWillClose = QStringLiteral("RecorderWindowWillClose");
const QString VLRecorderWinController::FrameAutosaveName = QStringLiteral("AVRecorder");
const QString VLRecorderWinController::SuppressCopyToClipboardPromptKey =
    QStringLiteral("RecorderSuppressCopyToClipboardPrompt");
// These identifiers are the contract with the toolbar: toolbarDefaultItemIdentifiers lists them,
// and toolbarItemForItemIdentifier compares against them to build the matching item.
const QString VLRecorderWinController::ModeSelectorItem = QStringLiteral("RecorderModeSelector");
const QString VLRecorderWinController::SaveAsFileItem = QStringLiteral("RecorderSaveAsFile");
const QString VLRecorderWinController::CopyToClipboardItem = QStringLiteral("RecorderCopyToClipboard");
const QString VLRecorderWinController::SaveAsNoteItem = QStringLiteral("RecorderSaveAsNote");
const QString VLRecorderWinController::EmailItem = QStringLiteral("RecorderEmail");

namespace {

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}

// The key has the form AppKit uses for an autosaved window frame, but the value stored under it is
// Qt's own geometry data in base64.
QString frameKey()
{
    return QStringLiteral("NSWindow Frame ") + VLRecorderWinController::FrameAutosaveName;
}

// The slider moves in whole steps while the stored quality is a fraction, so both conversions use
// this number: step 70 stands for 0.7.
constexpr int SliderSteps = 100;

}  // namespace

// The environment is taken once, here, and serves both the recorder controller and emailAction.
// Loading comes before show(), so the window first appears with its restored frame and mode.
VLRecorderWinController::VLRecorderWinController(QWidget *parent)
    : QMainWindow(parent), m_environment(VLMediaEnvironment::current())
{
    VLQTKit::initializeResources();
    setWindowTitle(recorderText("Recorder"));
    windowDidLoad();
    show();
}

// The order matters: the frame is saved while the window is still whole, then the recorder closes
// its child windows and cleans up before it is destroyed. Its view is taken out of the widget tree
// first, because the QWidget destructor deletes all remaining children and would otherwise reach
// it too. The accessory view has no parent outside a save sheet and so is deleted by hand; its
// QPointer reads null if something else has already deleted it.
VLRecorderWinController::~VLRecorderWinController()
{
    saveFrame();
    if (m_recorderController) {
        m_recorderController->removeChildWindows();
        m_recorderController->cleanup();
        if (m_recorderView)
            m_recorderView->setParent(nullptr);
        m_recorderController.reset();
    }
    delete m_saveAccessoryView.data();
}

// The steps depend on each other. The mode selector's view must exist before the toolbar, which
// receives it through toolbarItemForItemIdentifier, and the recorder controller must exist before
// the stored mode can be applied and the Save As File icon chosen.
void VLRecorderWinController::windowDidLoad()
{
    // 1. The frame, restored or centred; the autosave name kept.
    resize(480, 460);
    const QByteArray frame = QByteArray::fromBase64(defaults().stringForKey(frameKey()).toLatin1());
    // A missing value decodes to an empty array, and restoreGeometry refuses data it cannot read;
    // both fall back to centring. With 480 by 460 on a free area of 1920 by 1080 at the origin,
    // the centres are (959, 539) and (239, 229), so the window moves to (720, 310).
    if (frame.isEmpty() || !restoreGeometry(frame)) {
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }

    // 2. The mode selector's segments, and the toolbar.
    m_modeSelectorView = new QWidget(this);
    auto *segments = new QHBoxLayout(m_modeSelectorView);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    m_modeSelector = new QButtonGroup(m_modeSelectorView);
    m_modeSelector->setExclusive(true);
    const char *const pictures[] = {"RecordingMovie", "RecordingAudio", "RecordingCamera"};
    const char *const labels[] = {"Movie", "Audio", "Picture"};
    for (int i = 0; i < 3; ++i) {
        auto *segment = new QToolButton(m_modeSelectorView);
        segment->setCheckable(true);
        segment->setIcon(QIcon(QPixmap::fromImage(NamedImage::image(QString::fromLatin1(pictures[i])))));
        segment->setToolTip(recorderText(labels[i]));
        segment->setObjectName(QString::fromLatin1(pictures[i]));
        // The button's id is its segment index, from 0 to 2. The recorder's modes run from 1 to 3,
        // so each conversion between the two adds or subtracts one.
        m_modeSelector->addButton(segment, i);
        segments->addWidget(segment);
    }
    connect(m_modeSelector, &QButtonGroup::idClicked, this, [this] { modeButtonAction(); });
    m_toolbar = new Toolbar(QStringLiteral("RecorderToolbar"), this);
    m_toolbar->setDelegate(this);
    addToolBar(m_toolbar);

    buildAccessoryView();

    // 3. The recorder's view over the whole content.
    m_recorderController = std::make_unique<VLRecorderController>(QStringLiteral("Recorder"), m_environment);
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    m_recorderView = m_recorderController->view();
    layout->addWidget(m_recorderView);
    setCentralWidget(content);
    // Connected to the recorder's signal, so that each change of content both makes closing ask
    // again and brings the enabled state of the outputs up to date.
    connect(m_recorderController.get(), &VLRecorderController::contentDidChange, this, [this] {
        // What was delivered is not what the recorder holds now.
        m_contentHasBeenSaved = false;
        validateToolbar();
    });

    // 4. The stored mode, movie when there is none.
    const int stored = defaults().integerForKey(VLRecorderDefaults::Mode);
    // A value outside 1 to 3 counts as no stored mode: 3 is kept and checks segment 2, while 0 or
    // 7 becomes 1 and checks segment 0.
    const int mode = stored >= 1 && stored <= 3 ? stored : 1;
    // Checking a button from code does not emit idClicked, so modeButtonAction does not run and
    // the mode has to be set on the recorder separately.
    m_modeSelector->button(mode - 1)->setChecked(true);
    m_recorderController->setMode(mode);
    // 5. The preview and the meter.
    m_recorderController->setupChildWindows();
    updateSaveAsFileToolbarIcon();
    validateToolbar();
}

// Builds the format controls once, without a parent, so that they can be lent to one save panel
// after another. The pop-up stays empty here; initializeFormatControls fills it before a panel
// opens in picture mode.
void VLRecorderWinController::buildAccessoryView()
{
    m_saveAccessoryView = new QWidget;
    auto *layout = new QHBoxLayout(m_saveAccessoryView);
    layout->addWidget(new QLabel(recorderText("Format:"), m_saveAccessoryView));
    m_saveFormatPopup = new QComboBox(m_saveAccessoryView);
    layout->addWidget(m_saveFormatPopup);
    m_saveJPEGSliderView = new QWidget(m_saveAccessoryView);
    auto *sliderLayout = new QHBoxLayout(m_saveJPEGSliderView);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    sliderLayout->addWidget(new QLabel(recorderText("Quality:"), m_saveJPEGSliderView));
    m_saveJPEGSlider = new QSlider(Qt::Horizontal, m_saveJPEGSliderView);
    m_saveJPEGSlider->setRange(0, SliderSteps);
    sliderLayout->addWidget(m_saveJPEGSlider);
    layout->addWidget(m_saveJPEGSliderView);
    // The signal activated comes only from a choice by the user, so refilling the pop-up from code
    // stores nothing. The slider's valueChanged also fires on setValue, which is why
    // initializeFormatControls has to block it.
    connect(m_saveFormatPopup, &QComboBox::activated, this, [this] { formatSettingsAction(m_saveFormatPopup); });
    connect(m_saveJPEGSlider, &QSlider::valueChanged, this, [this] { formatSettingsAction(m_saveJPEGSlider); });
}

// ---- toolbar

QStringList VLRecorderWinController::toolbarAllowedItemIdentifiers() const
{
    return toolbarDefaultItemIdentifiers();
}

QStringList VLRecorderWinController::toolbarDefaultItemIdentifiers() const
{
    return {ModeSelectorItem, Toolbar::FlexibleSpaceItemIdentifier, SaveAsFileItem, CopyToClipboardItem,
            SaveAsNoteItem, EmailItem};
}

// Called by the toolbar for an identifier it wants to show. The four outputs differ only in the
// arguments to the local helper; an identifier not handled here yields an item without label,
// picture or action.
ToolbarItem *VLRecorderWinController::toolbarItemForItemIdentifier(const QString &identifier, bool)
{
    auto *item = new ToolbarItem(identifier, this);
    const auto output = [&](const char *label, const char *picture, int tag, const char *action,
                            void (VLRecorderWinController::*method)()) {
        item->setLabel(recorderText(label));
        item->setPaletteLabel(recorderText(label));
        item->setImage(QString::fromLatin1(picture), NamedImage::image(QString::fromLatin1(picture)));
        item->setTag(tag);
        // The name is more than a label: setConfiguration and updateSaveAsFileToolbarIcon find
        // their item by comparing this string, so a changed name must be changed there as well.
        // The method pointer is copied into the handler, which outlives this call.
        item->setAction(QString::fromLatin1(action), [this, method](ToolbarItem *) { (this->*method)(); });
    };
    if (identifier == ModeSelectorItem) {
        item->setLabel(recorderText("Mode"));
        item->setView(m_modeSelectorView);
        item->setTag(ModeTag);
    } else if (identifier == SaveAsFileItem) {
        output("Save As File", "TBRecorderMovieFile", SaveAsFileTag, "saveAsFileAction:",
               &VLRecorderWinController::saveAsFileAction);
    } else if (identifier == CopyToClipboardItem) {
        output("Copy To Clipboard", "TBRecorderClipboard", CopyToClipboardTag, "copyToClipboardAction:",
               &VLRecorderWinController::copyToClipboardAction);
    } else if (identifier == SaveAsNoteItem) {
        output("Save As Note", "TBRecorderNote", SaveAsNoteTag, "saveAsNoteAction:",
               &VLRecorderWinController::saveAsNoteAction);
    } else if (identifier == EmailItem) {
        output("E-mail", "TBRecorderEmail", EmailTag, "emailAction:", &VLRecorderWinController::emailAction);
    }
    return item;
}

bool VLRecorderWinController::validateToolbarItem(ToolbarItem *item)
{
    if (item->tag() == ModeTag)
        return true;
    // The toolbar is created before the recorder controller, so a validation that early finds a
    // null pointer and leaves the outputs disabled.
    return m_recorderController && m_recorderController->hasContent();
}

void VLRecorderWinController::validateToolbar()
{
    if (m_toolbar)
        m_toolbar->validateVisibleItems();
}

ToolbarItem *VLRecorderWinController::toolbarItem(const QString &identifier) const
{
    return m_toolbar->itemWithIdentifier(identifier);
}

QToolButton *VLRecorderWinController::modeSegment(int index) const
{
    return qobject_cast<QToolButton *>(m_modeSelector->button(index));
}

int VLRecorderWinController::selectedSegment() const
{
    return m_modeSelector->checkedId();
}

// Only 2 has an effect, and there is no way back to the note wording. The label and picture change
// but the action stays, so the renamed item still runs saveAsNoteAction.
void VLRecorderWinController::setConfiguration(int configuration)
{
    if (configuration != 2)
        return;
    for (ToolbarItem *item : m_toolbar->items()) {
        if (item->action() == QLatin1String("saveAsNoteAction:")) {
            item->setLabel(recorderText("Attach To Contact"));
            item->setPaletteLabel(recorderText("Attach To Contact"));
            item->setImage(QStringLiteral("TBRecorderContact"), NamedImage::image(QStringLiteral("TBRecorderContact")));
            return;
        }
    }
}

// Runs after the button group has moved its check mark, so selectedSegment already gives the new
// choice: segment 1 becomes mode 2. The child windows are set up again after the mode change, in
// the same order as in windowDidLoad.
void VLRecorderWinController::modeButtonAction()
{
    m_recorderController->setMode(selectedSegment() + 1);
    m_recorderController->setupChildWindows();
    updateSaveAsFileToolbarIcon();
}

void VLRecorderWinController::updateSaveAsFileToolbarIcon()
{
    const char *const pictures[] = {"TBRecorderMovieFile", "TBRecorderAudioFile", "TBRecorderPictureFile"};
    const int mode = m_recorderController->mode();
    // Guards the array index below, which is the mode less one; a mode outside the range leaves
    // the present picture alone.
    if (mode < 1 || mode > 3)
        return;
    for (ToolbarItem *item : m_toolbar->items()) {
        if (item->action() == QLatin1String("saveAsFileAction:")) {
            const QString name = QString::fromLatin1(pictures[mode - 1]);
            item->setImage(name, NamedImage::image(name));
            return;
        }
    }
}

// ---- formats

void VLRecorderWinController::initializeFormatControls()
{
    // Brings the controls in line with the stored settings before a save panel opens. Outside
    // picture mode the pop-up is left as it was, since the panel then gets no accessory view.
    const bool picture = m_recorderController->mode() == VLRecorderController::PictureMode;
    if (picture) {
        m_saveFormatPopup->clear();
        m_saveFormatPopup->addItems({QStringLiteral("PNG"), QStringLiteral("JPEG"), QStringLiteral("TIFF")});
        const int format = defaults().integerForKey(VLRecorderDefaults::PictureExportFormat);
        // The stored number is clamped to the three entries, so 5 selects TIFF. The quality slider
        // goes by the raw number and shows for exactly 1, JPEG.
        m_saveFormatPopup->setCurrentIndex(qBound(0, format, 2));
        m_saveJPEGSliderView->setVisible(format == 1);
    } else {
        m_saveJPEGSliderView->setVisible(false);
    }
    if (defaults().floatForKey(VLRecorderDefaults::JPEGExportQuality) == 0.0f)
        defaults().setFloat(DefaultJPEGQuality, VLRecorderDefaults::JPEGExportQuality);
    // Without the blocker, setValue would call formatSettingsAction and write the rounded value
    // back to the defaults: a stored 0.704 would turn into 0.70 merely by opening the panel.
    const QSignalBlocker quiet(m_saveJPEGSlider);
    // Rounds instead of truncating, because a fraction such as 0.7 has no exact binary form and
    // could land just below its step. 0.7 gives step 70.
    m_saveJPEGSlider->setValue(int(std::lround(defaults().floatForKey(VLRecorderDefaults::JPEGExportQuality) * SliderSteps)));
}

void VLRecorderWinController::formatSettingsAction(QObject *sender)
{
    if (sender == m_saveFormatPopup) {
        if (m_recorderController->mode() == VLRecorderController::PictureMode) {
            const int index = m_saveFormatPopup->currentIndex();
            // Stored before getDefaultFileName is asked below, because the choice is not handed to
            // the recorder in any other way and the panel's extension has to follow it.
            defaults().setInteger(index, VLRecorderDefaults::PictureExportFormat);
            m_saveJPEGSliderView->setVisible(index == 1);
        }
        // A panel exists only while a save sheet is open; at other times the choice is just
        // stored. An empty extension becomes an empty list, not a list holding an empty string.
        if (m_savePanel) {
            QString name;
            QString extension;
            m_recorderController->getDefaultFileName(&name, &extension);
            m_savePanel->allowedFileTypes = extension.isEmpty() ? QStringList() : QStringList{extension};
        }
    } else if (sender == m_saveJPEGSlider) {
        // The cast to float keeps this from being an integer division, which would give 0 for
        // every step below 100. Step 85 is stored as 0.85.
        defaults().setFloat(float(m_saveJPEGSlider->value()) / SliderSteps, VLRecorderDefaults::JPEGExportQuality);
    }
}

// ---- outputs

void VLRecorderWinController::saveAsFileAction()
{
    // Prepares the panel and returns; the answer arrives in the callback, and the file is written
    // later still by processSaveAsFile. Nothing is marked as saved here, so a cancelled panel
    // leaves the recording unsaved.
    QString name;
    QString extension;
    m_recorderController->getDefaultFileName(&name, &extension);
    initializeFormatControls();
    // Kept in a member so that formatSettingsAction can change the allowed extension while the
    // sheet is open.
    m_savePanel = std::make_shared<SavePanel>();
    if (m_recorderController->mode() == VLRecorderController::PictureMode)
        m_savePanel->accessoryView = m_saveAccessoryView;
    m_savePanel->allowedFileTypes = extension.isEmpty() ? QStringList() : QStringList{extension};
    m_savePanel->canSelectHiddenExtension = true;
    m_savePanel->extensionHidden = false;
    m_savePanel->nameFieldValue = name;
    QPointer<VLRecorderWinController> self(this);
    SavePanel::beginSheet(m_savePanel, this, [self](SavePanel::Answer answer) {
        if (!self)
            return;
        if (answer.ok) {
            // One string, flag then path, for the write on the next pass, once the sheet has gone.
            const QString flagAndPath = (answer.extensionHidden ? QStringLiteral("1") : QStringLiteral("0")) + answer.fileName;
            RunLoop::perform(self.data(), [self, flagAndPath] {
                if (self)
                    self->processSaveAsFile(flagAndPath);
            });
        }
        // Dropped for cancel as well as OK, after which formatSettingsAction no longer has a panel
        // to update.
        self->m_savePanel.reset();
        // The accessory is ours again, out of the panel that showed it.
        if (self->m_saveAccessoryView)
            self->m_saveAccessoryView->setParent(nullptr);
    });
}

// Takes the string apart again: "1/tmp/a.mov" means hide the extension and write to /tmp/a.mov.
// Fewer than two characters cannot hold both flag and path and are ignored. Only a write that
// succeeds marks the content as saved.
void VLRecorderWinController::processSaveAsFile(const QString &flagAndPath)
{
    if (flagAndPath.size() < 2)
        return;
    const bool hidden = flagAndPath.at(0) == QLatin1Char('1');
    if (m_recorderController->writeToFile(flagAndPath.mid(1), hidden, this))
        m_contentHasBeenSaved = true;
}

// The common first step of the clipboard, note and mail outputs. An empty result means failure,
// and each caller then stops without marking the content as saved.
QString VLRecorderWinController::writeToTemporaryFile(bool hideExtension)
{
    QString name;
    QString extension;
    m_recorderController->getDefaultFileName(&name, &extension);
    QString error;
    // The dot is added only when there is an extension, so a name without one does not end in a
    // dot.
    const QString path = VLTemporaryFiles::createFile(extension.isEmpty() ? name : name + QLatin1Char('.') + extension,
                                                      QStringLiteral("Recording"), &error);
    if (path.isEmpty()) {
        showError(recorderText("The file could not be saved."), error);
        return {};
    }
    if (!m_recorderController->writeToFile(path, hideExtension, this)) {
        // createFile has already made the file, so a failed write must remove it or an empty or
        // partial file would stay behind.
        QFile::remove(path);
        return {};
    }
    return path;
}

void VLRecorderWinController::putFileOnClipboard(const QString &path)
{
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), QUrl::fromLocalFile(path).toEncoded() + "\r\n");
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

// The file is written first in either case. With the prompt suppressed it goes on the clipboard at
// once; otherwise that waits until the sheet is answered, and the content stays unsaved until
// then.
void VLRecorderWinController::copyToClipboardAction()
{
    const QString path = writeToTemporaryFile(false);
    if (path.isEmpty())
        return;
    if (defaults().boolForKey(SuppressCopyToClipboardPromptKey)) {
        putFileOnClipboard(path);
        m_contentHasBeenSaved = true;
        return;
    }
    const QFileInfo info(path);
    // The size is read from the written file, and stays empty if the path is no regular file.
    const QString size = info.isFile() ? fileSizeString(info.size()) : QString();
    const QString kind = m_recorderController->mode() == VLRecorderController::PictureMode ? recorderText("picture")
                                                                                           : recorderText("recording");
    Alert alert;
    alert.messageText = filled(recorderText("%@ %@ copied to clipboard."), {size, kind});
    alert.informativeText = filled(recorderText("You can paste this %@ into any application that supports this kind of "
                                                "media.\n\nIf you would rather LINK the %@ (so only the file path is "
                                                "stored), you should first save it as a file, then drag the file into "
                                                "the target application."),
                                   {kind, kind});
    alert.buttons = {recorderText("OK")};
    alert.showsSuppressionButton = true;
    QPointer<VLRecorderWinController> self(this);
    alert.beginSheet(this, [self, path](Alert::Answer answer) {
        if (!self)
            return;
        // Stored only when the box was ticked, so that the next copy takes the short way above. An
        // unticked box leaves the setting untouched.
        if (answer.suppressed)
            defaults().setBool(true, SuppressCopyToClipboardPromptKey);
        self->putFileOnClipboard(path);
        self->m_contentHasBeenSaved = true;
    });
}

void VLRecorderWinController::saveAsNoteAction()
{
    const QString path = writeToTemporaryFile(false);
    if (path.isEmpty())
        return;
    NotificationCenter::defaultCenter().postNotification(
        CreateNoteWithRecordedContent, this,
        {{QStringLiteral("mediaType"), m_recorderController->mode()}, {QStringLiteral("temporaryFilePath"), path}});
    // Posting counts as the delivery; no reply from an observer is awaited.
    m_contentHasBeenSaved = true;
}

void VLRecorderWinController::emailAction()
{
    // Checked before anything is written, so that without a launcher no temporary file is made.
    if (!m_environment.mail) {
        showError(recorderText("The recording could not be handed to a mail program."),
                  recorderText("No mail program is set up."));
        return;
    }
    // The one output that asks for a hidden extension; the clipboard and the note pass false.
    const QString path = writeToTemporaryFile(true);
    if (path.isEmpty())
        return;
    QPointer<VLRecorderWinController> self(this);
    m_environment.mail->composeMessage(path, [self](bool ok, const QString &error) {
        if (!self)
            return;
        if (ok)
            self->m_contentHasBeenSaved = true;
        else
            self->showError(recorderText("The recording could not be handed to a mail program."), error);
    });
}

void VLRecorderWinController::showError(const QString &message, const QString &detail)
{
    Alert alert;
    alert.messageText = message;
    alert.informativeText = detail;
    alert.buttons = {recorderText("OK")};
    alert.beginSheet(this, [](Alert::Answer) {});
}

// ---- closing

bool VLRecorderWinController::windowShouldClose()
{
    // True means the window may close now. Otherwise a sheet is opened and false returned at once,
    // so false says only that this close must not go on; the answer may still lead to another.
    if (!m_recorderController->hasContent() || m_contentHasBeenSaved)
        return true;
    Alert alert;
    alert.messageText = recorderText("Your recording has NOT been saved. Are you sure you want to discard your recording?");
    alert.informativeText = recorderText("To save your recording, click one of the toolbar buttons (e.g. 'Save As Note') "
                                         "in the Recorder window.");
    alert.buttons = {recorderText("Discard Recording"), recorderText("Cancel")};
    QPointer<VLRecorderWinController> self(this);
    alert.beginSheet(this, [self](Alert::Answer answer) {
        // The first button is "Discard Recording", so the order of the button list decides which
        // answer discards. Cancel changes nothing.
        if (self && answer.button == Alert::FirstButton) {
            self->m_closeConfirmed = true;
            // Not from inside the close that asked: the window closes once that one has ended.
            RunLoop::perform(self.data(), [self] {
                if (self)
                    self->close();
            });
        }
    });
    return false;
}

// A close with undelivered content passes through here twice. The first is ignored while the sheet
// asks; after "Discard Recording" the flag is set and close() arrives again, this time skipping
// the question.
void VLRecorderWinController::closeEvent(QCloseEvent *event)
{
    if (!m_closeConfirmed && !windowShouldClose()) {
        event->ignore();
        return;
    }
    // The confirmation holds for one close only, so a window shown again with a new recording asks
    // afresh.
    m_closeConfirmed = false;
    windowWillClose();
    event->accept();
}

// The child windows are gone and the frame is stored before observers hear of the closing. The
// destructor repeats the first two steps for a window that is destroyed without being closed.
void VLRecorderWinController::windowWillClose()
{
    saveFrame();
    m_recorderController->removeChildWindows();
    NotificationCenter::defaultCenter().postNotification(RecorderWindowWillClose, this);
}

void VLRecorderWinController::saveFrame()
{
    // The geometry is binary and the defaults hold a string, hence base64, which is plain ASCII
    // and survives the Latin-1 conversion both ways. windowDidLoad reverses it.
    defaults().setString(QString::fromLatin1(saveGeometry().toBase64()), frameKey());
}
