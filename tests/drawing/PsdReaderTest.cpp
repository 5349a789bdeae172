/*
 * Checks a PSD reader by building small pictures in memory, turning them into file bytes and
 * comparing the image or the error text with values worked out beforehand. A test fills a PsdFile,
 * psdBytes() writes it out, and the bytes go to readOk() where a picture is expected or straight
 * to PsdReader::read() where a refusal is. Bytes the builder would not write are made by patching
 * header fields at fixed offsets, or by cutting off the tail and appending a new one, which works
 * because the compression field and image data come last. The final test reads files from a folder
 * instead.
 */
#include "PsdReader.h"
#include "PsdTestFiles.h"
#include "TempHome.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QRgba64>
#include <gtest/gtest.h>

namespace {

// A 4 × 3 picture with a different colour in every pixel, so a swapped axis, row or channel shows.
std::vector<std::vector<quint16>> rgbPlanes()
{
    // Samples are pushed row by row, so pixel (x, y) sits at index x + 4 * y of its plane. The
    // largest value is 200, so the samples fit both 8-bit and 16-bit files.
    std::vector<std::vector<quint16>> planes(3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            planes[0].push_back(quint16(10 + 60 * x));  // red grows to the right
            planes[1].push_back(quint16(20 + 90 * y));  // green grows downwards
            planes[2].push_back(quint16(7 * (x + 4 * y)));
        }
    return planes;
}

// The depth and mode stay at the PsdFile defaults, 8-bit RGB. The raw form is 76 bytes long: 40
// before the image data, then 3 planes of 12 samples.
PsdFile rgbFile(int compression)
{
    PsdFile f;
    f.width = 4;
    f.height = 3;
    f.channels = rgbPlanes();
    f.compression = compression;
    return f;
}

// Reads a file that must succeed: a picture and an error text left empty. ASSERT_* cannot be used
// in a function that returns a value, so a failed read still returns its null image; callers check
// the size or null state themselves before relying on pixels.
QImage readOk(const QByteArray &bytes)
{
    QString error;
    QImage image = PsdReader::read(bytes, &error);
    EXPECT_FALSE(image.isNull()) << qPrintable(error);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    return image;
}

// For an image without alpha, pixel() reports alpha 255, as qRgb() does, so comparing the two also
// shows that the pixel is opaque.
QRgb rgbAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y);
}

}  // namespace

// The four kinds of file a photo usually comes as, each checked at chosen pixels.
TEST(PsdReader, RgbEightBitRawAndPackBitsGiveTheSamePixels)
{
    // Both encodings must meet the same expectations. In the PackBits file the red and blue rows
    // become literals, while a green row is constant and becomes a run: four samples of 20 are
    // stored as FD 14.
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression == 0 ? "raw" : "PackBits");
        const QImage image = readOk(psdBytes(rgbFile(compression)));
        // A wrong size ends the test here, before pixels outside the image are asked for.
        ASSERT_EQ(image.size(), QSize(4, 3));
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(rgbAt(image, 0, 0), qRgb(10, 20, 0));
        EXPECT_EQ(rgbAt(image, 3, 0), qRgb(190, 20, 21));
        EXPECT_EQ(rgbAt(image, 0, 2), qRgb(10, 200, 56));
        // Pixel (2, 1): red 10 + 60 * 2 = 130, green 20 + 90 * 1 = 110, blue 7 * (2 + 4) = 42.
        EXPECT_EQ(rgbAt(image, 2, 1), qRgb(130, 110, 42));
        EXPECT_EQ(rgbAt(image, 3, 2), qRgb(190, 200, 77));
    }
}

TEST(PsdReader, PackBitsRowsWithRunsAndLiteralsUnpack)
{
    // A 300-pixel row: a long run (more than one run header), literals and a short run, so the reader
    // meets every kind of count byte.
    PsdFile f;
    f.width = 300;
    f.height = 2;
    f.mode = 1;
    f.compression = 1;
    f.channels.resize(1);
    // Row 0 holds 200 samples of 40, then 200 to 250 and 0 to 38, then ten samples of 9.
    // packBits() caps a run at 128, so this becomes runs of 128 and 72, a literal of 90 and a run
    // of 10.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 300; ++x)
            f.channels[0].push_back(quint16(x < 200 ? 40 + y : x < 290 ? x % 251 : 9));
    const QImage image = readOk(psdBytes(f));
    ASSERT_EQ(image.size(), QSize(300, 2));
    EXPECT_EQ(image.format(), QImage::Format_Grayscale8);
    // Columns 127 and 128 lie on either side of the join between the two long runs. Row 1 holds 41
    // where row 0 holds 40, so reading the wrong row shows.
    for (int x : {0, 127, 128, 199})
        EXPECT_EQ(qGray(image.pixel(x, 1)), 41) << x;
    for (int x : {200, 250, 289})
        EXPECT_EQ(qGray(image.pixel(x, 0)), x % 251) << x;
    EXPECT_EQ(qGray(image.pixel(299, 0)), 9);
}

TEST(PsdReader, HandWrittenPackBitsRowUnpacks)
{
    // The classic PackBits example: runs, a literal, more runs, with its 24 bytes of output.
    const QByteArray packed = QByteArray::fromHex("FEAA 02 80002A FDAA 03 80002A22 F7AA");
    const QByteArray expected = QByteArray::fromHex("AAAAAA 80002A AAAAAAAA 80002A22 AAAAAAAAAAAAAAAAAAAA");
    ASSERT_EQ(expected.size(), 24);
    PsdFile f;
    f.width = 24;
    f.mode = 1;
    f.channels.resize(1);
    for (char c : expected)
        f.channels[0].push_back(quint16(uchar(c)));
    QByteArray bytes = psdBytes(f);  // raw; now replace its image data by the hand-written row
    // Removes the 24 raw samples and the two-byte compression field before them. What follows
    // rebuilds that tail in file order: compression 1, a table with one two-byte row length, then
    // the packed row.
    bytes.chop(24 + 2);
    putBig(bytes, 1, 2);
    putBig(bytes, quint32(packed.size()), 2);
    bytes.append(packed);
    const QImage image = readOk(bytes);
    ASSERT_EQ(image.width(), 24);
    // The uchar conversion matters where char is signed: AA would otherwise compare as -86 rather
    // than 170.
    for (int x = 0; x < 24; ++x)
        EXPECT_EQ(qGray(image.pixel(x, 0)), uchar(expected[x])) << x;
}

TEST(PsdReader, GreySixteenBitKeepsItsPrecision)
{
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        PsdFile f;
        f.width = 3;
        f.height = 2;
        f.depth = 16;
        f.mode = 1;
        f.compression = compression;
        // Values such as 0x1234 and 0x00FF have unequal high and low bytes, so a swapped byte
        // order or a cut to 8 bits changes them. PackBits works on the bytes of these samples, six
        // to a row.
        f.channels = {{0x0000, 0x1234, 0xFFFF, 0x8001, 0x00FF, 0xFF00}};
        const QImage image = readOk(psdBytes(f));
        ASSERT_EQ(image.size(), QSize(3, 2));
        EXPECT_EQ(image.format(), QImage::Format_Grayscale16);
        // Reads the stored 16-bit sample directly, because pixel() would return 8 bits per
        // channel. The cast relies on the Grayscale16 format expected just above.
        const auto grey16 = [&](int x, int y) { return reinterpret_cast<const quint16 *>(image.constScanLine(y))[x]; };
        EXPECT_EQ(grey16(0, 0), 0x0000);
        EXPECT_EQ(grey16(1, 0), 0x1234);
        EXPECT_EQ(grey16(2, 0), 0xFFFF);
        EXPECT_EQ(grey16(0, 1), 0x8001);
        EXPECT_EQ(grey16(2, 1), 0xFF00);
        // pixelColor() keeps 16 bits per channel, so the full value must also come through Qt's
        // own accessor.
        EXPECT_EQ(image.pixelColor(1, 0).rgba64().red(), 0x1234);
    }
}

TEST(PsdReader, RgbSixteenBitIsSixteenBitRgb)
{
    PsdFile f;
    f.width = 2;
    f.depth = 16;
    // The six bytes of the first pixel are 1 to 6 in channel order, so a mixed-up channel or byte
    // gives a different number.
    f.channels = {{0x0102, 0xFFFF}, {0x0304, 0x0000}, {0x0506, 0x8000}};
    const QImage image = readOk(psdBytes(f));
    EXPECT_EQ(image.format(), QImage::Format_RGBX64);
    const QRgba64 p = image.pixelColor(0, 0).rgba64();
    EXPECT_EQ(p.red(), 0x0102);
    EXPECT_EQ(p.green(), 0x0304);
    EXPECT_EQ(p.blue(), 0x0506);
    // The file has no fourth channel, so the alpha read from the RGBX64 image must be fully
    // opaque.
    EXPECT_EQ(p.alpha(), 0xFFFF);
    EXPECT_EQ(image.pixelColor(1, 0).rgba64().blue(), 0x8000);
}

TEST(PsdReader, CmykEightBitBecomesRgb)
{
    // Stored CMYK is inverted: 255 is no ink. Columns: paper, full cyan, full black, half magenta,
    // cyan and yellow over half black.
    PsdFile f;
    f.width = 5;
    f.mode = 4;
    // The planes are in the order cyan, magenta, yellow, black. The expected colours follow from
    // stored ink times stored black over 255: the last column has magenta 255 and black 128, so
    // green is 255 * 128 / 255 = 128, while cyan and yellow at 0 give red and blue 0.
    f.channels = {{255, 0, 255, 255, 0}, {255, 255, 255, 128, 255}, {255, 255, 255, 255, 0}, {255, 255, 0, 255, 128}};
    for (int compression : {0, 1}) {
        SCOPED_TRACE(compression);
        f.compression = compression;
        const QImage image = readOk(psdBytes(f));
        ASSERT_EQ(image.size(), QSize(5, 1));
        EXPECT_EQ(rgbAt(image, 0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(rgbAt(image, 1, 0), qRgb(0, 255, 255));
        EXPECT_EQ(rgbAt(image, 2, 0), qRgb(0, 0, 0));
        EXPECT_EQ(rgbAt(image, 3, 0), qRgb(255, 128, 255));
        EXPECT_EQ(rgbAt(image, 4, 0), qRgb(0, 128, 0));
    }
}

TEST(PsdReader, CmykSixteenBitBecomesSixteenBitRgb)
{
    PsdFile f;
    f.width = 1;
    f.depth = 16;
    f.mode = 4;
    // Black is stored as 0xFFFF, no ink, so the other three samples pass unchanged into red, green
    // and blue.
    f.channels = {{0xFFFF}, {0x0000}, {0x8000}, {0xFFFF}};
    const QImage image = readOk(psdBytes(f));
    EXPECT_EQ(image.format(), QImage::Format_RGBX64);
    const QRgba64 p = image.pixelColor(0, 0).rgba64();
    EXPECT_EQ(p.red(), 0xFFFF);
    EXPECT_EQ(p.green(), 0x0000);
    EXPECT_EQ(p.blue(), 0x8000);
}

// Whether a channel beyond the colour channels is transparency depends on the sign of the layer
// count: negative makes the first extra channel the alpha. With a positive count or no layer block
// the channel is ignored and the picture stays opaque.
TEST(PsdReader, ExtraChannelIsAlphaOnlyWhenTheFileSaysSo)
{
    struct Case
    {
        const char *name;
        int mode;
        bool writeLayerInfo;
        // Written to the file only when writeLayerInfo is set.
        int layerCount;
        bool alpha;
    };
    const Case cases[] = {
        {"RGB, negative layer count", 3, true, -1, true},
        {"RGB, positive layer count", 3, true, 2, false},
        {"RGB, no layer information", 3, false, 0, false},
        {"grey, negative layer count", 1, true, -3, true},
        {"CMYK, negative layer count", 4, true, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PsdFile f;
        f.width = 2;
        f.mode = c.mode;
        f.writeLayerInfo = c.writeLayerInfo;
        f.layerCount = c.layerCount;
        const int colours = c.mode == 1 ? 1 : c.mode == 3 ? 3 : 4;
        // Stored 255 is full light in grey and RGB and no ink in CMYK, so the visible colour is
        // white in each of these modes.
        for (int i = 0; i < colours; ++i)
            f.channels.push_back({255, 255});
        f.channels.push_back({0, 200});  // the extra channel
        const QImage image = readOk(psdBytes(f));
        // readOk() may hand back a null image after a failure; stopping here keeps the pixel
        // checks from running on it.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.hasAlphaChannel(), c.alpha);
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), c.alpha ? 0 : 255);
        EXPECT_EQ(qAlpha(image.pixel(1, 0)), c.alpha ? 200 : 255);
        EXPECT_EQ(qRed(image.pixel(1, 0)), 255);  // not premultiplied
    }
}

TEST(PsdReader, ResolutionBecomesDotsPerMetre)
{
    struct Case
    {
        const char *name;
        QByteArray resources;
        int dotsPerMetre;  // 0: the image keeps Qt's default
    };
    // Inches convert by dividing by 0.0254: 300 gives 11811.02 and 72 gives 2834.6, which rounds
    // up to 2835. 118.11 per centimetre is truncated to 16.16 fixed point and comes back as about
    // 11810.9985 per metre, so it too needs rounding. The "odd" block has three data bytes and one
    // of padding, which must be skipped to find the block after it. The damaged block claims
    // 0x7FFFFFFF bytes and holds none; its length is given as 12 because the literal contains zero
    // bytes.
    const Case cases[] = {
        {"300 pixels per inch", resolutionResource(300), 11811},
        {"72 pixels per inch after another block", resourceBlock(1000, "odd") + resolutionResource(72), 2835},
        {"118.11 pixels per centimetre", resolutionResource(118.11, 2), 11811},
        {"zero resolution ignored", resolutionResource(0), 0},
        {"unknown unit ignored", resolutionResource(300, 7), 0},
        {"damaged block ignored", QByteArray("8BIM\x03\xED\x00\x00\x7F\xFF\xFF\xFF", 12), 0},
    };
    // Taken from a fresh image rather than written as a number, so the test does not depend on
    // what Qt picks as its default.
    const int qtDefault = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PsdFile f = rgbFile(0);
        f.resources = c.resources;
        const QImage image = readOk(psdBytes(f));
        EXPECT_EQ(image.dotsPerMeterX(), c.dotsPerMetre ? c.dotsPerMetre : qtDefault);
        EXPECT_EQ(image.dotsPerMeterY(), c.dotsPerMetre ? c.dotsPerMetre : qtDefault);
        // The last pixel shows that the resources section was stepped over by its exact length,
        // even when a block inside it was ignored.
        EXPECT_EQ(rgbAt(image, 3, 2), qRgb(190, 200, 77));
    }
}

TEST(PsdReader, ColourModeDataIsSkipped)
{
    PsdFile f = rgbFile(1);
    // An odd length, which the builder does not pad, so the reader has to advance by exactly 17
    // bytes.
    f.colourModeData = QByteArray(17, 'x');
    EXPECT_EQ(rgbAt(readOk(psdBytes(f)), 2, 1), qRgb(130, 110, 42));
}

TEST(PsdReader, RecognisesTheSignature)
{
    // The four signature bytes alone are enough for a yes, with no header behind them; three are
    // not.
    EXPECT_TRUE(PsdReader::canRead(psdBytes(rgbFile(0))));
    EXPECT_TRUE(PsdReader::canRead("8BPS"));
    EXPECT_FALSE(PsdReader::canRead("8BP"));
    EXPECT_FALSE(PsdReader::canRead("\x89PNG\r\n"));
}

// Damaged and unsupported files: each refused as a whole, with a reason that names the problem.
TEST(PsdReader, RefusesDamagedAndUnsupportedFiles)
{
    const QByteArray good = psdBytes(rgbFile(0));
    const QByteArray goodPacked = psdBytes(rgbFile(1));
    // Overwrites a big-endian field in a copy of the file. The total length stays the same, so the
    // other sections keep their offsets and the shared good file is unchanged for the next case.
    const auto patched = [](QByteArray bytes, qsizetype at, quint32 value, int width) {
        QByteArray field;
        putBig(field, value, width);
        bytes.replace(at, width, field);
        return bytes;
    };
    // Offsets in the header: version 4, channels 12, height 14, width 18, depth 22, mode 24; the
    // colour-mode length 26, resources 30, layers 34, compression 38 and the data from 40.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *reason;
    };
    // Several cases sit one step beyond a limit: 25 of 26 header bytes, 57 channels, width 30001.
    // The colour-mode length 0xFFFFFFFF would wrap in 32-bit arithmetic, 30 + 0xFFFFFFFF giving
    // 29. A fourth channel asks for 48 raw bytes where 36 exist. The first packed row really takes
    // 5 bytes; without padding, four pixels need at most 8, and a row needs at least 2. At 30000 ×
    // 30000 both sides are within the limit and the data is far too short, yet the reason must be
    // the memory needed.
    const Case cases[] = {
        {"empty", QByteArray(), "too short"},
        {"header cut short", good.left(25), "too short"},
        {"wrong signature", QByteArray("8BPX") + good.mid(4), "not a PSD"},
        {"large-document variant", patched(good, 4, 2, 2), "version 2"},
        {"unknown version", patched(good, 4, 9, 2), "version 9"},
        {"no channels", patched(good, 12, 0, 2), "0 channels"},
        {"too many channels", patched(good, 12, 57, 2), "57 channels"},
        {"zero height", patched(good, 14, 0, 4), "size 4 × 0"},
        {"zero width", patched(good, 18, 0, 4), "size 0 × 3"},
        {"too wide", patched(good, 18, 30001, 4), "exceeds 30000"},
        {"too tall", patched(good, 14, 0x80000000u, 4), "exceeds 30000"},
        {"1 bit", patched(good, 22, 1, 2), "1 bits"},
        {"32 bits", patched(good, 22, 32, 2), "32 bits"},
        {"bitmap mode", patched(good, 24, 0, 2), "bitmap"},
        {"indexed mode", patched(good, 24, 2, 2), "indexed"},
        {"Lab mode", patched(good, 24, 9, 2), "Lab"},
        {"RGB with two channels", patched(good, 12, 2, 2), "needs 3"},
        {"CMYK with three channels", patched(good, 24, 4, 2), "needs 4"},
        {"colour-mode data past the end", patched(good, 26, 0xFFFFFFFFu, 4), "colour-mode data"},
        {"resources past the end", patched(good, 30, 1000, 4), "image resources"},
        {"layers past the end", patched(good, 34, 1000, 4), "layer information"},
        {"ends before the image data", good.left(39), "before the image data"},
        {"ZIP compression", patched(good, 38, 2, 2), "ZIP"},
        {"ZIP with prediction", patched(good, 38, 3, 2), "ZIP"},
        {"unknown compression", patched(good, 38, 7, 2), "compression 7"},
        {"raw data one byte short", good.chopped(1), "cut short"},
        {"raw data of an extra channel missing", patched(good, 12, 4, 2), "cut short"},
        {"row table cut short", goodPacked.left(40 + 17), "row lengths"},
        {"row longer than any row can be", patched(goodPacked, 40, 9, 2), "9 bytes long"},
        {"row shorter than any row can be", patched(goodPacked, 40, 1, 2), "1 bytes long"},
        {"packed data one byte short", goodPacked.chopped(1), "cut short"},
        {"over a gigabyte of pixels", patched(patched(good, 14, 30000, 4), 18, 30000, 4), "MiB of pixels"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const QImage image = PsdReader::read(c.bytes, &error);
        EXPECT_TRUE(image.isNull());
        // fromUtf8() is needed because some reasons contain the × sign, which is not ASCII.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << qPrintable(error);
    }
}

TEST(PsdReader, RefusesRowsThatDoNotUnpackToTheirLength)
{
    // One grey row of 4 bytes; the packed row is given by hand. Each either leaves the row short,
    // would write past it, or reads past its own bytes.
    struct Case
    {
        const char *name;
        QByteArray packed;
    };
    // In order: FE repeats a byte three times; FC repeats it five times; 03 announces four literal
    // bytes and two follow; FD asks for a run after three good bytes but has no byte to repeat; 04
    // copies five bytes into a row of four; 80 is a count that produces nothing, so two of them
    // leave the row empty.
    const Case cases[] = {
        {"three bytes of four", QByteArray::fromHex("FE07")},
        {"five bytes of four", QByteArray::fromHex("FC07")},
        {"literal past the row's bytes", QByteArray::fromHex("030102")},
        {"run without its byte", QByteArray::fromHex("02010203FD")},
        {"literal past the row", QByteArray::fromHex("040102030405")},
        {"only padding", QByteArray::fromHex("8080")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PsdFile f;
        f.width = 4;
        f.mode = 1;
        f.channels = {{1, 2, 3, 4}};
        QByteArray bytes = psdBytes(f);
        // Swaps the four raw samples and the compression field for a one-row PackBits tail. The
        // stored row length matches the packed bytes, so the fault lies in the row's contents and
        // not in the table.
        bytes.chop(4 + 2);
        putBig(bytes, 1, 2);
        putBig(bytes, quint32(c.packed.size()), 2);
        bytes.append(c.packed);
        QString error;
        EXPECT_TRUE(PsdReader::read(bytes, &error).isNull());
        EXPECT_TRUE(error.contains(QLatin1String("does not unpack"))) << qPrintable(error);
    }
    // The same row packed well reads, and a trailing padding byte is harmless.
    for (const QByteArray &packed : {QByteArray::fromHex("0301020304"), QByteArray::fromHex("030102030480")}) {
        PsdFile f;
        f.width = 4;
        f.mode = 1;
        f.channels = {{1, 2, 3, 4}};
        QByteArray bytes = psdBytes(f);
        bytes.chop(4 + 2);
        putBig(bytes, 1, 2);
        putBig(bytes, quint32(packed.size()), 2);
        bytes.append(packed);
        // The last pixel is checked because it is right only when the whole row has been unpacked.
        EXPECT_EQ(qGray(readOk(bytes).pixel(3, 0)), 4);
    }
}

TEST(PsdReader, EveryCutOfAGoodFileIsRefused)
{
    // A file cut anywhere before its last byte is refused, never read as part of a picture.
    for (const QByteArray &good : {psdBytes(rgbFile(0)), psdBytes(rgbFile(1))}) {
        // n is the number of bytes kept, from none up to one less than the whole, so the cuts fall
        // in the header, section lengths, row table and pixel data alike.
        for (qsizetype n = 0; n < good.size(); ++n) {
            QString error;
            EXPECT_TRUE(PsdReader::read(good.left(n), &error).isNull()) << n;
            EXPECT_FALSE(error.isEmpty()) << n;
        }
    }
}

// Regression files in tests/data/psd: damaged files made around the reader's bounds, and every input
// the fuzzer finds troublesome. Each must answer either a picture or a reason, without a fault; a
// "good-" file must read and a "bad-" file must be refused.
TEST(PsdReader, FuzzFoundFilesAreAnsweredCleanly)
{
    const QDir folder(testDataPath(QStringLiteral("psd")));
    const QStringList names = folder.entryList({QStringLiteral("*.psd")}, QDir::Files, QDir::Name);
    // Without this a missing or empty folder would let the test pass with nothing checked.
    ASSERT_FALSE(names.isEmpty()) << qPrintable(folder.path());
    for (const QString &name : names) {
        SCOPED_TRACE(qPrintable(name));
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString error;
        const QImage image = PsdReader::read(file.readAll(), &error);
        // Exactly one of the two must hold: a null image with a reason, or a picture with an empty
        // error. Files with neither prefix are held to this rule alone.
        EXPECT_NE(image.isNull(), error.isEmpty()) << qPrintable(error);
        if (name.startsWith(QLatin1String("good-"))) {
            EXPECT_FALSE(image.isNull()) << qPrintable(error);
        }
        if (name.startsWith(QLatin1String("bad-"))) {
            EXPECT_TRUE(image.isNull());
        }
    }
}
