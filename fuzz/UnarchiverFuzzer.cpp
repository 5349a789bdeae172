// The unarchiver on arbitrary bytes: a value or an error message, never a crash, a hang or an
// allocation the input did not pay for; a value that unarchives must archive again and read back.
#include "Archiver.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString message;
    const QVariant value = Archiver::unarchive(bytes, &message);
    if (!value.isValid()) {
        FUZZ_CHECK(!message.isEmpty(), "bad data without an error message");
        return 0;
    }
    QString archiveMessage;
    const QByteArray again = Archiver::archive(value, &archiveMessage);
    FUZZ_CHECK(!again.isEmpty(), "a value that unarchives does not archive: %s", qPrintable(archiveMessage));
    QString secondMessage;
    const QVariant back = Archiver::unarchive(again, &secondMessage);
    FUZZ_CHECK(back.isValid(), "archived data does not unarchive: %s", qPrintable(secondMessage));
    FUZZ_CHECK(Archiver::archive(back) == again, "the archived form is not stable");
    return 0;
}
