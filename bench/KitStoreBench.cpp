// The kit library store at the sizes the kit browser meets. One case indexes a generated kit of 2,000
// graphics into a new library store: the kit read and checked, one Kit record and one Object record
// per graphic with its display texts, and one save. The other searches 50,000 graphics for a word in
// their names or tags, ignoring case and diacritics, sorted by type, subtype and name as the graphics
// grid is. A smoke run uses 50 and 2,000 graphics.
#include "BenchSupport.h"
#include "KVTessakitLibraryStore.h"
#include "KVTessakitModel.h"
#include "ObjectStore.h"
#include "TessakitFile.h"
#include "TessakitGenerator.h"
#include "UniqueIdentifier.h"
#include "ColorString.h"
#include "TessakitConstants.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;

int KitGraphics = 2000;
int LibraryGraphics = 50000;
QString KitPath;
QString Folder;
std::unique_ptr<ObjectStore> Library;

QString display(const QString &value)
{
    return TessakitObject::convertValueStringToDisplayString(value);
}

// What indexing one kit writes: the Kit record and an Object per graphic.
void indexKit(ObjectStore &store, const TessakitFile &kit)
{
    RecordPtr record = store.insert(KVTessakitModel::KitEntity);
    const TessakitInfo &info = kit.info();
    record->setValue(K::UID, info.UUID);
    record->setValue(K::name, info.name);
    record->setValue(K::filename, QStringLiteral("Generated Kit.tessakit"));
    record->setValue(K::author, info.designerName);
    record->setValue(K::tagString, KVTessakitLibraryStore::combinedStringFromArray(info.tags));
    QStringList types;
    for (const TessakitObject &graphic : kit.objects()) {
        RecordPtr object = store.insert(KVTessakitModel::ObjectEntity);
        object->setValue(O::UID, UUIDString());
        object->setValue(O::filename, graphic.filename);
        object->setValue(O::name, graphic.name);
        object->setValue(O::type, display(graphic.type));
        object->setValue(O::subtype, display(graphic.subtype));
        object->setValue(O::orientation, display(graphic.orientation));
        object->setValue(O::paperType, display(graphic.paperType));
        object->setValue(O::numberOfPictures, QString::number(graphic.numberOfPictures));
        object->setValue(O::tagString, KVTessakitLibraryStore::combinedStringFromArray(graphic.tags));
        object->setValue(O::primaryColorName, display(graphic.primaryColorName));
        object->setValue(O::primaryColorValue, veltraneStringRepresentation(graphic.primaryColor));
        QStringList names, values;
        for (const QVariantMap &color : graphic.secondaryColors) {
            names.append(display(color.value(Tessakit::AOName).toString()));
            values.append(veltraneStringRepresentation(color.value(Tessakit::AOColorActual).value<QColor>()));
        }
        object->setValue(O::secondaryColorNames, KVTessakitLibraryStore::combinedStringFromArray(names));
        object->setValue(O::secondaryColorValues, KVTessakitLibraryStore::combinedStringFromArray(values));
        object->setRelated(O::kit, record);
        if (!types.contains(display(graphic.type)))
            types.append(display(graphic.type));
    }
    record->setValue(K::typeString, KVTessakitLibraryStore::combinedStringFromArray(types));
}

void BM_IndexGeneratedKit(benchmark::State &state)
{
    const QString path = Folder + QStringLiteral("/index.sqlite");
    for (auto _ : state) {
        state.PauseTiming();
        ObjectStore::removeFiles(path);
        ObjectStore store;
        if (!store.open(path, KVTessakitModel::schema()).ok()) {
            state.SkipWithError("the store did not open");
            break;
        }
        state.ResumeTiming();
        TessakitFile kit;
        if (!kit.readFromPath(KitPath)) {
            state.SkipWithError(qPrintable(kit.errorString()));
            break;
        }
        indexKit(store, kit);
        if (!store.save().ok()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    // The CSV form needs the same counters in every case: here every graphic read is found.
    state.SetItemsProcessed(state.iterations() * KitGraphics);
    state.counters["graphics"] = KitGraphics;
    state.counters["found"] = KitGraphics;
}
BENCHMARK(BM_IndexGeneratedKit)->Unit(benchmark::kMillisecond)->UseRealTime();

const QStringList Words{QStringLiteral("Rose"), QStringLiteral("Émile"), QStringLiteral("Leaf"), QStringLiteral("Daisy"),
                        QStringLiteral("Café"), QStringLiteral("Ribbon"), QStringLiteral("Frame"), QStringLiteral("Button"),
                        QStringLiteral("Crème"), QStringLiteral("Sky")};

int buildLibrary()
{
    Library = std::make_unique<ObjectStore>();
    const QString path = Folder + QStringLiteral("/library.sqlite");
    ObjectStore::removeFiles(path);
    if (!Library->open(path, KVTessakitModel::schema()).ok())
        return 1;
    const QStringList types{QStringLiteral("Paper"), QStringLiteral("Quick Page"), QStringLiteral("Embellishment")};
    const int kits = 25;
    RecordPtr kit;
    for (int i = 0; i < LibraryGraphics; ++i) {
        if (i % (LibraryGraphics / kits) == 0) {
            kit = Library->insert(KVTessakitModel::KitEntity);
            kit->setValue(K::name, QStringLiteral("Kit %1").arg(i));
        }
        RecordPtr object = Library->insert(KVTessakitModel::ObjectEntity);
        object->setValue(O::name, QStringLiteral("%1 %2 %3").arg(Words[i % 10], Words[(i / 10) % 10]).arg(i));
        object->setValue(O::tagString, QStringLiteral("set %1|%2").arg(i % 50).arg(Words[(i / 7) % 10].toLower()));
        object->setValue(O::type, types[i % 3]);
        object->setValue(O::subtype, i % 3 == 2 ? Words[(i / 3) % 10] : QString(QLatin1String("")));
        object->setRelated(O::kit, kit);
    }
    return Library->save().ok() ? 0 : 1;
}

void BM_ContainsIgnoringCase(benchmark::State &state, const char *word)
{
    const QString w = QString::fromUtf8(word);
    const StorePredicate words = StorePredicate::containsIgnoringCase(O::name, w) || StorePredicate::containsIgnoringCase(O::tagString, w);
    const QList<StoreSortDescriptor> sorts{StoreSortDescriptor::textIgnoringCase(O::type), StoreSortDescriptor::textIgnoringCase(O::subtype),
                                           StoreSortDescriptor::textIgnoringCase(O::name)};
    qsizetype found = 0;
    for (auto _ : state) {
        const StoreFetchResult result = Library->fetch({KVTessakitModel::ObjectEntity, words, sorts});
        if (!result.error.ok()) {
            state.SkipWithError(qPrintable(result.error.message));
            break;
        }
        found = result.records.size();
    }
    state.SetItemsProcessed(state.iterations() * LibraryGraphics);  // graphics searched
    state.counters["graphics"] = LibraryGraphics;
    state.counters["found"] = double(found);
}
// A common word (about a quarter of the graphics), the same with its accent left out and in capitals,
// and a rare one (a handful): the first two measure making the records found, the last the scan.
BENCHMARK_CAPTURE(BM_ContainsIgnoringCase, common_rose, "rose")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ContainsIgnoringCase, common_creme_without_accent, "CREME")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ContainsIgnoringCase, rare_number, "4999")->Unit(benchmark::kMillisecond)->UseRealTime();

// The same searches as the graphics grid makes them: the keys and sort values of the rows only, and
// the records of the first screenful (48 cells) made, as the grid asks for them when it draws. With
// the sort order prepared (the browser does it when it is idle), only the keys are read and the sort
// compares ranks; without it, every row's sort texts are read and folded.
void BM_ContainsIgnoringCaseList(benchmark::State &state, const char *word, bool prepared)
{
    const QString w = QString::fromUtf8(word);
    const StorePredicate words = StorePredicate::containsIgnoringCase(O::name, w) || StorePredicate::containsIgnoringCase(O::tagString, w);
    const QList<StoreSortDescriptor> sorts{StoreSortDescriptor::textIgnoringCase(O::type), StoreSortDescriptor::textIgnoringCase(O::subtype),
                                           StoreSortDescriptor::textIgnoringCase(O::name)};
    if (prepared && !Library->prepareSortOrder(KVTessakitModel::ObjectEntity, sorts).ok()) {
        state.SkipWithError("the sort order could not be prepared");
        return;
    }
    qsizetype found = 0;
    for (auto _ : state) {
        if (!prepared) {
            state.PauseTiming();
            Library->close();  // forgets a prepared order
            Library->open(Folder + QStringLiteral("/library.sqlite"), KVTessakitModel::schema());
            state.ResumeTiming();
        }
        const StoreRecordList list = Library->fetchList({KVTessakitModel::ObjectEntity, words, sorts});
        if (!list.error().ok()) {
            state.SkipWithError(qPrintable(list.error().message));
            break;
        }
        for (qsizetype i = 0; i < qMin<qsizetype>(48, list.size()); ++i)
            benchmark::DoNotOptimize(list.at(i));
        found = list.size();
    }
    state.SetItemsProcessed(state.iterations() * LibraryGraphics);
    state.counters["graphics"] = LibraryGraphics;
    state.counters["found"] = double(found);
}
BENCHMARK_CAPTURE(BM_ContainsIgnoringCaseList, common_rose, "rose", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ContainsIgnoringCaseList, common_rose_prepared, "rose", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ContainsIgnoringCaseList, common_creme_prepared, "CREME", true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ContainsIgnoringCaseList, rare_number_prepared, "4999", true)->Unit(benchmark::kMillisecond)->UseRealTime();

// Preparing the order of the 50,000 graphics: one read of the whole table.
void BM_PrepareSortOrder(benchmark::State &state)
{
    const QList<StoreSortDescriptor> sorts{StoreSortDescriptor::textIgnoringCase(O::type), StoreSortDescriptor::textIgnoringCase(O::subtype),
                                           StoreSortDescriptor::textIgnoringCase(O::name)};
    for (auto _ : state) {
        state.PauseTiming();
        Library->close();
        Library->open(Folder + QStringLiteral("/library.sqlite"), KVTessakitModel::schema());
        state.ResumeTiming();
        if (!Library->prepareSortOrder(KVTessakitModel::ObjectEntity, sorts).ok()) {
            state.SkipWithError("the sort order could not be prepared");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * LibraryGraphics);
    state.counters["graphics"] = LibraryGraphics;
    state.counters["found"] = LibraryGraphics;
}
BENCHMARK(BM_PrepareSortOrder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun()) {
        KitGraphics = 50;
        LibraryGraphics = 2000;
    }
    BenchSupport::useOffscreenPlatformUnlessAsked();
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const BenchSupport::DataFolder data;
    Folder = data.path();
    KitPath = data.filePath(QStringLiteral("Generated Kit.tessakit"));
    QDir(KitPath).removeRecursively();
    QString error;
    if (!TessakitGenerator::generate(KitPath, TessakitGenerator::manyGraphics(KitGraphics, 8), &error)) {
        std::fprintf(stderr, "bench_kitstore: %s\n", qPrintable(error));
        return 1;
    }
    if (buildLibrary() != 0) {
        std::fprintf(stderr, "bench_kitstore: the library of %d graphics could not be made\n", LibraryGraphics);
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Library.reset();
    return 0;
}
