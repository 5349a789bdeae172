// The old-style reader on arbitrary bytes: it must answer a value or a positioned error, and a value it
// answers must write back (in both forms where the form can carry it) and read back the same.
#include "FuzzSupport.h"
#include "PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    PropertyList::Error error;
    const QVariant value = PropertyList::readOldStyle(bytes, &error);
    FUZZ_CHECK(value.isValid() != error.isError(), "value and error disagree");
    if (error.isError()) {
        FUZZ_CHECK(error.offset >= 0 && error.offset <= bytes.size() && error.line >= 1 && error.column >= 1,
                   "error without a sane position: %s", qPrintable(error.toString()));
        return 0;
    }

    PropertyList::Error writeError;
    const QByteArray text = PropertyList::writeOldStyle(value, &writeError);
    FUZZ_CHECK(!writeError.isError(), "a value that reads does not write: %s", qPrintable(writeError.message));
    for (char c : text)
        FUZZ_CHECK(c > 0, "the writer produced a byte outside ASCII");
    const QVariant back = PropertyList::readOldStyle(text, &error);
    FUZZ_CHECK(!error.isError(), "written text does not read: %s", qPrintable(error.toString()));
    FUZZ_CHECK(sameValue(back, value), "old-style round trip changed the value");

    // Strings with control characters have no XML form; everything else must survive XML too.
    const QByteArray xml = PropertyList::writeXml(value, &writeError);
    if (!writeError.isError()) {
        const QVariant fromXml = PropertyList::readXml(xml, &error);
        FUZZ_CHECK(!error.isError(), "written XML does not read: %s", qPrintable(error.toString()));
        FUZZ_CHECK(sameValue(fromXml, value), "XML round trip changed the value");
    }
    return 0;
}
