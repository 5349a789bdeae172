// The recorder window on the fake devices, with scripted save panels and alerts: the mode it starts
// in, its toolbar, the save panel's format accessory, the copy sheet, the note, the mail hand-off,
// and the guard against closing with an unsaved recording.
#include "AttachmentFixture.h"
#include "NotificationCenter.h"
#include "PathUtilities.h"
#include "ToolbarItem.h"
#include "VLRecorderWinController.h"
#include "VLTemporaryFiles.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QSlider>
#include <QToolButton>
#include <QUrl>

using namespace media_test;

namespace {

class RecorderWindow : public AttachmentTest
{
protected:
    void TearDown() override
    {
        // The window goes first, while what the base fixture set up is still there for it to use
        // as it closes down.
        window.reset();
        AttachmentTest::TearDown();
    }
    VLRecorderWinController &open()
    {
        // The new controller is built before the assignment releases an old one, so for a moment
        // both would exist. A test that reopens the window resets the pointer first, which lets
        // the old one finish before the new one reads the defaults.
        window = std::make_unique<VLRecorderWinController>();
        activate(window.get());
        return *window;
    }
    ToolbarItem *item(const QString &identifier) { return window->toolbarItem(identifier); }
    void recordSomething() { record(*window->recorderController(), 1000); }
    UserDefaults &defaults() { return UserDefaults::standardUserDefaults(); }

    std::unique_ptr<VLRecorderWinController> window;
};

TEST_F(RecorderWindow, WithNoStoredModeItStartsInMovieModeWithItsOutputsOffUntilThereIsContent)
{
    VLRecorderWinController &w = open();
    EXPECT_TRUE(w.isVisible());
    // Segments count from 0 and modes from 1: segment 0 is mode 1 here, and segment 2 is mode 3
    // further down.
    EXPECT_EQ(w.selectedSegment(), 0);
    EXPECT_EQ(w.recorderController()->mode(), 1);
    for (const QString &id : {VLRecorderWinController::SaveAsFileItem, VLRecorderWinController::CopyToClipboardItem,
                              VLRecorderWinController::SaveAsNoteItem, VLRecorderWinController::EmailItem})
        EXPECT_FALSE(item(id)->isEnabled()) << id.toStdString();
    EXPECT_TRUE(item(VLRecorderWinController::ModeSelectorItem)->isEnabled());
    EXPECT_EQ(item(VLRecorderWinController::SaveAsFileItem)->imageName(), QStringLiteral("TBRecorderMovieFile"));

    recordSomething();
    EXPECT_TRUE(item(VLRecorderWinController::SaveAsNoteItem)->isEnabled());

    // The picture segment: picture mode, stored; the save item's picture follows.
    QTest::mouseClick(w.modeSegment(2), Qt::LeftButton);
    // One click has to reach three places: the controller's mode, the stored default and the
    // picture of the save item.
    EXPECT_EQ(w.recorderController()->mode(), 3);
    EXPECT_EQ(defaults().integerForKey(VLRecorderDefaults::Mode), 3);
    EXPECT_EQ(item(VLRecorderWinController::SaveAsFileItem)->imageName(), QStringLiteral("TBRecorderPictureFile"));
    // The take made in movie mode does not serve picture mode, so the note item goes off again
    // although something was recorded before the switch.
    EXPECT_FALSE(item(VLRecorderWinController::SaveAsNoteItem)->isEnabled());

    // Reopened, it comes back in the stored mode.
    window.reset();
    VLRecorderWinController &again = open();
    EXPECT_EQ(again.selectedSegment(), 2);
    EXPECT_EQ(again.recorderController()->mode(), 3);
}

TEST_F(RecorderWindow, ThePictureFormatAccessoryPreselectsShowsTheSliderForJpegAndSetsTheExtensionAtOnce)
{
    // Mode and format must be stored before open(), since the window takes its starting state from
    // them. Format 2 is the index of the TIFF entry, as the preselection check shows.
    defaults().setInteger(3, VLRecorderDefaults::Mode);
    defaults().setInteger(2, VLRecorderDefaults::PictureExportFormat);
    VLRecorderWinController &w = open();
    recordSomething();
    QTemporaryDir out;
    // The flags start at the opposite of what is expected, this one and the next false and the PNG
    // one true. If the panel's callback did not run, the checks at the end would fail.
    bool preselected = false;
    bool sliderForJpeg = false;
    bool sliderForPng = true;
    // This runs while the panel is up, the one time its accessory can be worked as a user would.
    // It notes what it sees in the flags, which are checked after the action returns.
    panels->answer({[&](SavePanel &panel) {
                        preselected = w.saveFormatPopup()->currentText() == QStringLiteral("TIFF")
                                      && panel.accessoryView == w.saveAccessoryView();
                        w.saveFormatPopup()->setCurrentIndex(1);
                        // QComboBox sends activated() for a choice by the user and not for
                        // setCurrentIndex(), so the signal is sent by hand.
                        emit w.saveFormatPopup()->activated(1);
                        // isHidden() tells whether the view itself was hidden. isVisible() would
                        // also depend on its parents being on screen.
                        sliderForJpeg = !w.saveJPEGSliderView()->isHidden();
                        w.saveFormatPopup()->setCurrentIndex(0);
                        emit w.saveFormatPopup()->activated(0);
                        sliderForPng = !w.saveJPEGSliderView()->isHidden();
                    },
                    out.filePath(QStringLiteral("Snapshot"))});
    // With no quality stored, opening the panel stores 0.7 and shows it.
    EXPECT_FALSE(defaults().hasStoredValue(VLRecorderDefaults::JPEGExportQuality));
    w.saveAsFileAction();
    EXPECT_FLOAT_EQ(defaults().floatForKey(VLRecorderDefaults::JPEGExportQuality), 0.7f);
    // The slider counts in hundredths of the stored quality: 0.7 is shown as 70.
    EXPECT_EQ(w.saveJPEGSlider()->value(), 70);
    EXPECT_TRUE(preselected);
    EXPECT_TRUE(sliderForJpeg);
    EXPECT_FALSE(sliderForPng);
    ASSERT_EQ(panels->allowedTypesWhenAnswered().size(), 1);
    // The panel opened with TIFF chosen and went by way of index 1 to index 0. What counts is the
    // list in force at the answer, which holds the last choice alone.
    EXPECT_EQ(panels->allowedTypesWhenAnswered().first(), QStringList{QStringLiteral("png")});
    EXPECT_EQ(defaults().integerForKey(VLRecorderDefaults::PictureExportFormat), 0);

    // Written on the next pass, once the panel has gone.
    const QString saved = out.filePath(QStringLiteral("Snapshot.png"));
    EXPECT_FALSE(QFileInfo::exists(saved));
    // The recording counts as saved once the file is written, not when the panel is answered. A
    // window closed between the two would still hold an unsaved recording.
    EXPECT_FALSE(w.contentHasBeenSaved());
    processEvents();
    EXPECT_EQ(QImageReader(saved).format(), QByteArray("png"));
    EXPECT_TRUE(w.contentHasBeenSaved());
}

TEST_F(RecorderWindow, TheCopySheetComesOnceThenTheClipboardTakesTheFileSilently)
{
    VLRecorderWinController &w = open();
    recordSomething();
    // Answered with the box ticked, which stores the suppression key. The second copy below relies
    // on that to stay silent.
    alerts->answer(Alert::FirstButton, true);
    w.copyToClipboardAction();
    ASSERT_EQ(alerts->shown().size(), 1);
    const Alert &sheet = alerts->shown().first();
    EXPECT_TRUE(sheet.messageText.endsWith(QStringLiteral(" recording copied to clipboard.")));
    // The size at the front of the message depends on how the take was encoded, so the test looks
    // for a unit and not for a number.
    EXPECT_TRUE(sheet.messageText.contains(QStringLiteral("KB")) || sheet.messageText.contains(QStringLiteral("bytes")));
    EXPECT_TRUE(sheet.informativeText.startsWith(QStringLiteral("You can paste this recording into")));
    EXPECT_TRUE(sheet.showsSuppressionButton);
    EXPECT_TRUE(defaults().boolForKey(VLRecorderWinController::SuppressCopyToClipboardPromptKey));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // An ASSERT and not an EXPECT, because the lines below dereference the data and take its first
    // URL.
    ASSERT_TRUE(data && data->hasUrls());
    const QString first = data->urls().first().toLocalFile();
    EXPECT_TRUE(QFileInfo(first).size() > 0);
    // The clipboard carries a file's URL and not its contents, so the file has to outlive the
    // action for a later paste to work.
    EXPECT_TRUE(isPathInside(first, VLTemporaryFiles::folder()));
    EXPECT_TRUE(w.contentHasBeenSaved());

    w.copyToClipboardAction();
    EXPECT_EQ(alerts->shown().size(), 1);
    const QString second = QGuiApplication::clipboard()->mimeData()->urls().first().toLocalFile();
    // A second copy writes a new file and leaves the first alone, so a program that still holds
    // the first URL can go on reading it.
    EXPECT_NE(second, first);
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_TRUE(QFileInfo::exists(second));
}

TEST_F(RecorderWindow, InPictureModeTheCopySheetSpeaksOfAPicture)
{
    defaults().setInteger(3, VLRecorderDefaults::Mode);
    VLRecorderWinController &w = open();
    recordSomething();
    w.copyToClipboardAction();
    ASSERT_EQ(alerts->shown().size(), 1);
    // The wording follows the mode: in movie mode the same sheet says recording where this one
    // says picture.
    EXPECT_TRUE(alerts->shown().first().messageText.endsWith(QStringLiteral(" picture copied to clipboard.")));
    EXPECT_TRUE(alerts->shown().first().informativeText.contains(QStringLiteral("LINK the picture")));
}

TEST_F(RecorderWindow, SaveAsNotePostsOneNotificationNamingAnExistingFileAndTheContactConfigurationRelabelsIt)
{
    defaults().setInteger(2, VLRecorderDefaults::Mode);
    VLRecorderWinController &w = open();
    // The configuration changes the label and the picture of the note item. Its identifier and its
    // action stay the same, as activating it below still posts the note's notification.
    w.setConfiguration(2);
    ToolbarItem *note = item(VLRecorderWinController::SaveAsNoteItem);
    EXPECT_EQ(note->label(), QStringLiteral("Attach To Contact"));
    EXPECT_EQ(note->imageName(), QStringLiteral("TBRecorderContact"));
    recordSomething();
    QList<QVariantMap> posted;
    // Limited to notifications sent by this window. The handler writes to a local list, so it is
    // removed before that list goes out of scope.
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, VLRecorderWinController::CreateNoteWithRecordedContent, &w,
        [&](const Notification &n) { posted.append(n.userInfo()); });
    note->activate();
    NotificationCenter::defaultCenter().removeObserver(token);
    ASSERT_EQ(posted.size(), 1);
    // The number sent along is the mode stored at the start, 2.
    EXPECT_EQ(posted.first().value(QStringLiteral("mediaType")).toInt(), 2);
    const QString path = posted.first().value(QStringLiteral("temporaryFilePath")).toString();
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(path.endsWith(QStringLiteral(".mov")));
    EXPECT_TRUE(w.contentHasBeenSaved());
}

TEST_F(RecorderWindow, AMailProgramThatFailsIsAnErrorAndTheRecordingStaysUnsaved)
{
    VLRecorderWinController &w = open();
    recordSomething();
    // The scripted mail hand-off now fails, and its error text must reach the user as the
    // informative text of an alert.
    mail.succeeds = false;
    w.emailAction();
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().first().messageText, QStringLiteral("The recording could not be handed to a mail program."));
    EXPECT_EQ(alerts->shown().first().informativeText, QStringLiteral("xdg-email: no mail program"));
    EXPECT_FALSE(w.contentHasBeenSaved());
    // The attachment was written before the hand-off and is still there after it failed.
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_TRUE(QFileInfo(mail.attachments.first()).isFile());

    mail.succeeds = true;
    w.emailAction();
    // Still the one alert from the failed attempt: a hand-off that works says nothing.
    EXPECT_EQ(alerts->shown().size(), 1);
    EXPECT_TRUE(w.contentHasBeenSaved());
}

TEST_F(RecorderWindow, ClosingAnUnsavedRecordingAsksAndANewTakeAfterAnOutputIsUnsavedAgain)
{
    VLRecorderWinController &w = open();
    // Nothing recorded: closes at once.
    int closings = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(
        this, VLRecorderWinController::RecorderWindowWillClose, &w, [&](const Notification &) { ++closings; });
    recordSomething();

    // Queued before close(), which asks its question and uses the answer before it returns. Cancel
    // makes it return false.
    alerts->answer(Alert::SecondButton);  // Cancel
    EXPECT_FALSE(w.close());
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().first().buttons, (QStringList{QStringLiteral("Discard Recording"), QStringLiteral("Cancel")}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.recorderController()->hasContent());
    // The closing notification belongs to a close that goes through, so a cancelled one must not
    // send it.
    EXPECT_EQ(closings, 0);

    // Delivered: closing would not ask; a second take makes it unsaved again.
    w.saveAsNoteAction();
    // Posting the note is enough to count as saved. The sole observer in this test listens for the
    // closing and does not answer the note.
    EXPECT_TRUE(w.contentHasBeenSaved());
    recordSomething();
    EXPECT_FALSE(w.contentHasBeenSaved());
    alerts->answer(Alert::FirstButton);  // Discard Recording
    // After Discard the rest of the closing may need a pass of the event loop, so the events are
    // run before the window and the count are checked.
    w.close();
    processEvents();
    // Two in all: the cancelled question and this one. Saving as a note in between raised none.
    EXPECT_EQ(alerts->shown().size(), 2);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(closings, 1);
    NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(RecorderWindow, ItsFrameIsKeptUnderItsAutosaveName)
{
    VLRecorderWinController &w = open();
    w.setGeometry(QRect(70, 90, 500, 470));
    w.close();
    window.reset();
    EXPECT_FALSE(defaults().stringForKey(QStringLiteral("NSWindow Frame AVRecorder")).isEmpty());
    VLRecorderWinController &again = open();
    // The size alone is compared, because a window system may place the window elsewhere than
    // asked.
    EXPECT_EQ(again.size(), QSize(500, 470));
}

}  // namespace
