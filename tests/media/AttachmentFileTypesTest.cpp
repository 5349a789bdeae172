// The sound sniffer on hand-made headers, and the wrapper pictures without a file are stored in.
#include "VLABVBestPathExtensionForFile.h"
#include "VLImageFileWrapper.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct SniffCase {
    const char *name;
    QByteArray head;
    std::optional<QString> expected;
};

void PrintTo(const SniffCase &c, std::ostream *os)
{
    *os << c.name;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// A header padded to a realistic length, so that length alone decides nothing.
QByteArray padded(QByteArray head, int length = 64)
{
    head.append(QByteArray(qMax(0, length - int(head.size())), '\0'));
    return head;
}

class Sniffer : public ::testing::TestWithParam<SniffCase>
{
};

TEST_P(Sniffer, AnswersTheExtensionTheContentCallsFor)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No extension, and a misleading one would not matter either: only the bytes count.
    const QString path = dir.filePath(QStringLiteral("sound"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().head);
    file.close();
    const std::optional<QString> answer = VLABVBestPathExtensionForFile(QUrl::fromLocalFile(path));
    ASSERT_EQ(answer.has_value(), GetParam().expected.has_value());
    if (answer) {
        EXPECT_EQ(*answer, *GetParam().expected);
    }
}

const std::optional<QString> None = std::nullopt;
QString ext(const char *text)
{
    return QString::fromLatin1(text);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, Sniffer,
    ::testing::Values(
        SniffCase{"Mp3Frame", padded(bytes({0xFF, 0xFB, 0x90, 0x64})), ext("mp3")},
        SniffCase{"Mp3WithId3Tag", padded(QByteArray("ID3") + bytes({3, 0, 0, 0, 0, 0x21})), ext("mp3")},
        SniffCase{"Aiff", padded(QByteArray("FORM") + bytes({0, 0, 0, 46}) + "AIFFCOMM"), ext("aif")},
        SniffCase{"Aifc", padded(QByteArray("FORM") + bytes({0, 0, 0, 46}) + "AIFCFVER"), ext("aif")},
        SniffCase{"Caf", padded(QByteArray("caff") + bytes({0, 1, 0, 0})), ext("caf")},
        SniffCase{"M4a", padded(bytes({0, 0, 0, 32}) + "ftypM4A " + bytes({0, 0, 2, 0})), ext("m4a")},
        SniffCase{"Wav", padded(QByteArray("RIFF") + bytes({36, 0, 0, 0}) + "WAVEfmt "), ext("wav")},
        // Opened as sound but named by nothing we map.
        SniffCase{"AdtsStream", padded(bytes({0xFF, 0xF1, 0x50, 0x80, 0x02, 0x1F, 0xFC})), ext("")},
        SniffCase{"Mp4OfAnotherBrand", padded(bytes({0, 0, 0, 32}) + "ftypisom"), ext("")},
        // Not a sound: a QuickTime movie by its file-type box, given more than 10 bytes.
        SniffCase{"QuickTimeMovie", padded(bytes({0, 0, 0, 20}) + "ftypqt  "), ext("mov")},
        SniffCase{"QuickTimeBoxInElevenBytes", bytes({0, 0, 0, 20}) + "ftypqt" + bytes({0}), ext("mov")},
        SniffCase{"QuickTimeBoxInTenBytes", bytes({0, 0, 0, 20}) + "ftypqt", None},
        SniffCase{"Garbage", padded("not a sound at all, only words"), None},
        SniffCase{"Empty", QByteArray(), None},
        // A sync word alone is not a frame: a bad bit rate index.
        SniffCase{"FalseSync", padded(bytes({0xFF, 0xFB, 0xF0, 0x00})), None}),
    [](const ::testing::TestParamInfo<SniffCase> &info) { return std::string(info.param.name); });

TEST(Sniffer, AFileThatCannotBeReadHasNoAnswer)
{
    EXPECT_FALSE(VLABVBestPathExtensionForFile(QUrl::fromLocalFile(QStringLiteral("/nonexistent/sound"))));
    EXPECT_FALSE(VLABVBestPathExtensionForFile(QUrl(QStringLiteral("https://example.com/sound.mp3"))));
}

TEST(ImageFileWrapper, ATiffRoundTripsThroughTheWrapper)
{
    QImage picture(17, 9, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    picture.setPixel(3, 4, qRgb(250, 0, 0));
    const QByteArray tiff = VLImageFileWrapper::lzwTiff(picture);
    ASSERT_FALSE(tiff.isEmpty());
    const QByteArray wrapped = VLImageFileWrapper::wrap(tiff);
    EXPECT_TRUE(wrapped.startsWith("VLFW"));
    // Wrapped, the data is no longer a picture of its own...
    EXPECT_TRUE(QImage::fromData(wrapped).isNull());
    // ...and unwrapped it is the same picture again.
    const std::optional<QByteArray> contents = VLImageFileWrapper::unwrap(wrapped);
    ASSERT_TRUE(contents);
    EXPECT_EQ(*contents, tiff);
    const QImage back = QImage::fromData(*contents).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixel(3, 4), qRgb(250, 0, 0));
}

TEST(ImageFileWrapper, RefusesDataThatIsNotExactlyAWrapper)
{
    const QByteArray good = VLImageFileWrapper::wrap(QByteArray("abc"));
    QByteArray otherVersion = good;
    otherVersion[7] = 2;
    QByteArray longer = good + "d";
    QByteArray claimsMore = good;
    claimsMore[15] = 100;  // says 100 bytes follow; 3 do
    for (const QByteArray &bad : {QByteArray(), QByteArray("VLFW"), otherVersion, longer, claimsMore,
                                  QByteArray("XXXX") + good.mid(4)})
        EXPECT_FALSE(VLImageFileWrapper::unwrap(bad)) << bad.toHex().toStdString();
    EXPECT_EQ(VLImageFileWrapper::unwrap(good).value_or(QByteArray()), QByteArray("abc"));
}

}  // namespace
