// The kit manifest reader on arbitrary bytes: a kit or a reason, never both and never neither; a kit
// read keeps every rule (plain, unique file names, bounded counts and texts, an identifier), and what
// the writer makes of it reads back to the same kit.
#include "FuzzSupport.h"
#include "TessakitFile.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The array borrows the caller's buffer without copying it, so bytes must not be kept beyond
    // this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TessakitInfo info;
    QList<TessakitObject> objects;
    QString error;
    const bool ok = TessakitFile::readManifest(bytes, &info, &objects, &error);
    // Catches both a refusal without a reason and a success that still carries one.
    FUZZ_CHECK(ok == error.isEmpty(), "success and reason disagree: %s", qPrintable(error));
    if (!ok) {
        // Both outputs started out default-made, so anything else here was written by the reader
        // before it refused the manifest.
        FUZZ_CHECK(info == TessakitInfo() && objects.isEmpty(), "a refused manifest left something behind");
        return 0;
    }
    FUZZ_CHECK(!info.UUID.isEmpty(), "a kit without an identifier");
    FUZZ_CHECK(objects.size() <= TessakitFile::maxObjects, "too many graphics");
    FUZZ_CHECK(info.tags.size() <= TessakitFile::maxListItems && info.releases.size() <= TessakitFile::maxListItems, "lists over bound");
    FUZZ_CHECK(info.description.size() <= TessakitFile::maxLongText && info.name.size() <= TessakitFile::maxShortText, "texts over bound");
    // Each name is looked up before it is inserted, so the second use of a name fails the check.
    QSet<QString> names;
    for (const TessakitObject &object : objects) {
        FUZZ_CHECK(TessakitFile::fileNameProblem(object.filename).isEmpty(), "a file name that is not plain: %s", qPrintable(object.filename));
        // Tests the slash and the leading dot directly instead of relying on fileNameProblem
        // alone; a name such as "../a" breaks both conditions.
        FUZZ_CHECK(!object.filename.contains(QLatin1Char('/')) && !object.filename.startsWith(QLatin1Char('.')), "a name leaving Images");
        FUZZ_CHECK(!names.contains(object.filename), "a repeated file name");
        names.insert(object.filename);
        FUZZ_CHECK(!object.type.isEmpty(), "a graphic without a type");
        // Both ends are allowed: 0 and 1000 pass, -1 and 1001 fail.
        FUZZ_CHECK(object.numberOfPictures >= 0 && object.numberOfPictures <= 1000, "pictures out of range");
        FUZZ_CHECK(object.tags.size() <= TessakitFile::maxListItems && object.secondaryColors.size() <= TessakitFile::maxListItems,
                   "lists over bound");
    }

    // Fresh outputs, so what is compared below can only have come from the second read.
    TessakitInfo again;
    QList<TessakitObject> objectsAgain;
    QString againError;
    const QByteArray written = TessakitFile::writeManifest(info, objects);
    FUZZ_CHECK(TessakitFile::readManifest(written, &again, &objectsAgain, &againError), "the written manifest is refused: %s",
               qPrintable(againError));
    FUZZ_CHECK(again == info, "the kit information changed in a round trip");
    // List equality goes element by element, so the graphics must also keep their order.
    FUZZ_CHECK(objectsAgain == objects, "the graphics changed in a round trip");
    return 0;
}
