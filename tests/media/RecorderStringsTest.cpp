// The framework's strings table ships inside the library, parses, and holds the texts the recorder
// shows (a table that does not parse would be dropped and every text shown by its key); its sounds
// ship there too.
#include "PropertyList.h"
#include "VLQTKit.h"
#include "VLQtSoundPlayer.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(RecorderStrings, TheTableParsesAndHoldsTheRecordersTexts)
{
    VLQTKit::initializeResources();
    QFile file(QStringLiteral(":/VLQTKit/strings/AV Recorder.strings"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    PropertyList::Error error;
    const QVariantMap table = PropertyList::readStringsTable(file.readAll(), &error);
    ASSERT_FALSE(error.isError()) << error.toString().toStdString();
    for (const char *key : {"None", "Record", "Show Settings", "Trim", "The device is no longer connected.",
                            "The camera could not be opened.", "Nothing was recorded.",
                            "The encoder \"%1\" is not available.", "The file is not a movie that can be opened.",
                            "Segment from Selection (%@) to %@", "The file could not be saved.", "H.264, 640 × 480",
                            "The segment from the current selection (%@) to the end of the clip (%@) will be deleted. "
                            "This action cannot be undone."}) {
        EXPECT_FALSE(table.value(QString::fromUtf8(key)).toString().isEmpty()) << key;
    }
}

}  // namespace

namespace {

// The recorder's cues ship inside the library as WAV files a sound effect can play: 16-bit PCM.
TEST(RecorderSounds, TheCuesAreShortWavFilesInTheLibrary)
{
    VLQTKit::initializeResources();
    for (const char *name : {"bell 2", "RecordingSound", "ShutterSound"}) {
        QFile file(VLQtSoundPlayer::soundPath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray data = file.readAll();
        ASSERT_GT(data.size(), 44) << name;
        EXPECT_EQ(data.mid(0, 4), QByteArray("RIFF")) << name;
        EXPECT_EQ(data.mid(8, 8), QByteArray("WAVEfmt ")) << name;
        const auto u16 = [&data](int at) { return int(uchar(data[at])) | int(uchar(data[at + 1])) << 8; };
        EXPECT_EQ(u16(20), 1) << name;   // PCM
        EXPECT_EQ(u16(34), 16) << name;  // bits per sample
        // Between a tenth of a second and a second at 44 100 Hz, one channel.
        const qsizetype samples = (data.size() - 44) / 2;
        EXPECT_GT(samples, 4410) << name;
        EXPECT_LT(samples, 44100) << name;
    }
    // A cue the framework has no sound for plays nothing.
    VLQtSoundPlayer player;
    player.playSound(QStringLiteral("no such sound"), 1.0f);
    EXPECT_TRUE(player.children().isEmpty());
}

}  // namespace
