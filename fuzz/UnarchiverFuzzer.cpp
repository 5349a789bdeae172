// The unarchiver on arbitrary bytes: a value or an error message, never a crash, a hang or an
// allocation the input did not pay for; a value that unarchives must archive again, and its archived
// form must be stable (archive, unarchive, archive gives the same bytes). A null value is a value:
// success is told by the empty message, not by the validity of the answer.
#include "Archiver.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString message = QStringLiteral("not cleared");
    const QVariant value = Archiver::unarchive(bytes, &message);
    if (!message.isEmpty()) {
        FUZZ_CHECK(!value.isValid(), "a value came with an error: %s", qPrintable(message));
        return 0;
    }
    QString archiveMessage;
    const QByteArray again = Archiver::archive(value, &archiveMessage);
    FUZZ_CHECK(!again.isEmpty() && archiveMessage.isEmpty(), "a value that unarchives does not archive: %s",
               qPrintable(archiveMessage));
    QString secondMessage = QStringLiteral("not cleared");
    const QVariant back = Archiver::unarchive(again, &secondMessage);
    FUZZ_CHECK(secondMessage.isEmpty(), "archived data does not unarchive: %s", qPrintable(secondMessage));
    FUZZ_CHECK(Archiver::archive(back) == again, "the archived form is not stable");
    return 0;
}
