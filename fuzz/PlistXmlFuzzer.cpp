// The XML reader (and the form detection in front of it) on arbitrary bytes: a value or a positioned
// error; a value that reads must write and read back the same, and must also have an old-style form.
#include "FuzzSupport.h"
#include "PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    PropertyList::Error error;
    PropertyList::read(bytes, &error);
    const QVariant value = PropertyList::readXml(bytes, &error);
    FUZZ_CHECK(value.isValid() != error.isError(), "value and error disagree");
    if (error.isError())
        return 0;

    PropertyList::Error writeError;
    const QByteArray xml = PropertyList::writeXml(value, &writeError);
    FUZZ_CHECK(!writeError.isError(), "a value that reads does not write: %s", qPrintable(writeError.message));
    const QVariant back = PropertyList::readXml(xml, &error);
    FUZZ_CHECK(!error.isError(), "written XML does not read: %s", qPrintable(error.toString()));
    FUZZ_CHECK(sameValue(back, value), "XML round trip changed the value");

    const QByteArray text = PropertyList::writeOldStyle(value, &writeError);
    FUZZ_CHECK(!writeError.isError(), "no old-style form: %s", qPrintable(writeError.message));
    PropertyList::readOldStyle(text, &error);
    FUZZ_CHECK(!error.isError(), "written old-style text does not read: %s", qPrintable(error.toString()));
    return 0;
}
