// The strings-table reader on arbitrary bytes: a table or a positioned error; a table that reads, written
// as a braced old-style dictionary, reads back the same through the same reader.
#include "FuzzSupport.h"
#include "PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    PropertyList::Error error;
    const QVariantMap table = PropertyList::readStringsTable(bytes, &error);
    if (error.isError()) {
        FUZZ_CHECK(table.isEmpty(), "a partial table came with an error");
        FUZZ_CHECK(error.offset >= 0 && error.line >= 1, "error without a position");
        return 0;
    }
    PropertyList::Error writeError;
    const QByteArray text = PropertyList::writeOldStyle(table, &writeError);
    FUZZ_CHECK(!writeError.isError(), "a table that reads does not write: %s", qPrintable(writeError.message));
    const QVariantMap back = PropertyList::readStringsTable(text, &error);
    FUZZ_CHECK(!error.isError(), "written table does not read: %s", qPrintable(error.toString()));
    FUZZ_CHECK(sameValue(back, table), "strings table round trip changed the table");
    return 0;
}
