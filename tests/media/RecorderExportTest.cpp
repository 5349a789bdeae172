// Export of the recording and the picture: every file kind by mode and setting, read back by ffprobe
// (container, codecs, size, duration within a picture) and tiffinfo, with the default name and
// extension; writes that fail keep what was at the path and show the sheet; the progress sheet.
#include "MediaFiles.h"
#include "RecorderFixture.h"
#include "VLEditableMovie.h"
#include "VLFakeCamera.h"
#include "VLMovieExporter.h"
#include "VLMovieFile.h"
#include "VLRecorderImageView.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProgressDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <unistd.h>

using namespace media_test;

namespace {

// The duration check allows a difference of about 0.033 s, one picture at 30 a second, because the
// last picture or block of sound need not end exactly where the recording does.
constexpr double FrameSeconds = 1.0 / 30;
const QString MovFamily = QStringLiteral("mov,mp4,m4a,3gp,3g2,mj2");

// A recording made of one take of a second, written straight by the writer: pictures from the fake
// camera at 160 × 120 and its tone at 48 000 Hz. Audio mode's recording uses only its sound.
class RecorderExport : public RecorderTest
{
protected:
    // Runs before each test, in a new temporary folder, so a test can compare the folder's whole
    // listing with a fixed list. A fatal failure here keeps the test body from running, so the
    // tests may rely on the take being there.
    void SetUp() override
    {
        RecorderTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_take = m_files.path() + QStringLiteral("/take.mov");
        TakePlan plan;
        plan.sampleRate = 16000;
        ASSERT_TRUE(writeTake(m_take, plan).ok);
        media().plugCamera();
        media().plugMicrophone();
    }
    // Gives a new movie over the take at each call. For sound alone it copies the take's first
    // segment, marks the copy as having no pictures and puts it into an empty movie; the movie
    // read from the file is dropped.
    std::shared_ptr<VLEditableMovie> recording(bool withPictures)
    {
        auto movie = VLEditableMovie::movieWithFile(m_take);
        if (!withPictures) {
            auto sound = std::make_shared<VLEditableMovie>();
            VLEditableMovie::Segment segment = movie->segments().first();
            segment.hasVideo = false;
            // The size goes along with hasVideo, so the segment doesn't claim a picture size while
            // it has no pictures.
            segment.naturalSize = QSize();
            sound->appendSegment(segment);
            return sound;
        }
        return movie;
    }
    // Sets the mode first and then builds the mode's child windows, the order the host's mode
    // buttons use in the end-to-end test. Settings a test wants are written before this call.
    VLRecorderController &recorderIn(int mode)
    {
        VLRecorderController &r = recorder();
        r.setMode(mode);
        r.setupChildWindows();
        return r;
    }
    // The picture mode's picture, taken with the shutter.
    void takePicture(VLRecorderController &r)
    {
        // With the countdown skipped, 300 ms after the press are enough; the end-to-end test,
        // which keeps the countdown, waits 2700 ms for its picture.
        UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::Skip321Countdown);
        advance(100);
        pressRecord();
        advance(300);
        // A fatal assertion returns without a value, so this helper has to be void and hands the
        // picture over through the recorder. It leaves only this helper: after a failure the
        // calling test still goes on.
        ASSERT_FALSE(r.stillImage().isNull());
    }
    QString path(const QString &name) { return m_files.path() + QLatin1Char('/') + name; }
    // Hidden files are included so that a partial file under a dotted name would show up too.
    // Folders are not listed. The names come sorted, so expected lists must be in order: "out.mov"
    // before "take.mov".
    QStringList filesHere() { return QDir(m_files.path()).entryList(QDir::Files | QDir::Hidden); }

    // Owns the folder and removes it with all its files when the fixture is destroyed, after each
    // test.
    QTemporaryDir m_files;
    QString m_take;
};

// ---- movies and sound

struct MovieCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters and digits.
    const char *name;
    int mode;
    int setting;            // "RecorderVideoCodec" or "RecorderAudioCodec"
    int soundSetting;       // "RecorderVideoAudioCodec" (movie mode)
    const char *extension;  // empty: none
    // All the mov family's files share one format name, so this brand is what tells a mov from an
    // mp4 or an m4a.
    const char *brand;      // the mov family's major brand; empty for another container
    const char *formatName;
    // In the order of the file's streams, pictures before sound; the comparison is exact, so a
    // swapped or extra stream fails.
    QStringList codecs;
    QSize size;             // empty: no pictures
    int sampleRate;
    int channels;
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct. Without it a failing case is printed as raw bytes.
void PrintTo(const MovieCase &c, std::ostream *os)
{
    *os << c.name;
}

// The parameter is mixed in through WithParamInterface because the fixture already has its test
// base through RecorderExport.
class RecorderMovieExport : public RecorderExport, public ::testing::WithParamInterface<MovieCase>
{
};

// Each row writes its settings, gives the recorder the same one-second take and exports it, so
// differences between the files come from the mode and the settings alone.
TEST_P(RecorderMovieExport, WritesTheKindTheSettingsSelect)
{
    const MovieCase &c = GetParam();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Movie mode reads two settings, one for pictures and one for sound. Audio mode has a single
    // one, so soundSetting is not used in the audio rows and stands at 0 there.
    if (c.mode == VLRecorderController::MovieMode) {
        defaults.setInteger(c.setting, VLRecorderDefaults::VideoCodec);
        defaults.setInteger(c.soundSetting, VLRecorderDefaults::VideoAudioCodec);
    } else {
        defaults.setInteger(c.setting, VLRecorderDefaults::AudioCodec);
    }
    VLRecorderController &r = recorderIn(c.mode);
    r.setMovie(recording(c.mode == VLRecorderController::MovieMode));

    // Preset to a value the recorder would not give, so the checks can tell a name or extension
    // that was written from one left alone.
    QString name = QStringLiteral("unset");
    QString extension = QStringLiteral("unset");
    r.getDefaultFileName(&name, &extension);
    EXPECT_EQ(name, QStringLiteral("Recording"));
    // Where the table has none, the caller's value stays.
    EXPECT_EQ(extension.toStdString(), *c.extension ? c.extension : "unset");

    const QString target = path(*c.extension ? QStringLiteral("out.") + QString::fromLatin1(c.extension)
                                              : QStringLiteral("out"));
    // Fatal, since without a file the probe and the checks below would have nothing to read.
    ASSERT_TRUE(r.writeToFile(target, false, window()));
    EXPECT_TRUE(alerts().shown().isEmpty());
    const Probe found = probe(target);
    ASSERT_TRUE(found.ok);
    // Turned into std::string so that the text is compared; two plain character pointers would be
    // compared by address.
    EXPECT_EQ(found.formatName.toStdString(), c.formatName);
    EXPECT_EQ(found.majorBrand.toStdString(), c.brand);
    EXPECT_EQ(found.codecs, c.codecs);
    EXPECT_EQ(found.size, c.size);
    EXPECT_EQ(found.sampleRate, c.sampleRate);
    EXPECT_EQ(found.channels, c.channels);
    EXPECT_NEAR(found.duration, r.movie()->duration().seconds(), FrameSeconds);
    // Only the file asked for: no partial file is left beside it.
    EXPECT_EQ(filesHere(), (QStringList{QFileInfo(target).fileName(), QStringLiteral("take.mov")}));
}

// A major brand is four characters long, so the shorter ones are padded with spaces: two after
// "qt", one after "M4A". The comparison is exact, so the spaces must stay.
const char *const Mov = "qt  ";
const char *const Mp4 = "isom";
const char *const M4a = "M4A ";
// A default QSize is -1 × -1, not 0 × 0. The probe of a file without pictures has to give this
// same value to compare equal.
const QSize NoPictures;
const QStringList H264Aac = {QStringLiteral("h264"), QStringLiteral("aac")};
const QStringList Mpeg4Aac = {QStringLiteral("mpeg4"), QStringLiteral("aac")};

// Read a row as mode, setting and sound setting, then what the file must hold. MovieCodec4 is
// movie mode with video setting 4 and sound setting 1: an mp4 with mpeg4 pictures at 320 × 240 and
// AAC at 48 000 Hz. In movie mode sound setting 0 gives 22 050 Hz and 1 gives 48 000; setting 2
// gives ALAC in a mov.
INSTANTIATE_TEST_SUITE_P(
    Settings, RecorderMovieExport,
    ::testing::Values(
        // Movie mode: the MPEG-4 compressions are exported as mp4 files, the others flattened as mov.
        MovieCase{"MovieCodec0", 1, 0, 0, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2", H264Aac, QSize(640, 480), 22050, 1},
        MovieCase{"MovieCodec1", 1, 1, 1, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2", H264Aac, QSize(320, 240), 48000, 1},
        MovieCase{"MovieCodec2", 1, 2, 0, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2", H264Aac, QSize(160, 120), 22050, 1},
        MovieCase{"MovieCodec3", 1, 3, 0, "mp4", Mp4, "mov,mp4,m4a,3gp,3g2,mj2", Mpeg4Aac, QSize(640, 480), 22050, 1},
        MovieCase{"MovieCodec4", 1, 4, 1, "mp4", Mp4, "mov,mp4,m4a,3gp,3g2,mj2", Mpeg4Aac, QSize(320, 240), 48000, 1},
        // ALAC sound becomes AAC in an mp4.
        MovieCase{"MovieCodec5", 1, 5, 2, "mp4", Mp4, "mov,mp4,m4a,3gp,3g2,mj2", Mpeg4Aac, QSize(160, 120), 48000, 1},
        MovieCase{"MovieCodec6Lossless", 1, 6, 2, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2",
                  {QStringLiteral("utvideo"), QStringLiteral("alac")}, QSize(160, 120), 48000, 1},
        MovieCase{"MovieCodec7Uncompressed", 1, 7, 0, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2",
                  {QStringLiteral("rawvideo"), QStringLiteral("aac")}, QSize(160, 120), 22050, 1},
        // A value outside the table: flattened, with the standard compression at the picture's size.
        MovieCase{"MovieCodecOutsideTheTable", 1, 9, 9, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2", H264Aac, QSize(160, 120),
                  48000, 1},
        // Audio mode.
        MovieCase{"Audio0VoiceMov", 2, 0, 0, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2", {QStringLiteral("aac")}, NoPictures,
                  22050, 1},
        MovieCase{"Audio1HighMov", 2, 1, 0, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2", {QStringLiteral("aac")}, NoPictures,
                  48000, 1},
        MovieCase{"Audio2VoiceM4a", 2, 2, 0, "m4a", M4a, "mov,mp4,m4a,3gp,3g2,mj2", {QStringLiteral("aac")}, NoPictures,
                  22050, 1},
        MovieCase{"Audio3HighM4a", 2, 3, 0, "m4a", M4a, "mov,mp4,m4a,3gp,3g2,mj2", {QStringLiteral("aac")}, NoPictures,
                  48000, 1},
        MovieCase{"Audio4AlacMov", 2, 4, 0, "mov", Mov, "mov,mp4,m4a,3gp,3g2,mj2", {QStringLiteral("alac")}, NoPictures,
                  48000, 1},
        MovieCase{"Audio5Aiff", 2, 5, 0, "aif", "", "aiff", {QStringLiteral("pcm_s16be")}, NoPictures, 48000, 1},
        MovieCase{"AudioOutsideTheTable", 2, 9, 0, "", Mov, "mov,mp4,m4a,3gp,3g2,mj2", {QStringLiteral("aac")},
                  NoPictures, 48000, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- pictures

struct PictureCase {
    const char *name;
    int format;              // "RecorderPictureExportFormat"
    double quality;          // "RecorderJPEGExportQuality"; below 0: absent
    const char *extension;
    const char *readAs;      // QImageReader's name for the format
    const char *tiffScheme;  // what tiffinfo says of the compression; empty: not a TIFF
    // The first entry of the quantization table, which shows the quality used. With the usual
    // libjpeg scaling the standard 16 stays 16 at quality 50, falls to the minimum of 1 at 100,
    // and at the lowest quality is scaled to 800 and capped at 255.
    int firstQuantizer;      // of a JPEG; 0: not a JPEG
};

void PrintTo(const PictureCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderPictureExport : public RecorderExport, public ::testing::WithParamInterface<PictureCase>
{
};

// Takes a picture with the fake camera, saves it in the row's format and reads it back, checking
// the format by the file and not by its extension alone.
TEST_P(RecorderPictureExport, WritesTheFormatTheSettingSelects)
{
    const PictureCase &c = GetParam();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setInteger(c.format, VLRecorderDefaults::PictureExportFormat);
    // A negative quality leaves the key unwritten, which differs from storing 0. The row for the
    // absent quality needs no value left over from an earlier test.
    if (c.quality >= 0)
        defaults.setFloat(float(c.quality), VLRecorderDefaults::JPEGExportQuality);
    VLRecorderController &r = recorderIn(VLRecorderController::PictureMode);
    takePicture(r);

    QString name;
    QString extension = QStringLiteral("unset");
    r.getDefaultFileName(&name, &extension);
    EXPECT_EQ(name, QStringLiteral("Picture"));
    EXPECT_EQ(extension.toStdString(), *c.extension ? c.extension : "unset");

    // The row without an extension still needs a file name; it is saved as "picture.tif" because a
    // TIFF is expected there.
    const QString target = path(QStringLiteral("picture.") + QString::fromLatin1(*c.extension ? c.extension : "tif"));
    ASSERT_TRUE(r.writeToFile(target, true, nullptr));
    QImageReader reader(target);
    EXPECT_EQ(reader.format().toStdString(), c.readAs);
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), r.stillImage().size());
    // An empty scheme means the row is no TIFF, and tiffinfo is not asked about it.
    if (*c.tiffScheme) {
        EXPECT_EQ(tiffCompression(target).toStdString(), c.tiffScheme);
    }
    if (c.firstQuantizer) {
        EXPECT_EQ(jpegFirstQuantizer(target), c.firstQuantizer);
    }
    // Format 1 is JPEG, whose pixels change in saving. Both pictures are brought to one pixel
    // format first, since QImage counts pictures of different formats as unequal even when their
    // colours match.
    if (c.format != 1) {  // lossless: the very picture taken
        EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), r.stillImage().convertToFormat(QImage::Format_RGB32));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RecorderPictureExport,
    ::testing::Values(PictureCase{"Png", 0, -1, "png", "png", "", 0},
                      PictureCase{"JpegAtHalfQuality", 1, 0.5, "jpg", "jpeg", "", 16},
                      PictureCase{"JpegAtFullQuality", 1, 1.0, "jpg", "jpeg", "", 1},
                      // Never set, the factor reads 0.0: the lowest quality.
                      PictureCase{"JpegWithTheQualityAbsent", 1, -1, "jpg", "jpeg", "", 255},
                      PictureCase{"TiffWithLzw", 2, -1, "tif", "tiff", "LZW", 0},
                      PictureCase{"OutsideTheTablePlainTiff", 7, -1, "", "tiff", "None", 0}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- failures

TEST_F(RecorderExport, AFailedWriteKeepsTheFileThatWasThereAndShowsTheSheet)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    r.setMovie(recording(true));
    const QString target = path(QStringLiteral("Recording.mov"));
    QFile before(target);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("the recording saved yesterday");
    before.close();
    // The file is already in place when the recording is emptied, so the failing write meets an
    // existing target.
    r.deleteAll();  // nothing left to write
    EXPECT_FALSE(r.writeToFile(target, false, nullptr));
    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(alerts().shown().size(), 1);
    EXPECT_EQ(alerts().shown().first().messageText, QStringLiteral("The file could not be saved."));
    EXPECT_EQ(alerts().shown().first().buttons, QStringList{QStringLiteral("OK")});
    // The alert is a sheet even though no window was passed to writeToFile.
    EXPECT_TRUE(alerts().shownAsSheet().first());
    QFile after(target);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("the recording saved yesterday"));
    EXPECT_EQ(filesHere(), (QStringList{QStringLiteral("Recording.mov"), QStringLiteral("take.mov")}));
}

// Calls the exporter directly, as none of the recorder's settings in the table above pairs an mp4
// with raw pictures. The target holds a file beforehand, so the test shows both that it survives
// and that the half-written one is gone.
TEST_F(RecorderExport, AnEncoderThatRefusesHalfWayLeavesNoPartialFile)
{
    const QString target = path(QStringLiteral("kept.mp4"));
    QFile before(target);
    ASSERT_TRUE(before.open(QIODevice::WriteOnly));
    before.write("kept");
    before.close();
    // An mp4 file cannot carry raw pictures: the writer fails once it has made its file.
    VLMovieEncoding encoding;
    encoding.container = QStringLiteral("mp4");
    encoding.videoEncoder = QStringLiteral("rawvideo");
    encoding.videoPixelFormat = QStringLiteral("rgb24");
    QString error;
    EXPECT_FALSE(VLMovieExporter::write(*recording(true), target, encoding, &error));
    EXPECT_FALSE(error.isEmpty());
    QFile after(target);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("kept"));
    // The whole listing is compared, so a leftover partial file fails under whatever name it was
    // given.
    EXPECT_EQ(filesHere(), (QStringList{QStringLiteral("kept.mp4"), QStringLiteral("take.mov")}));
}

struct UnwritableCase {
    const char *name;
    bool movie;
    bool readOnlyFolder;  // else a file stands where the folder would be
};

void PrintTo(const UnwritableCase &c, std::ostream *os)
{
    *os << c.name;
}

class RecorderUnwritableExport : public RecorderExport, public ::testing::WithParamInterface<UnwritableCase>
{
};

// Makes "folder" a place where no file can be created, in one of two ways, and then exports a
// movie or a picture into it.
TEST_P(RecorderUnwritableExport, ShowsTheSheetAndAnswersNo)
{
    const UnwritableCase &c = GetParam();
    QString folder = path(QStringLiteral("folder"));
    if (c.readOnlyFolder) {
        // The superuser is not held back by permission bits, so the write would succeed. The check
        // comes before the folder is made, so a skipped test leaves nothing behind.
        if (::geteuid() == 0)
            GTEST_SKIP() << "the superuser writes into read-only folders";
        ASSERT_TRUE(QDir().mkdir(folder));
        // Read and execute stay, so the folder can still be entered and listed by the check below;
        // without write no file can be created in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    } else {
        // A plain file takes the folder's name, so a path such as "folder/Recording.mov" runs
        // through something that is not a directory. The file is closed at the end of this block.
        QFile file(folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    VLRecorderController &r = recorderIn(c.movie ? VLRecorderController::MovieMode : VLRecorderController::PictureMode);
    if (c.movie)
        r.setMovie(recording(true));
    else
        takePicture(r);
    EXPECT_FALSE(r.writeToFile(folder + (c.movie ? QStringLiteral("/Recording.mov") : QStringLiteral("/Picture.png")),
                               false, window()));
    ASSERT_EQ(alerts().shown().size(), 1);
    EXPECT_EQ(alerts().shown().first().messageText, QStringLiteral("The file could not be saved."));
    if (c.readOnlyFolder) {
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // Write permission is given back so that the temporary folder can be removed with whatever
        // is inside.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, RecorderUnwritableExport,
                         ::testing::Values(UnwritableCase{"MovieIntoAFileForAFolder", true, false},
                                           UnwritableCase{"PictureIntoAFileForAFolder", false, false},
                                           UnwritableCase{"MovieIntoAReadOnlyFolder", true, true},
                                           UnwritableCase{"PictureIntoAReadOnlyFolder", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(RecorderExport, NothingToWriteFailsInEveryMode)
{
    VLRecorderController &r = recorderIn(VLRecorderController::PictureMode);
    EXPECT_FALSE(r.writeToFile(path(QStringLiteral("none.png")), false, nullptr));  // no picture yet
    // After this the recorder has no mode, which the next write and the default name are then
    // tried with.
    r.cleanup();
    EXPECT_FALSE(r.writeToFile(path(QStringLiteral("none.mov")), false, nullptr));  // no mode
    QString name = QStringLiteral("kept");
    QString extension = QStringLiteral("kept");
    // Without a mode neither string is touched: both keep the caller's "kept".
    r.getDefaultFileName(&name, &extension);
    EXPECT_EQ(name, QStringLiteral("kept"));
    EXPECT_EQ(extension, QStringLiteral("kept"));
    // One alert for each of the two failed writes; asking for the default name adds none.
    EXPECT_EQ(alerts().shown().size(), 2);
    EXPECT_EQ(filesHere(), QStringList{QStringLiteral("take.mov")});
}

// Counts the progress sheets shown while it lives.
class ProgressSpy : public QObject
{
public:
    // A filter on the application sees the events of the widgets in its thread, so the spy needs
    // no pointer to a dialog that writeToFile makes and removes itself.
    ProgressSpy() { qApp->installEventFilter(this); }
    ~ProgressSpy() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The show events of the dialog's own label, bar and button fail the cast, so one sheet
        // counts once.
        if (event->type() == QEvent::Show && qobject_cast<QProgressDialog *>(watched))
            ++shown;
        // False passes the event on; true would swallow it and change the behaviour being watched.
        return false;
    }
};

// Each write has its own spy in its own block, so the counts start at 0 and don't add up: none
// without a window, one with it.
TEST_F(RecorderExport, TheProgressSheetShowsOnlyWithAWindowAndIsGoneAfterwards)
{
    VLRecorderController &r = recorderIn(VLRecorderController::MovieMode);
    r.setMovie(recording(true));
    {
        ProgressSpy spy;
        ASSERT_TRUE(r.writeToFile(path(QStringLiteral("quiet.mov")), false, nullptr));
        EXPECT_EQ(spy.shown, 0);
    }
    {
        ProgressSpy spy;
        ASSERT_TRUE(r.writeToFile(path(QStringLiteral("shown.mov")), true, window()));
        EXPECT_EQ(spy.shown, 1);
    }
    processEvents();
    // A dialog is a top-level widget even when it has a parent, so a sheet left open would be in
    // this list. A hidden one does not fail the check.
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog *>(widget) && widget->isVisible());
    // Writing over a file replaces it whole.
    ASSERT_TRUE(r.writeToFile(path(QStringLiteral("shown.mov")), false, nullptr));
    // The last write went to a path that already held a movie; that the probe can read it shows
    // the result is a complete file.
    EXPECT_TRUE(probe(path(QStringLiteral("shown.mov"))).ok);
}

}  // namespace
