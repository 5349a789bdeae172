// The XML reader (and the form detection in front of it) on arbitrary bytes: a value or a positioned
// error; a value that reads must write and read back the same, and must also have an old-style form.
// The byte reader must agree with the stream reader on every input: the same value when it takes the
// input, the stream reader's own answer when it leaves the input to it; and both read what the writer
// writes as the same value.
#include "FuzzSupport.h"
#include "PropertyList.h"
#include "PropertyListXmlScalars.h"

namespace {

bool sameError(const PropertyList::Error &a, const PropertyList::Error &b)
{
    return a.message == b.message && a.offset == b.offset && a.line == b.line && a.column == b.column;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    PropertyList::Error error;
    PropertyList::read(bytes, &error);
    const QVariant value = PropertyList::readXml(bytes, &error);
    FUZZ_CHECK(value.isValid() != error.isError(), "value and error disagree");

    PropertyList::Error streamError;
    const QVariant streamValue = PropertyList::xml::readWithStreamReader(bytes, &streamError);
    FUZZ_CHECK(sameError(error, streamError), "the readers disagree on the fault: \"%s\" and \"%s\"",
               qPrintable(error.toString()), qPrintable(streamError.toString()));
    FUZZ_CHECK(sameValue(value, streamValue), "the byte reader and the stream reader read different values");
    if (error.isError())
        return 0;

    PropertyList::Error writeError;
    const QByteArray xml = PropertyList::writeXml(value, &writeError);
    FUZZ_CHECK(!writeError.isError(), "a value that reads does not write: %s", qPrintable(writeError.message));
    const QVariant back = PropertyList::readXml(xml, &error);
    FUZZ_CHECK(!error.isError(), "written XML does not read: %s", qPrintable(error.toString()));
    FUZZ_CHECK(sameValue(back, value), "XML round trip changed the value");
    const QVariant streamBack = PropertyList::xml::readWithStreamReader(xml, &streamError);
    FUZZ_CHECK(!streamError.isError(), "the stream reader cannot read written XML: %s", qPrintable(streamError.toString()));
    FUZZ_CHECK(sameValue(streamBack, value), "the stream reader reads written XML differently");

    const QByteArray text = PropertyList::writeOldStyle(value, &writeError);
    FUZZ_CHECK(!writeError.isError(), "no old-style form: %s", qPrintable(writeError.message));
    PropertyList::readOldStyle(text, &error);
    FUZZ_CHECK(!error.isError(), "written old-style text does not read: %s", qPrintable(error.toString()));
    return 0;
}
