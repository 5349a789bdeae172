// The images of the property-list form: paths or data, the kind of data written, the unmasked copy
// under an external mask, vector sources, and stored data that must not make a picture.
#include "GraphicPropertyListSupport.h"
#include "GraphicTestSupport.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// The compression tag (259) of a TIFF's first directory, or 0.
int tiffCompression(const QByteArray &tiff)
{
    // The first eight bytes of a TIFF are its byte-order mark, its magic number and the offset of
    // the first directory, so anything shorter has no directory to follow.
    if (tiff.size() < 8)
        return 0;
    // Any other start is read as big-endian. Data that is no TIFF is not turned away here, so the
    // readers below have to cope with whatever offsets it yields.
    const bool little = tiff.startsWith("II*");
    // Positions come from the data itself, so both readers check the end first and give 0 beyond
    // it; a directory offset past the end then counts 0 entries.
    const auto u16 = [&](qsizetype at) -> quint32 {
        if (at + 2 > tiff.size())
            return 0;
        const uchar *p = reinterpret_cast<const uchar *>(tiff.constData()) + at;
        return little ? qFromLittleEndian<quint16>(p) : qFromBigEndian<quint16>(p);
    };
    const auto u32 = [&](qsizetype at) -> quint32 {
        if (at + 4 > tiff.size())
            return 0;
        const uchar *p = reinterpret_cast<const uchar *>(tiff.constData()) + at;
        return little ? qFromLittleEndian<quint32>(p) : qFromBigEndian<quint32>(p);
    };
    const quint32 directory = u32(4);
    const quint32 entries = u16(directory);
    for (quint32 i = 0; i < entries; ++i) {
        // A directory is a 2-byte count followed by entries of 12 bytes: with the directory at 8,
        // entry 0 starts at 10 and entry 1 at 22. The terms are widened before the multiplication.
        const qsizetype entry = qsizetype(directory) + 2 + 12 * qsizetype(i);
        // The value field starts at byte 8 of an entry, after the tag, the type and the count. A
        // 16-bit value fills the front of that field in either byte order, so u16 reads it
        // directly.
        if (u16(entry) == 259)
            return int(u16(entry + 8));
    }
    return 0;
}

// Bytes that cannot be decoded give a null image, which samePixels then finds unequal to a real
// picture.
QImage decoded(const QVariant &data)
{
    return QImage::fromData(data.toByteArray());
}

// Builds a one-page PDF of the given size with its left half red, for tests that need real vector
// data.
QByteArray pdfData(QSizeF points)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so the page size can be used for drawing
    // as it is: a 72 x 36 page gets a 36 x 36 rectangle.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(points, QPageSize::Point));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    painter.fillRect(QRectF(0, 0, points.width() / 2, points.height()), Qt::red);
    // Ending the painter finishes the document; before that the bytes lack the closing part of the
    // PDF.
    painter.end();
    return bytes;
}

const QByteArray EpsData = QByteArrayLiteral("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 10\n"
                                             "0 0 moveto 20 10 lineto stroke\nshowpage\n%%EOF\n");

// The checksum that PNG puts after each chunk, computed bit by bit without a table.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the constant is
        // mixed in only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A well-formed PNG start that declares a picture far too large to decode.
QByteArray hugePngHeader()
{
    // The checksum covers the chunk's type and data but not its length, so these are gathered here
    // first and the length goes in front of them later.
    QByteArray ihdr("IHDR");
    const auto append32 = [](QByteArray &out, quint32 v) {
        uchar b[4];
        qToBigEndian(v, b);
        out.append(reinterpret_cast<const char *>(b), 4);
    };
    // At four bytes a pixel, 200000 x 200000 pixels would need 160 GB.
    append32(ihdr, 200000);
    append32(ihdr, 200000);
    // The explicit length is needed because the bytes include zeros, at which a plain C string
    // would end.
    ihdr.append("\x08\x06\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length counts the data only: two 4-byte sizes and the 5 bytes after them make 13,
    // without the 4 bytes of the type.
    append32(png, 13);
    png.append(ihdr);
    // With a matching checksum the header cannot be refused as damaged.
    append32(png, crc32(ihdr));
    return png;
}

}  // namespace

TEST(GraphicPropertyListImages, APathIsWrittenInPlaceOfDataAndIsNotReadWhenLoaded)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString outside = folder.filePath(QStringLiteral("private.png"));
    // The file exists and holds a real picture, so a null image after loading means that it was
    // not opened, not that opening it failed.
    ASSERT_TRUE(filledImage(QSize(4, 4), Qt::red).save(outside));

    ASGraphic g;
    // A picture is set before the path, so the missing FillImage key below shows that the path
    // takes precedence.
    g.setImage(gradientImage(QSize(4, 4)), ASGraphic::FillImage);
    g.setImageFilePath(outside, false, false, ASGraphic::FillImage);
    g.setImageFilePath(outside, false, false, ASGraphic::ObjectMaskImage);
    g.setImageFilePath(outside, false, false, ASGraphic::ExternalMaskImage);
    const PlistDictionary d = g.propertyListRepresentation();
    EXPECT_EQ(d.value("FillImageFilePath").toString(), outside);
    EXPECT_FALSE(d.contains("FillImage"));
    EXPECT_EQ(d.value("ObjectMaskFilePath").toString(), outside);
    EXPECT_EQ(d.value("ImageMaskFilePath").toString(), outside);

    // Reading records the paths only: a stored path, wherever it points, opens no file.
    const GraphicPtr read = loadGraphic(throughText(d));
    ASSERT_TRUE(read);
    for (qint64 type : {ASGraphic::FillImage, ASGraphic::ObjectMaskImage, ASGraphic::ExternalMaskImage}) {
        EXPECT_EQ(read->imageFilePathOfType(type), outside) << type;
        EXPECT_TRUE(read->imageOfType(type).isNull()) << type;
    }
}

TEST(GraphicPropertyListImages, PicturesWithoutAPathAreLzwTiffAndComeBackPixelForPixel)
{
    ASGraphic g;
    const QImage picture = gradientImage(QSize(12, 5));
    const QImage objectMask = filledImage(QSize(12, 5), QColor(255, 255, 255));
    g.setImage(picture, ASGraphic::FillImage);
    g.setImage(objectMask, ASGraphic::ObjectMaskImage);
    const PlistDictionary d = g.propertyListRepresentation();
    for (const char *key : {"FillImage", "ObjectMask"}) {
        SCOPED_TRACE(key);
        // The kind is asserted because toByteArray would convert a string as well.
        ASSERT_EQ(d.value(key).metaType().id(), QMetaType::QByteArray);
        EXPECT_EQ(tiffCompression(d.value(key).toByteArray()), 5);  // LZW
    }
    // Compared with the picture the graphic holds, not with the one passed in, because the object
    // mask is already worked into the former.
    EXPECT_TRUE(samePixels(decoded(d.value("FillImage")), g.imageOfType(ASGraphic::FillImage)));

    const GraphicPtr read = loadGraphic(throughText(d));
    ASSERT_TRUE(read);
    EXPECT_TRUE(samePixels(read->imageOfType(ASGraphic::FillImage), g.imageOfType(ASGraphic::FillImage)));
    EXPECT_TRUE(samePixels(read->imageOfType(ASGraphic::ObjectMaskImage), objectMask));
}

TEST(GraphicPropertyListImages, UnderAnExternalMaskTheUnmaskedPictureIsWritten)
{
    ASGraphic g;
    const QImage picture = gradientImage(QSize(8, 8));
    g.setImage(picture, ASGraphic::FillImage);
    // A grey mask is neither full nor empty, so a masked copy would differ from the picture and
    // the comparison below can tell the two apart.
    g.setImage(filledImage(QSize(8, 8), QColor(100, 100, 100)), ASGraphic::ExternalMaskImage);
    const PlistDictionary d = g.propertyListRepresentation();
    EXPECT_TRUE(samePixels(decoded(d.value("FillImage")), picture));
    EXPECT_EQ(tiffCompression(d.value("ImageMask").toByteArray()), 5);

    // Read back, the mask is applied to that picture once, as it was in the original.
    const GraphicPtr read = loadGraphic(throughText(d));
    ASSERT_TRUE(read);
    EXPECT_TRUE(samePixels(read->imageOfType(ASGraphic::FillImage), g.imageOfType(ASGraphic::FillImage)));
    EXPECT_TRUE(samePixels(read->origImage(), picture));
}

TEST(GraphicPropertyListImages, AnObjectMaskIsNotAppliedTwiceToAPictureWrittenAsData)
{
    // The picture in memory carries its object mask already; masking it again at every reopening
    // would make it fainter each time.
    ASGraphic g;
    g.setImage(filledImage(QSize(6, 6), Qt::blue), ASGraphic::FillImage);
    g.setImage(filledImage(QSize(6, 6), QColor(128, 128, 128)), ASGraphic::ObjectMaskImage);
    // Opaque blue under a mask of 128 has alpha 128. Masked again at each reading it would fall to
    // about 64, 32 and 16.
    const int maskedAlpha = qAlpha(g.imageOfType(ASGraphic::FillImage).pixel(2, 2));
    ASSERT_EQ(maskedAlpha, 128);

    PlistDictionary d = g.propertyListRepresentation();
    // Each round reads what the round before wrote, so that even a small loss adds up, and the
    // stored bytes have to stay identical too.
    for (int generation = 0; generation < 3; ++generation) {
        const GraphicPtr read = loadGraphic(throughText(d));
        ASSERT_TRUE(read);
        EXPECT_EQ(qAlpha(read->imageOfType(ASGraphic::FillImage).pixel(2, 2)), maskedAlpha) << generation;
        const PlistDictionary again = read->propertyListRepresentation();
        EXPECT_EQ(again.value("FillImage"), d.value("FillImage")) << generation;
        d = again;
    }
}

TEST(GraphicPropertyListImages, TheMaskImageOfTheMaskEffectsIsPng)
{
    ASGraphic g;
    const QImage mask = gradientImage(QSize(7, 3));
    // This mask has its own setter and getter, apart from the three image types, and is stored as
    // PNG where those are stored as TIFF.
    g.setMaskImage(mask);
    const PlistDictionary d = g.propertyListRepresentation();
    EXPECT_TRUE(d.value("MaskImage").toByteArray().startsWith("\x89PNG"));
    const GraphicPtr read = loadGraphic(throughText(d));
    ASSERT_TRUE(read);
    EXPECT_TRUE(samePixels(read->maskImage(), mask));
}

TEST(GraphicPropertyListImages, APictureFromVectorDataIsWrittenAsThatData)
{
    const QByteArray pdf = pdfData(QSizeF(72, 36));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));

    struct Case {
        const char *name;
        QByteArray data;
        // False for the EPS: no picture comes of it, yet its bytes must be kept and written all
        // the same.
        bool makesPicture;
    };
    const Case cases[] = {{"PDF", pdf, true}, {"EPS", EpsData, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray vector;
        const QImage picture = ASGraphic::imageFromData(c.data, &vector);
        // The source bytes come back through the second argument even when the returned image is
        // null.
        EXPECT_EQ(vector, c.data);
        EXPECT_EQ(!picture.isNull(), c.makesPicture);
        if (c.makesPicture) {
            EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(72, 36));  // sized in points
        }

        ASGraphic g;
        if (!picture.isNull())
            g.setImage(picture, ASGraphic::FillImage);
        // The source data must be set after the picture, since setting a picture discards the
        // source data held until then.
        g.setFillImageSourceData(vector);
        const PlistDictionary d = g.propertyListRepresentation();
        EXPECT_EQ(d.value("FillImage").toByteArray(), c.data);

        // The bytes come through a save and a reopening unchanged.
        const GraphicPtr read = loadGraphic(throughText(d));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->imageOfType(ASGraphic::FillImage).isNull(), !c.makesPicture);
        EXPECT_EQ(read->propertyListRepresentation().value("FillImage").toByteArray(), c.data);
    }
}

TEST(GraphicPropertyListImages, VectorDataStaysWithThePictureMadeFromIt)
{
    const QByteArray pdf = pdfData(QSizeF(40, 40));
    QByteArray vector;
    const QImage picture = ASGraphic::imageFromData(pdf, &vector);
    ASSERT_FALSE(picture.isNull());

    // Under an external mask, read from a dictionary, the unmasked copy is still that picture.
    ASGraphic g;
    g.setImage(picture, ASGraphic::FillImage);
    g.setFillImageSourceData(vector);
    PlistDictionary d = g.propertyListRepresentation();
    QByteArray mask;
    {
        // The inner scope closes the buffer before the bytes are put into the dictionary.
        QBuffer buffer(&mask);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(QImageWriter(&buffer, "tiff").write(filledImage(QSize(4, 4), Qt::gray)));
    }
    d.insert(QStringLiteral("ImageMask"), mask);
    const GraphicPtr read = loadGraphic(throughText(d));
    ASSERT_TRUE(read);
    // An unmasked copy exists only if the external mask was taken up, so this makes sure that the
    // next check really runs under a mask.
    ASSERT_FALSE(read->origImage().isNull());
    EXPECT_EQ(read->propertyListRepresentation().value("FillImage").toByteArray(), pdf);

    // Another picture in its place is written as a bitmap.
    g.setImage(gradientImage(QSize(3, 3)), ASGraphic::FillImage);
    // If the old source data stayed, the PDF would be written in place of the new picture.
    EXPECT_TRUE(g.fillImageSourceData().isEmpty());
    EXPECT_EQ(tiffCompression(g.propertyListRepresentation().value("FillImage").toByteArray()), 5);
}

TEST(GraphicPropertyListImages, DataThatMakesNoPictureLeavesTheImageUnset)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(gradientImage(QSize(16, 16)).save(&buffer, "PNG"));
    }
    // Each value is tried under all four image keys. The truncated PNG keeps its 8-byte signature
    // and the whole 25-byte header chunk and breaks off 7 bytes later, so its size is readable but
    // its pixels are not. The last case has good content of the wrong kind.
    const std::pair<const char *, QVariant> cases[] = {
        {"garbage", QByteArray("this is no picture at all")},
        {"empty", QByteArray()},
        {"truncated PNG", png.left(40)},
        {"a PNG declaring 200000 x 200000 pixels", hugePngHeader()},
        {"a broken PDF", QByteArray("%PDF-1.4\n1 0 obj <<>> endobj\n")},
        {"a string, not data", QString::fromLatin1(png.toBase64())},
    };
    for (const auto &[name, data] : cases) {
        SCOPED_TRACE(name);
        const GraphicPtr g = loadGraphic(baseDictionary(
            {{"FillImage", data}, {"ObjectMask", data}, {"ImageMask", data}, {"MaskImage", data}}));
        // Bad image data costs the graphic that image only; the graphic itself still loads.
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->imageOfType(ASGraphic::FillImage).isNull());
        EXPECT_TRUE(g->imageOfType(ASGraphic::ObjectMaskImage).isNull());
        EXPECT_TRUE(g->imageOfType(ASGraphic::ExternalMaskImage).isNull());
        EXPECT_TRUE(g->maskImage().isNull());
        // An unset image writes no key, so unusable data is not carried on into the next save.
        const PlistDictionary again = g->propertyListRepresentation();
        for (const char *key : {"FillImage", "ObjectMask", "ImageMask", "MaskImage"})
            EXPECT_FALSE(again.contains(key)) << key;
    }
}
