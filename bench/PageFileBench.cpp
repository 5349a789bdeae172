// Opening and saving a page of 500 graphics (the shapes of bench_shapes, a third of them shadowed):
// our page package written from the graphics and read back into graphics, and, in the same program,
// libplist writing and reading the same contents (the page's dictionary, graphics list included) as an
// XML file, and writing it once more forcing the file to the disk, as our save forces its entries.
// Each side starts from its own form in memory (our graphics; libplist's tree) and ends with the file
// written, or starts from the file and ends with its form in memory. Without libplist only our cases
// are built. Every case reports the graphics per second and the machine's load when it ended;
// the rounds of all cases alternate and each is reported by its median (BenchSupport::AlternatingRounds).
#include "ASDocument.h"
#include "PageBenchSupport.h"
#include "PropertyList.h"
#include "ShapesPage.h"
#include "UndoManager.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#ifdef ALBUMORA_WITH_PLIST
#include <plist/plist.h>
#endif

#include <memory>

#include <unistd.h>

namespace {

int Count = 500;  // 50 in a smoke run
const QString PageType = QStringLiteral("Albumora Format");
QString folder;  // for the files written, set in main

std::unique_ptr<ASDocument> makeDocument()
{
    auto doc = std::make_unique<ASDocument>();
    doc->undoManager()->disableUndoRegistration();
    const std::vector<GraphicPtr> page = ShapesPage::makePage(Count, ShapesPage::PageSide, 170.0, true);
    for (const GraphicPtr &g : page)
        doc->insertGraphic(g, 0, 1, 0);
    return doc;
}

QString packagePath(const QString &name)
{
    return QDir(folder).filePath(name);
}

void BM_PageSave500(benchmark::State &state)
{
    const auto doc = makeDocument();
    const QString path = packagePath(QStringLiteral("save.albumora"));
    QDir(path).removeRecursively();
    for (auto _ : state) {
        QString error;
        if (!doc->writeToFile(path, PageType, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        state.PauseTiming();
        QDir(path).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Count);
    state.counters["load"] = BenchSupport::loadAverage();
}
BENCHMARK(BM_PageSave500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageOpen500(benchmark::State &state)
{
    const QString path = packagePath(QStringLiteral("open.albumora"));
    {
        QString error;
        QDir(path).removeRecursively();  // a page left by an earlier run may be of an older build
        if (!makeDocument()->writeToFile(path, PageType, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    for (auto _ : state) {
        ASDocument doc;
        QString error;
        if (!doc.readFromFile(path, PageType, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        benchmark::DoNotOptimize(doc.graphicsOnPage(0).size());
    }
    state.SetItemsProcessed(state.iterations() * Count);
    state.counters["load"] = BenchSupport::loadAverage();
}
BENCHMARK(BM_PageOpen500)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ALBUMORA_WITH_PLIST

plist_t toPlist(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, it.key().toUtf8().constData(), toPlist(it.value()));
        return dict;
    }
    case QMetaType::QVariantList: {
        plist_t array = plist_new_array();
        for (const QVariant &item : value.toList())
            plist_array_append_item(array, toPlist(item));
        return array;
    }
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
        return plist_new_real(value.toDouble());
    default:
        return plist_new_string(value.toString().toUtf8().constData());
    }
}

struct PlistDeleter
{
    void operator()(plist_t p) const { plist_free(p); }
};
using Plist = std::unique_ptr<void, PlistDeleter>;

// The page's contents as libplist's tree: what our page package holds in its contents file.
Plist pageTree()
{
    const QVariant contents = PropertyList::readOldStyle(makeDocument()->documentData());
    return Plist(toPlist(contents));
}

// Synced: the file forced to the disk as well, as our save does with each entry before the package
// may replace the previous one (the plain case leaves it to the system, as libplist's tools do).
void savePlist(benchmark::State &state, bool synced)
{
    const Plist tree = pageTree();
    const QString path = packagePath(QStringLiteral("save.xml"));
    for (auto _ : state) {
        char *xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(tree.get(), &xml, &length);
        QFile file(path);
        const bool ok = xml && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
                        && file.write(xml, qint64(length)) == qint64(length) && file.flush()
                        && (!synced || ::fsync(file.handle()) == 0);
        file.close();
        plist_to_xml_free(xml);
        if (!ok) {
            state.SkipWithError("cannot write the XML file");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Count);
    state.counters["load"] = BenchSupport::loadAverage();
}
void BM_PageSave500Plist(benchmark::State &state) { savePlist(state, false); }
void BM_PageSave500PlistSynced(benchmark::State &state) { savePlist(state, true); }
BENCHMARK(BM_PageSave500Plist)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageSave500PlistSynced)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageOpen500Plist(benchmark::State &state)
{
    const QString path = packagePath(QStringLiteral("open.xml"));
    {
        const Plist tree = pageTree();
        char *xml = nullptr;
        uint32_t length = 0;
        plist_to_xml(tree.get(), &xml, &length);
        QFile file(path);
        const bool ok = xml && file.open(QIODevice::WriteOnly) && file.write(xml, qint64(length)) == qint64(length);
        plist_to_xml_free(xml);
        if (!ok) {
            state.SkipWithError("cannot write the XML file");
            return;
        }
    }
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the XML file");
            break;
        }
        const QByteArray xml = file.readAll();
        plist_t tree = nullptr;
        plist_from_xml(xml.constData(), uint32_t(xml.size()), &tree);
        if (!tree) {
            state.SkipWithError("libplist cannot read the XML file");
            break;
        }
        benchmark::DoNotOptimize(plist_dict_get_size(tree));
        plist_free(tree);
    }
    state.SetItemsProcessed(state.iterations() * Count);
    state.counters["load"] = BenchSupport::loadAverage();
}
BENCHMARK(BM_PageOpen500Plist)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun())
        Count = 50;
    const BenchSupport::AlternatingRounds rounds(argc, argv, 9);
    const BenchSupport::DataFolder data;
    folder = data.path();
    return BenchSupport::runWithApplication(argc, argv);
}
