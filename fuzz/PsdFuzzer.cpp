// The PSD reader on arbitrary bytes: a picture or a reason, never both and never neither; a picture
// keeps within the reader's bounds and has every pixel it claims (reading them all lets the address
// sanitiser see a short buffer).
#include "FuzzSupport.h"
#include "PsdReader.h"

#include <QImage>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const QImage image = PsdReader::read(bytes, &error);
    FUZZ_CHECK(image.isNull() != error.isEmpty(), "picture and reason disagree: %s", qPrintable(error));
    if (image.isNull())
        return 0;
    FUZZ_CHECK(PsdReader::canRead(bytes), "a picture from bytes without the signature");
    FUZZ_CHECK(image.width() <= PsdReader::maxSide && image.height() <= PsdReader::maxSide, "picture too large");
    FUZZ_CHECK(qint64(image.sizeInBytes()) <= PsdReader::maxImageBytes + qint64(image.height()) * 4,
               "picture over the byte bound");
    unsigned sum = 0;
    const qsizetype used = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (qsizetype i = 0; i < used; ++i)
            sum += line[i];
    }
    volatile unsigned sink = sum;
    (void)sink;
    return 0;
}
