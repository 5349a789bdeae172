// The attachment views and the recorder window as a user meets them in the host program's window
// (vlqtkit-host; no window of Albumora hosts them), on the fake devices: a recording made into the
// empty movie view and linked lands in the Videos folder, a second one appended makes it longer
// (both read back with ffprobe), and a picture is saved as PNG from the recorder window.
#include "AttachmentFixture.h"
#include "MediaFiles.h"
#include "Toolbar.h"
#include "VLEditableMovie.h"
#include "ToolbarItem.h"
#include "VLMovieBrowserView.h"
#include "VLQTKitHostWindow.h"
#include "VLRecordingSheet.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>

using namespace media_test;

namespace {

class AttachmentEndToEnd : public AttachmentTest
{
protected:
    void TearDown() override
    {
        host.reset();
        AttachmentTest::TearDown();
    }
    // Records into the movie view through its sheet and keeps the recording.
    void recordIntoMovieView(int milliseconds)
    {
        VLMovieBrowserView *view = host->movieView();
        QTest::mouseClick(view->recordButton(), Qt::LeftButton);
        ASSERT_TRUE(view->recordingSheet());
        ASSERT_TRUE(view->recordingSheet()->isVisible());
        ASSERT_TRUE(view->recorderController()->view()->isVisible());
        record(*view->recorderController(), milliseconds);
        QTest::mouseClick(view->recordingSheet()->keepButton(), Qt::LeftButton);
        processEvents();
    }

    std::unique_ptr<VLQTKitHostWindow> host;
};

TEST_F(AttachmentEndToEnd, RecordLinkAppendInTheMovieViewThenSaveAPictureFromTheRecorderWindow)
{
    host = std::make_unique<VLQTKitHostWindow>();
    activate(host.get());
    VLMovieBrowserView *view = host->movieView();
    ASSERT_EQ(host->tabs()->currentWidget(), view);

    // 2 s into the empty view, then Link.
    alerts->answer(Alert::SecondButton);  // Link
    recordIntoMovieView(2000);
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().first().messageText, QStringLiteral("Do you want to COPY or LINK the recording?"));
    EXPECT_FALSE(view->recorderController());
    const QString videos = QDir(homePath()).filePath(QStringLiteral("Videos/Veltrane"));
    EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QStringLiteral("/Veltrane"), videos);
    const QString linked = view->filename();
    EXPECT_EQ(linked, videos + QStringLiteral("/Recording.mov"));
    EXPECT_TRUE(view->isLinked());
    const Probe first = probe(linked);
    ASSERT_TRUE(first.ok);
    EXPECT_NEAR(first.duration, 2.0, 0.3);
    ASSERT_TRUE(view->shownMovie());

    // 1 s more, appended: the linked file itself grows to about 3 s.
    alerts->answer(Alert::FirstButton);  // Append
    recordIntoMovieView(1000);
    ASSERT_EQ(alerts->shown().size(), 2);
    EXPECT_EQ(alerts->shown().last().messageText, QStringLiteral("Do you want to APPEND to or REPLACE the existing movie?"));
    EXPECT_EQ(view->filename(), linked);
    EXPECT_TRUE(view->isLinked());
    const Probe appended = probe(linked);
    ASSERT_TRUE(appended.ok);
    EXPECT_NEAR(appended.duration, 3.0, 0.4);
    EXPECT_NEAR(view->shownMovie()->duration().seconds(), 3.0, 0.4);

    // The recorder window, from the host's menu key; a picture saved as PNG.
    activate(host.get());
    QTest::keyClick(host.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    processEvents();
    VLRecorderWinController *recorder = host->recorderWindow();
    ASSERT_TRUE(recorder);
    activate(recorder);
    QTest::mouseClick(recorder->modeSegment(2), Qt::LeftButton);
    record(*recorder->recorderController(), 0);
    QTemporaryDir out;
    panels->answer({[&](SavePanel &) {
                        QComboBox *formats = recorder->saveFormatPopup();
                        formats->setFocus();
                        QTest::keyClick(formats, Qt::Key_Home);  // PNG
                    },
                    out.filePath(QStringLiteral("Snapshot"))});
    ToolbarItem *save = recorder->toolbarItem(VLRecorderWinController::SaveAsFileItem);
    ASSERT_TRUE(save->isEnabled());
    QWidget *button = recorder->toolbar()->widgetForItem(save);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
    processEvents();
    const QString png = out.filePath(QStringLiteral("Snapshot.png"));
    EXPECT_EQ(QImageReader(png).format(), QByteArray("png"));
    EXPECT_EQ(QImageReader(png).size(), QSize(64, 48));
    EXPECT_TRUE(recorder->contentHasBeenSaved());
}

}  // namespace
