// Graphics read from outside data, the two ways they arrive: a page's "Contents.zemrad" loaded into a
// document, and GraphicsPasteboardData turned into graphics. Either must answer graphics or refuse the
// bytes, never crash; a page that loads must keep its layers in step and write contents that load
// again, and pasteboard graphics must write back to data that gives as many graphics.
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "FuzzSupport.h"

#include <QApplication>
#include <QCoreApplication>

namespace {
// Made once and never destroyed: libFuzzer leaves through exit(), after which Qt's own globals are
// gone and an application torn down then would crash.
QApplication *application = nullptr;
ASApplicationContext::Scope *context = nullptr;

qsizetype graphicCount(const ASDocument::GraphicsTree &pages)
{
    qsizetype count = 0;
    for (const ASDocument::Layers &layers : pages)
        for (const GraphicList &layer : layers)
            count += layer.size();
    return count;
}

void checkPage(const QByteArray &bytes)
{
    ASDocument document;
    QString error;
    if (!document.loadDataRepresentation(bytes, QStringLiteral("Albumora Format"), &error)) {
        FUZZ_CHECK(!error.isEmpty(), "a page was refused without a reason");
        return;
    }
    const ASDocument::GraphicsTree &pages = document.graphicsArray();
    FUZZ_CHECK(!pages.isEmpty(), "a loaded page has no pages");
    const qsizetype layers = pages.first().size();
    for (const ASDocument::Layers &page : pages)
        FUZZ_CHECK(page.size() == layers, "pages disagree on their layers");
    FUZZ_CHECK(document.layerCount() == layers, "%d layer names for %lld layers", document.layerCount(),
               static_cast<long long>(layers));
    FUZZ_CHECK(document.selectedLayerIndex() >= 0 && document.selectedLayerIndex() < layers,
               "selected layer %d of %lld", document.selectedLayerIndex(), static_cast<long long>(layers));

    const QByteArray written = document.documentData();
    FUZZ_CHECK(!written.isEmpty(), "a loaded page writes no contents");
    ASDocument again;
    FUZZ_CHECK(again.loadDataRepresentation(written, QStringLiteral("Albumora Format"), &error),
               "written contents do not load: %s", qPrintable(error));
    FUZZ_CHECK(graphicCount(again.graphicsArray()) == graphicCount(pages), "the graphics changed in number");
    // A damaged page may be put right by its first save (a line without bounds gets a line's, a
    // number too fine for single precision is rounded); from then on a save changes nothing more.
    const QByteArray settled = again.documentData();
    ASDocument third;
    FUZZ_CHECK(third.loadDataRepresentation(settled, QStringLiteral("Albumora Format"), &error),
               "written contents do not load: %s", qPrintable(error));
    const QByteArray resaved = third.documentData();
    FUZZ_CHECK(resaved == settled, "the contents change on every save:\n%s\n----\n%s", settled.constData(),
               resaved.constData());
}

void checkPasteboard(const QByteArray &bytes)
{
    const GraphicList graphics = ASDocument::graphicsForData(bytes);
    for (const GraphicPtr &graphic : graphics)
        FUZZ_CHECK(graphic && graphic->document() == nullptr, "a pasted graphic belongs to a document");
    if (graphics.isEmpty())
        return;
    const QByteArray written = ASDocument::dataForGraphics(graphics);
    FUZZ_CHECK(!written.isEmpty(), "pasted graphics write no data");
    const GraphicList back = ASDocument::graphicsForData(written);
    FUZZ_CHECK(back.size() == graphics.size(), "the graphics changed in number");
    // As for pages: after the first copy, copying changes nothing more.
    const QByteArray settled = ASDocument::dataForGraphics(back);
    const QByteArray recopied = ASDocument::dataForGraphics(ASDocument::graphicsForData(settled));
    FUZZ_CHECK(recopied == settled, "pasted graphics change on every copy:\n%s\n----\n%s", settled.constData(),
               recopied.constData());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    application = new QApplication(*argc, *argv);
    // No private folders: nothing read may write a file anywhere.
    context = new ASApplicationContext::Scope;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkPage(bytes);
    checkPasteboard(bytes);
    // Work the documents left for the event loop goes with them; nothing may pile up between runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return 0;
}
