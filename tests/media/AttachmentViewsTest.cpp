// The attachment views on their own, each in a small window: loading embedded and linked media,
// the temporary copies, zoom and the host's settings message, trimming, writing edits back, the
// sound sniffing, the picture wrapper, replacing, printing, copies out, and drops as the page gets
// them.
#include "AttachmentFixture.h"
#include "MediaFiles.h"
#include "PathUtilities.h"
#include "VLAudioBrowserPageView.h"
#include "VLAudioBrowserView.h"
#include "VLEditableMovie.h"
#include "VLFileBrowserViewDelegate.h"
#include "VLImageBrowserPageView.h"
#include "VLImageBrowserView.h"
#include "VLImageFileWrapper.h"
#include "VLMovieBrowserPageView.h"
#include "VLMovieBrowserView.h"
#include "VLMoviePlayer.h"
#include "VLMovieView.h"
#include "VLTemporaryFiles.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

using namespace media_test;

namespace {

// Counts the messages a view sends its host. The three counters are separate so that a test can
// tell a changed attachment from a changed zoom, and can also prove that no message was sent.
class CountingDelegate : public VLFileBrowserViewDelegate
{
public:
    int fileChanges = 0;
    int movieSettings = 0;
    int imageSettings = 0;
    void fileBrowserFileChanged(VLFileBrowserView *) override { ++fileChanges; }
    void movieBrowserSettingsChanged(VLMovieBrowserView *) override { ++movieSettings; }
    void imageBrowserSettingsChanged(VLImageBrowserView *) override { ++imageSettings; }
};

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when every byte was accepted. An existing file is truncated, and the data is flushed when
// the QFile closes on return.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Adds one window with one attachment view to the shared fake devices, alerts and panels. The
// tests drive the view directly and observe it through the delegate, the files on disk and the
// scripted alerts.
class AttachmentViews : public AttachmentTest
{
protected:
    void TearDown() override
    {
        // The view goes first, while the alerts, panels, devices and media environment that the
        // base class takes down still exist.
        window.reset();
        AttachmentTest::TearDown();
    }
    // Builds the view inside a fresh active window. The layout makes the view a child of that
    // window, so the returned pointer is valid until the window is reset; keyboard input to the
    // zoom popup needs the window active.
    template <class View> View *show()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new View;
        view->setDelegate(&delegate);
        layout->addWidget(view);
        window->resize(520, 500);
        activate(window.get());
        return view;
    }
    // A movie file of the given length (1 s: 30 pictures of 160 × 120 with the tone).
    QString movieFile(const QString &name, int frames = 30, bool withVideo = true)
    {
        TakePlan plan;
        // Zero frames makes a file with sound alone, and the count passed in is then not used.
        // With video, 60 frames make 2 seconds.
        plan.frames = withVideo ? frames : 0;
        if (!withVideo)
            plan.framesPerSecond = 30;
        const QString path = files.filePath(name);
        // EXPECT and not ASSERT, because googletest's fatal assertions can be used only in
        // functions that return void.
        EXPECT_TRUE(writeTake(path, plan).ok);
        return path;
    }
    QString privateFolder() { return VLTemporaryFiles::folder(); }

    QTemporaryDir files;
    // Declared before the window, so it outlives the view that holds a pointer to it.
    CountingDelegate delegate;
    std::unique_ptr<QWidget> window;
};

TEST_F(AttachmentViews, EmbeddedMoviesPlayFromAPrivateCopyThatGoesWithTheNextLoadAndTheView)
{
    auto *view = show<VLMovieBrowserView>();
    const QByteArray data = readAll(movieFile(QStringLiteral("clip.mov")));
    view->setFilenameData(QStringLiteral("Clip.mov"), data);
    // Kept as a string so that the disappearance of the file can be checked after the view has
    // moved on to another one.
    const QString copy = view->tempFilename();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(isPathInside(copy, privateFolder()));
    EXPECT_EQ(readAll(copy), data);
    // Masking with the two read bits must leave nothing: neither the group nor other users may
    // read the copy.
    EXPECT_EQ(QFileInfo(copy).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    ASSERT_TRUE(view->shownMovie());
    EXPECT_NEAR(view->shownMovie()->duration().seconds(), 1.0, 0.1);
    EXPECT_TRUE(view->zoomPopup()->isEnabled());

    view->setFilenameData(QStringLiteral("Other.mov"), data);
    // The second load removes the first copy at once, not at the end of the view's life.
    EXPECT_FALSE(QFileInfo::exists(copy));
    const QString second = view->tempFilename();
    EXPECT_TRUE(QFileInfo::exists(second));
    // Resetting the window deletes the view in it, and the second copy must go along with it.
    window.reset();
    EXPECT_FALSE(QFileInfo::exists(second));
}

TEST_F(AttachmentViews, DataThatIsNoMovieShowsTheEmptyPage)
{
    auto *view = show<VLMovieBrowserView>();
    // The name promises a movie but the content decides: no movie, the zoom disabled and the movie
    // view hidden.
    view->setFilenameData(QStringLiteral("Clip.mov"), QByteArray("this is not a movie"));
    EXPECT_FALSE(view->shownMovie());
    EXPECT_FALSE(view->zoomPopup()->isEnabled());
    EXPECT_FALSE(view->moviePageView()->movieView()->isVisible());
}

TEST_F(AttachmentViews, OnlyTheUsersZoomChoicesReachTheHostAndFitFollowsTheWindow)
{
    auto *view = show<VLMovieBrowserView>();
    view->setScale(-2.0);  // no movie yet: nothing happens
    EXPECT_EQ(view->scale(), 1.0);
    view->setFilenameData(QStringLiteral("Clip.mov"), readAll(movieFile(QStringLiteral("clip.mov"))));
    VLMovieView *movie = view->moviePageView()->movieView();
    // At 100 %: the natural size and the controller, centred.
    EXPECT_EQ(movie->size(), QSize(160, 120 + VLMovieView::ControllerHeight));
    // -2 is the popup's own value for Fit, so a scale set by code must also be reflected in the
    // popup.
    view->setScale(-2.0);
    EXPECT_EQ(view->zoomPopup()->currentData().toInt(), -2);
    view->setScale(0.5);
    EXPECT_EQ(movie->size(), QSize(80, 60 + VLMovieView::ControllerHeight));
    // Two scales were set by code and the host heard of neither; a message here would echo the
    // host's own settings back to it.
    EXPECT_EQ(delegate.movieSettings, 0);

    // The user picks Fit (the first item) with the keyboard: one message.
    view->zoomPopup()->setFocus();
    QTest::keyClick(view->zoomPopup(), Qt::Key_Home);
    EXPECT_EQ(delegate.movieSettings, 1);
    // Remembered so that the last check of this step can prove the resize really changed the
    // visible area. Without it, a window that kept its size would pass as following.
    const QSize visible = view->scrollView()->viewport()->size();
    EXPECT_EQ(movie->size(), visible - QSize(10, 10));
    window->resize(600, 560);
    // The resize has to travel through the layout before the sizes are compared.
    processEvents();
    EXPECT_EQ(movie->size(), view->scrollView()->viewport()->size() - QSize(10, 10));
    EXPECT_NE(view->scrollView()->viewport()->size(), visible);

    // A scale does not follow the window.
    view->setScale(1.0);
    window->resize(500, 480);
    processEvents();
    // 160 × 120 plus the controller's 20, unchanged by the smaller window. The message count also
    // stays at the one choice the user made.
    EXPECT_EQ(movie->size(), QSize(160, 140));
    EXPECT_EQ(delegate.movieSettings, 1);
}

TEST_F(AttachmentViews, TrimItemsNameTheirTimesAndAreOffAtTheEnds)
{
    auto *view = show<VLMovieBrowserView>();
    QAction *first = view->trimItem(VLMediaBrowserView::TrimFromBeginningTag);
    QAction *second = view->trimItem(VLMediaBrowserView::TrimToEndTag);
    // The texts and the enabled state are worked out when the menu is about to open, so the signal
    // is sent by hand, here and again after each change of position.
    emit view->actionMenu()->aboutToShow();
    EXPECT_EQ(first->text(), QStringLiteral("Trim from 0:00 to Selection (0:00)"));
    EXPECT_EQ(second->text(), QStringLiteral("Trim from Selection (0:00) to 0:00"));
    EXPECT_FALSE(first->isEnabled());

    view->setFilenameData(QStringLiteral("Clip.mov"), readAll(movieFile(QStringLiteral("clip.mov"), 60)));
    struct Case {
        double at;
        bool enabled;
        const char *second;
    };
    // Both items are off at either end. At 0:00 the first would cut nothing and the second
    // everything; at the end it is the other way round.
    for (const Case &c : {Case{0.0, false, "Trim from Selection (0:00) to 0:02"},
                          Case{1.0, true, "Trim from Selection (0:01) to 0:02"},
                          Case{2.0, false, "Trim from Selection (0:02) to 0:02"}}) {
        // The end is taken from the player, because the length of an encoded movie can differ
        // slightly from 2.0 seconds.
        view->player()->setCurrentTime(c.at >= 2.0 ? view->player()->duration() : MediaTime::fromSeconds(c.at));
        emit view->actionMenu()->aboutToShow();
        EXPECT_EQ(first->isEnabled(), c.enabled) << c.at;
        EXPECT_EQ(second->isEnabled(), c.enabled) << c.at;
        EXPECT_EQ(second->text(), QString::fromUtf8(c.second)) << c.at;
    }
}

TEST_F(AttachmentViews, ATrimAsksThenWritesTheShorterMovieBackAndTheBoxSilencesOnlyWhenConfirmed)
{
    auto *view = show<VLMovieBrowserView>();
    view->setFilenameData(QStringLiteral("Clip.mov"), readAll(movieFile(QStringLiteral("clip.mov"), 60)));
    const QByteArray before = view->fileData();
    // Half a second into a 2 second clip: cutting the beginning leaves 1.5 seconds. The alert
    // shows whole seconds, so 0.5 appears in its text as 0:00.
    view->player()->setCurrentTime(MediaTime::fromSeconds(0.5));

    // The answer is queued before the action, since the question is asked and answered inside
    // trimMenuAction.
    alerts->answer(Alert::SecondButton, true);  // Cancel, box ticked
    view->trimMenuAction(VLMediaBrowserView::TrimFromBeginningTag);
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().last().informativeText,
              QStringLiteral("The segment from the beginning of the clip to the current selection (0:00) will be "
                             "deleted. This action cannot be undone."));
    EXPECT_EQ(view->fileData(), before);
    // A ticked box counts when the trim is confirmed; after Cancel the preference stays unset.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::SuppressTrimClipPrompt));

    alerts->answer(Alert::FirstButton, true);  // Trim Clip, box ticked
    view->trimMenuAction(VLMediaBrowserView::TrimFromBeginningTag);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(VLRecorderDefaults::SuppressTrimClipPrompt));
    // Writing an edit back also renames the embedded attachment, from Clip.mov to Recording.
    EXPECT_EQ(view->filename(), QStringLiteral("Recording"));
    ASSERT_TRUE(view->shownMovie());
    EXPECT_NEAR(view->shownMovie()->duration().seconds(), 1.5, 0.1);
    EXPECT_NE(view->fileData(), before);

    // Silenced: the next trim cuts at once.
    view->player()->setCurrentTime(MediaTime::fromSeconds(1.0));
    // Cutting from 1.0 to the end of the 1.5 second movie leaves 1.0. No answer is queued, and the
    // alert count stays at 2.
    view->trimMenuAction(VLMediaBrowserView::TrimToEndTag);
    EXPECT_EQ(alerts->shown().size(), 2);
    EXPECT_NEAR(view->shownMovie()->duration().seconds(), 1.0, 0.1);
}

TEST_F(AttachmentViews, AnEditedLinkedMovieReplacesItsFileOrGoesBesideItUnderAFreeName)
{
    auto *view = show<VLMovieBrowserView>();
    const QString linked = movieFile(QStringLiteral("clip.mov"), 60);
    // Set before the import, because it decides whether the view takes in the bytes or keeps just
    // the path.
    view->setLinked(true);
    view->importFromFile(linked);
    // Null, not merely empty: a linked attachment carries no data, and it needs no temporary copy
    // either as it plays from its own file.
    EXPECT_TRUE(view->fileData().isNull());
    EXPECT_TRUE(view->tempFilename().isEmpty());
    ASSERT_TRUE(view->shownMovie());

    // The same codec family (mov): written over the linked file.
    auto shorter = view->shownMovie()->copy();
    // The cut is made on a copy, so the shown movie stays whole until updateMovie replaces it. One
    // of the two seconds goes.
    shorter->deleteSegment({MediaTime::zero(), MediaTime::fromSeconds(1.0)});
    view->updateMovie(shorter);
    EXPECT_EQ(view->filename(), linked);
    // Measured from the file on disk, which proves that the linked file itself was rewritten and
    // not just the movie in memory.
    EXPECT_NEAR(probe(linked).duration, 1.0, 0.15);

    // MPEG-4 (codec 3): beside it, and a file already named so is left alone.
    const QString taken = stringByDeletingPathExtension(linked) + QStringLiteral(".mp4");
    ASSERT_TRUE(writeFile(taken, "someone else's"));
    // The codec preference is read at the next update and chooses the container, which is why the
    // same call now produces an MPEG-4 file.
    UserDefaults::standardUserDefaults().setInteger(3, VLRecorderDefaults::VideoCodec);
    view->updateMovie(view->shownMovie()->copy());
    EXPECT_EQ(readAll(taken), QByteArray("someone else's"));
    // clip.mp4 is taken, so the number 2 is put before the extension. The attachment now links to
    // the new file.
    EXPECT_TRUE(view->filename().endsWith(QStringLiteral("clip 2.mp4"))) << view->filename().toStdString();
    EXPECT_TRUE(view->isLinked());
    // The brand is read from the file's content, so a QuickTime file with a changed extension
    // would not pass.
    EXPECT_EQ(probe(view->filename()).majorBrand, QStringLiteral("isom"));
    EXPECT_TRUE(QFileInfo::exists(linked));
}

TEST_F(AttachmentViews, ASoundsCopyIsNamedByItsContentAndTheCopyOutOffersThatName)
{
    auto *view = show<VLAudioBrowserView>();
    const QByteArray sound = readAll(movieFile(QStringLiteral("sound.mov"), 30, false));
    view->setFilenameData(QStringLiteral("Voice memo"), sound);
    const QString copy = view->tempFilename();
    // The name given has no extension. The content is a QuickTime file, so the private copy is
    // named with .mov, and so is the attachment, as checked below.
    EXPECT_TRUE(copy.endsWith(QStringLiteral("/Voice memo.mov"))) << copy.toStdString();
    EXPECT_TRUE(QFileInfo::exists(copy));
    ASSERT_TRUE(view->shownMovie());
    // A sound has no picture to scale: its view has a fixed width of 315 and the height of the
    // controller alone.
    EXPECT_EQ(view->audioPageView()->movieView()->size(), QSize(315, VLMovieView::ControllerHeight));

    panels->answer({{}, QStringLiteral("kept.mov")});
    view->saveCopyAs();
    ASSERT_EQ(panels->proposedNames().size(), 1);
    EXPECT_EQ(panels->proposedNames().first(), QStringLiteral("Voice memo.mov"));
    EXPECT_EQ(view->filename(), QStringLiteral("Voice memo.mov"));

    // Other data: the renamed copy goes.
    view->setFilenameData(QStringLiteral("Other"), sound);
    // The view must keep track of the copy under its new name, or the renamed file would be left
    // behind here.
    EXPECT_FALSE(QFileInfo::exists(copy));
    // A linked file keeps its name: never renamed, moved or adopted.
    const QString linked = files.filePath(QStringLiteral("bare"));
    // The same sound without an extension. Content that would rename a private copy must leave the
    // user's own file where it is.
    ASSERT_TRUE(QFile::copy(files.filePath(QStringLiteral("sound.mov")), linked));
    view->setLinked(true);
    view->importFromFile(linked);
    EXPECT_TRUE(QFileInfo::exists(linked));
    EXPECT_TRUE(view->tempFilename().isEmpty());
}

TEST(AudioViewFormats, EditedSoundsAreNamedByTheirContainer)
{
    struct Case {
        int codec;
        const char *extension;
        VLRecorderExportFormat::Kind kind;
    };
    // Codecs 2, 3 and 5 leave the QuickTime container; 0, 1 and 4 stay in it. Extension and kind
    // are checked together because the name has to match what the export writes.
    for (const Case &c : {Case{0, "mov", VLRecorderExportFormat::FlattenedMovie},
                          Case{1, "mov", VLRecorderExportFormat::FlattenedMovie},
                          Case{2, "m4a", VLRecorderExportFormat::MPEG4Export},
                          Case{3, "aif", VLRecorderExportFormat::AIFFExport},
                          Case{4, "mov", VLRecorderExportFormat::FlattenedMovie},
                          Case{5, "aif", VLRecorderExportFormat::AIFFExport}}) {
        const VLRecorderExportFormat format = VLAudioBrowserView::updateFormatForCodec(c.codec);
        EXPECT_EQ(format.extension, QString::fromLatin1(c.extension)) << c.codec;
        EXPECT_EQ(format.kind, c.kind) << c.codec;
    }
}

// A plain picture without alpha. Tests pass different sizes so that the size alone tells which
// picture is being shown.
QImage testPicture(QSize size = QSize(40, 30))
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    return picture;
}

TEST_F(AttachmentViews, AWrappedPictureLoadsAndIsUnwrappedIntoTheAttachmentOnce)
{
    auto *view = show<VLImageBrowserView>();
    const QByteArray tiff = VLImageFileWrapper::lzwTiff(testPicture());
    view->setFilenameData(QStringLiteral("Pasteboard Image.tiff"), VLImageFileWrapper::wrap(tiff));
    EXPECT_EQ(view->imagePageView()->image().size(), QSize(40, 30));
    // The attachment now holds the bare TIFF. As its content is no longer what the host handed
    // over, the host is told, exactly once.
    EXPECT_EQ(view->fileData(), tiff);
    EXPECT_EQ(delegate.fileChanges, 1);
    EXPECT_TRUE(view->zoomPopup()->isEnabled());

    // Neither a picture nor a wrapped one: an empty page, and nobody told.
    view->setFilenameData(QStringLiteral("junk"), QByteArray("VLFW but not really"));
    // The junk begins with the wrapper's marker, yet the marker alone must not make it count as a
    // wrapped picture.
    EXPECT_TRUE(view->imagePageView()->image().isNull());
    EXPECT_FALSE(view->zoomPopup()->isEnabled());
    EXPECT_EQ(delegate.fileChanges, 1);
}

TEST_F(AttachmentViews, ALinkedPictureKeepsOnlyItsPath)
{
    auto *view = show<VLImageBrowserView>();
    const QString path = files.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(testPicture().save(path));
    view->setLinked(true);
    view->importFromFile(path);
    EXPECT_TRUE(view->fileData().isNull());
    EXPECT_EQ(view->filename(), path);
    // The picture is shown although the attachment holds no bytes, so it was read through the
    // path.
    EXPECT_EQ(view->imagePageView()->image().size(), QSize(40, 30));
    EXPECT_EQ(delegate.fileChanges, 1);
    // Copied instead, the bytes come unchanged.
    view->setLinked(false);
    view->importFromFile(path);
    // Compared with the file byte for byte: a PNG stays a PNG and is not encoded again. The name
    // shrinks from the full path to its last part.
    EXPECT_EQ(view->fileData(), readAll(path));
    EXPECT_EQ(view->filename(), QStringLiteral("photo.png"));
}

TEST_F(AttachmentViews, DroppedImageDataReplacesAfterTheQuestionUnlessTheViewIsEmptyOrTheUserSaidNotToAsk)
{
    auto *view = show<VLImageBrowserView>();
    // Empty: no question; the picture is kept under "Pasteboard Image.tiff" in our own folder.
    view->confirmReplaceWithImage(testPicture());
    EXPECT_TRUE(alerts->shown().isEmpty());
    // Named by the title, with a number when an earlier file has the name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Pasteboard Image( \\d+)?\\.tiff$")).match(lastPathComponent(view->filename())).hasMatch())
        << view->filename().toStdString();
    EXPECT_TRUE(isPathInside(view->filename(), privateFolder()));
    // Stored wrapped, and unwrapped again as it is shown: the attachment holds the TIFF itself.
    const QByteArray first = view->fileData();
    EXPECT_EQ(QImage::fromData(first, "TIFF").size(), QSize(40, 30));

    // Cancel with the box ticked: nothing changes, the preference neither.
    alerts->answer(Alert::SecondButton, true);
    view->confirmReplaceWithImage(testPicture(QSize(10, 10)));
    // The first alert of this test, which also shows that filling the empty view asked nothing.
    // Its text names the current file by its last part, whatever number it was given.
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().first().messageText,
              QStringLiteral("Replace %1 with dragged image?").arg(lastPathComponent(view->filename())));
    EXPECT_EQ(view->fileData(), first);
    EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey(VLFileBrowserView::DontAskBeforeReplacingKey));

    // Replace with the box: replaced, and not asked again.
    alerts->answer(Alert::FirstButton, true);
    view->confirmReplaceWithImage(testPicture(QSize(10, 10)));
    EXPECT_EQ(view->imagePageView()->image().size(), QSize(10, 10));
    EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey(VLFileBrowserView::DontAskBeforeReplacingKey));
    // No answer is queued for this one: the count stays at 2 and the 12 × 12 picture is shown at
    // once.
    view->confirmReplaceWithImage(testPicture(QSize(12, 12)));
    EXPECT_EQ(alerts->shown().size(), 2);
    EXPECT_EQ(view->imagePageView()->image().size(), QSize(12, 12));
}

TEST_F(AttachmentViews, APictureIsFittedInTheVisibleAreaAndPrintedAloneOnThePaper)
{
    auto *view = show<VLImageBrowserView>();
    // Twice as wide as high, so in this window the width is what limits the enlargement.
    view->setFilenameData(QStringLiteral("small.tiff"), VLImageFileWrapper::lzwTiff(testPicture(QSize(20, 10))));
    VLImageBrowserPageView *page = view->imagePageView();
    const QSize visible = view->scrollView()->viewport()->size();
    // Fit (the view's first zoom): the small picture is enlarged into the visible area less 10.
    EXPECT_NEAR(page->imageSize().width(), visible.width() - 10, 1.0);
    // In page coordinates with y running down, so the bottom margin of 6 is measured against the
    // page height. The extra 0.5 allows for rounding.
    const QRectF drawn = page->imageRect();
    EXPECT_GE(drawn.left(), 6);
    EXPECT_LE(drawn.bottom(), page->height() - 6 + 0.5);

    QTemporaryDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(QStringLiteral("page.pdf")));
    // The print panel is replaced by one that agrees without opening. The hook is static and
    // shared by all picture views, so the previous panel is put back right after printing.
    auto previous = VLImageBrowserView::setPrintPanel([](QPrinter &, QWidget *) { return true; });
    view->print(&printer);
    VLImageBrowserView::setPrintPanel(previous);
    // The controls must be visible on screen once printing has ended.
    EXPECT_TRUE(view->controlsView()->isVisible());
    QProcess pdfinfo;
    // Needs the pdfinfo program on the test machine. Both of its output streams are kept so that a
    // failure shows what it said.
    pdfinfo.start(QStringLiteral("pdfinfo"), {out.filePath(QStringLiteral("page.pdf"))});
    ASSERT_TRUE(pdfinfo.waitForFinished(20000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput() + pdfinfo.readAllStandardError());
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages: +1\\n")))) << info.toStdString();
}

TEST_F(AttachmentViews, ACopyOutNeverDestroysAFileAlreadyThere)
{
    auto *view = show<VLMovieBrowserView>();
    // The bytes need not be a movie here: the copy out writes the attachment's data as it is.
    view->setFilenameData(QStringLiteral("Clip.mov"), QByteArray("movie bytes"));
    const QString free = files.filePath(QStringLiteral("copy.mov"));
    EXPECT_TRUE(view->saveCopyTo(free));
    EXPECT_EQ(readAll(free), QByteArray("movie bytes"));
    const QString taken = files.filePath(QStringLiteral("taken.mov"));
    ASSERT_TRUE(writeFile(taken, "precious"));
    EXPECT_FALSE(view->saveCopyTo(taken));
    EXPECT_EQ(readAll(taken), QByteArray("precious"));
    // Nor one behind a link.
    const QString link = files.filePath(QStringLiteral("link.mov"));
    // On Linux this makes a symbolic link. Writing through it would overwrite the target, so the
    // target's content is checked and not just the answer.
    ASSERT_TRUE(QFile::link(taken, link));
    EXPECT_FALSE(view->saveCopyTo(link));
    EXPECT_EQ(readAll(taken), QByteArray("precious"));
}

// A drop as the page gets it from Qt.
bool drop(QWidget *page, const QStringList &paths, Qt::DropActions offered)
{
    // Lives on the stack and is gone when this returns, so the page must take what it needs while
    // it handles the events.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    // A refused drag enter ends the drop here, as Qt sends no drop to a widget that did not accept
    // the drag.
    if (!enter.isAccepted())
        return false;
    QDropEvent event(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &event);
    return event.isAccepted();
}

TEST_F(AttachmentViews, ADroppedFileIsTakenAfterTheDropReturnsLinkedOnlyForALinkOnlySource)
{
    auto *view = show<VLMovieBrowserView>();
    const QString clip = movieFile(QStringLiteral("clip.mov"));
    ASSERT_TRUE(drop(view->pageView(), {clip}, Qt::LinkAction));
    // Not yet: the view's question comes after the drag has ended.
    EXPECT_TRUE(view->filename().isEmpty());
    // Runs the deferred import. As the view was empty, no question is asked.
    processEvents();
    EXPECT_EQ(view->filename(), clip);
    EXPECT_TRUE(view->isLinked());
    EXPECT_TRUE(alerts->shown().isEmpty());

    // A second drop on a view with a movie asks first; copied this time.
    alerts->answer(Alert::FirstButton);
    // The same file, now offered for copying too, so the copy wins: the link flag is cleared and
    // the bytes are taken in. The queued answer is used up by processEvents, where the question is
    // asked.
    ASSERT_TRUE(drop(view->pageView(), {clip}, Qt::CopyAction | Qt::LinkAction));
    processEvents();
    ASSERT_EQ(alerts->shown().size(), 1);
    EXPECT_EQ(alerts->shown().first().messageText, QStringLiteral("Replace clip.mov with clip.mov?"));
    EXPECT_FALSE(view->isLinked());
    EXPECT_EQ(view->fileData(), readAll(clip));

    // Refused: two files, another type, a page not editable.
    EXPECT_FALSE(drop(view->pageView(), {clip, clip}, Qt::CopyAction));
    // This file was never created; its extension is enough for the refusal.
    EXPECT_FALSE(drop(view->pageView(), {files.filePath(QStringLiteral("notes.txt"))}, Qt::CopyAction));
    // Last, because from here on the page refuses even the clip it accepted before.
    view->setEditable(false);
    EXPECT_FALSE(drop(view->pageView(), {clip}, Qt::CopyAction));
}

TEST_F(AttachmentViews, APictureIsDraggedOutAsACopyNamedLikeTheAttachmentAndAsTiff)
{
    auto *view = show<VLImageBrowserView>();
    const QString path = files.filePath(QStringLiteral("holiday.png"));
    ASSERT_TRUE(testPicture().save(path));
    view->importFromFile(path);
    // The caller owns the drag data. The file it points to belongs to the private folder and
    // outlives it.
    std::unique_ptr<QMimeData> data(view->imagePageView()->dragData());
    ASSERT_TRUE(data);
    ASSERT_EQ(data->urls().size(), 1);
    const QString copy = data->urls().first().toLocalFile();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^holiday( \\d+)?\\.png$")).match(lastPathComponent(copy)).hasMatch())
        << copy.toStdString();
    EXPECT_TRUE(isPathInside(copy, privateFolder()));
    // The drag carries two forms: the file with the original PNG bytes, and the picture converted
    // to TIFF for receivers that want image data.
    EXPECT_EQ(readAll(copy), readAll(path));
    EXPECT_EQ(QImage::fromData(data->data(QStringLiteral("image/tiff"))).size(), QSize(40, 30));
    // A second drag takes a free name; the first copy stays.
    std::unique_ptr<QMimeData> again(view->imagePageView()->dragData());
    ASSERT_TRUE(again);
    // A fresh name for each drag keeps the second from overwriting a file that the receiver of the
    // first may still be reading.
    EXPECT_NE(again->urls().first().toLocalFile(), copy);
    EXPECT_TRUE(QFileInfo::exists(copy));
}

}  // namespace
