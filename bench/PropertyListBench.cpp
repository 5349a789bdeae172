// Reading and writing property lists: a ~10 MB XML list shaped like the album library and album files,
// a ~10 MB old-style list shaped like a page's contents file, and a list nested 400 deep; and the
// string-form readers that turn the stored strings back into numbers and rectangles. The inputs
// are generated deterministically at start into ALBUMORA_BENCH_DATA (kept, so scripts/bench can run the
// peer on the same file) or into a temporary folder.
//
// libplist, the one other library that reads and writes this XML form, runs in the same program on the
// same bytes (its own node tree in place of ours), and each of our XML cases is printed at the end as a
// ratio of its time, ours / libplist: at or below 1.0 is the goal. libplist has no old-style form, so
// our old-style cases are paired with libplist reading and writing the same contents as XML. The
// rounds of all cases alternate and each is reported by its median (BenchSupport::AlternatingRounds),
// with the machine's load when it ended (load).
#include "BenchSupport.h"
#include "PlistDictionary.h"
#include "PropertyList.h"
#include "StringForms.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVariantMap>

#include <benchmark/benchmark.h>
#ifdef ALBUMORA_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// 10 MB, or a hundredth of it in a smoke run.
qsizetype targetBytes = 10 * 1024 * 1024;
constexpr int DeepNesting = 400;

using BenchSupport::Numbers;

// One graphic's dictionary as the page writer stores it: strings for every number and flag.
QVariant graphic(Numbers &n)
{
    PlistDictionary g;
    static const char *const classes[] = {"ASImage", "ASRoundedRect", "ASTextBox", "ASLine", "ASCircle"};
    g.insert(QStringLiteral("Class"), QString::fromLatin1(classes[n.next() % 5]));
    g.insert(QStringLiteral("Bounds"), stringFromRect(QRectF(n.real(0, 800), n.real(0, 800), n.real(1, 400), n.real(1, 400))));
    g.insert(QStringLiteral("FillType"), formatInt(n.next() % 4));
    g.insert(QStringLiteral("DrawsStroke"), flagString(n.next() % 2));
    g.insert(QStringLiteral("FillColor"), QByteArray(44, char(n.next() % 256)));
    g.insert(QStringLiteral("StrokeLineWidth"), format2f(n.real(0, 10)));
    g.insert(QStringLiteral("Rotation"), format2f(n.real(-180, 180)));
    g.insert(QStringLiteral("FlippedHorizontally"), QStringLiteral("NO"));
    g.insert(QStringLiteral("FlippedVertically"), QStringLiteral("NO"));
    g.insert(QStringLiteral("Opacity"), format6f(n.real(0, 1)));
    g.insert(QStringLiteral("ShadowOffset"), stringFromPoint(QPointF(n.real(-5, 5), n.real(-5, 5))));
    g.insert(QStringLiteral("FillImageFilePath"), QStringLiteral("Image %1.jpg").arg(n.next() % 1000));
    g.insert(QStringLiteral("Contents"), QStringLiteral(u"Caption “%1” — été").arg(n.next()));
    QVariantList effects;
    for (int e = 0; e < 2; ++e)
        effects.append(QVariantMap{{QStringLiteral("effect"), formatInt(n.next() % 35 + 1)},
                                   {QStringLiteral("modifier0"), format2f(n.real(0, 1))},
                                   {QStringLiteral("location0"), stringFromPoint(QPointF(n.real(0, 100), n.real(0, 100)))}});
    g.insert(QStringLiteral("EffectsArray"), effects);
    return QVariant::fromValue(g);
}

QVariant pageContents(qsizetype graphics)
{
    Numbers n;
    QVariantList pages;
    QVariantList layer;
    for (qsizetype i = 0; i < graphics; ++i) {
        layer.append(graphic(n));
        if (layer.size() == 50) {
            pages.append(QVariant(QVariantList{QVariantList{}, layer}));
            layer.clear();
        }
    }
    if (!layer.isEmpty())
        pages.append(QVariant(QVariantList{QVariantList{}, layer}));
    PlistDictionary contents;
    contents.insert(QStringLiteral("GraphicsList"), pages);
    contents.insert(QStringLiteral("DocumentVersion"), QStringLiteral("5301"));
    return QVariant::fromValue(contents);
}

// Typed values, as the XML form carries them: the album library and album dictionaries.
QVariant albumLibrary(qsizetype albums)
{
    Numbers n;
    QVariantList list;
    const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    for (qsizetype i = 0; i < albums; ++i) {
        QVariantList pages, names, spreads;
        for (int p = 0; p < 8; ++p) {
            pages.append(QStringLiteral("/home/user/Documents/Veltrane/Albumora/Scrapbooks/Album %1/Page %2.albumora").arg(i).arg(p));
            names.append(QStringLiteral("Page %1").arg(p));
            spreads.append(bool(n.next() % 2));
        }
        list.append(QVariantMap{{QStringLiteral("PagePaths"), pages},
                                {QStringLiteral("PageNames"), names},
                                {QStringLiteral("PageSpreads"), spreads},
                                {QStringLiteral("SelectedPageIndex"), qint64(n.next() % 8)},
                                {QStringLiteral("PageWidth"), n.real(100, 1000)},
                                {QStringLiteral("PageHeight"), n.real(100, 1000)},
                                {QStringLiteral("Modified"), epoch.addSecs(n.next())},
                                {QStringLiteral("Thumbnail"), QByteArray(48, char(n.next() % 256))}});
    }
    return QVariantMap{{QStringLiteral("Albums"), list}, {QStringLiteral("SelectedAlbumIndex"), qint64(0)}};
}

QVariant deepList(int depth)
{
    QVariant value = QStringLiteral("leaf");
    for (int i = 0; i < depth; ++i) {
        if (i % 2)
            value = QVariantList{QStringLiteral("sibling %1").arg(i), value, i};
        else
            value = QVariantMap{{QStringLiteral("depth"), i}, {QStringLiteral("child"), value}};
    }
    return value;
}

// Grows the generated list until its written form reaches the target size.
template<typename Make, typename Write>
QByteArray sized(Make make, Write write)
{
    qsizetype count = 1000;
    for (;;) {
        QByteArray text = write(make(count));
        if (text.size() >= targetBytes)
            return text;
        count = qsizetype(double(count) * double(targetBytes) / double(text.size()) * 1.02) + 1;
    }
}

struct Inputs {
    QByteArray largeXml, largeOldStyle, deepXml, deepOldStyle, pageOldStyle;
    // The old-style inputs' contents as XML, for the peer, which has no old-style form.
    QByteArray largeOldStyleAsXml, pageOldStyleAsXml;
};
Inputs *inputs = nullptr;

QByteArray xml(const QVariant &v) { return PropertyList::writeXml(v); }
QByteArray oldStyle(const QVariant &v) { return PropertyList::writeOldStyle(v); }

void save(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

void read(benchmark::State &state, const QByteArray &bytes, QVariant (*reader)(const QByteArray &, PropertyList::Error *))
{
    for (auto _ : state) {
        PropertyList::Error error;
        QVariant value = reader(bytes, &error);
        if (error.isError()) {
            state.SkipWithError(qPrintable(error.toString()));
            break;
        }
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["load"] = BenchSupport::loadAverage();
}

void write(benchmark::State &state, const QByteArray &bytes, bool asXml)
{
    const QVariant value = asXml ? PropertyList::readXml(bytes) : PropertyList::readOldStyle(bytes);
    for (auto _ : state) {
        QByteArray text = asXml ? PropertyList::writeXml(value) : PropertyList::writeOldStyle(value);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["load"] = BenchSupport::loadAverage();
}

void BM_ReadXml_10MB(benchmark::State &state) { read(state, inputs->largeXml, &PropertyList::readXml); }
void BM_WriteXml_10MB(benchmark::State &state) { write(state, inputs->largeXml, true); }
void BM_ReadOldStyle_10MB(benchmark::State &state) { read(state, inputs->largeOldStyle, &PropertyList::readOldStyle); }
void BM_WriteOldStyle_10MB(benchmark::State &state) { write(state, inputs->largeOldStyle, false); }
// One page's contents file as a document holds it: 500 graphics.
void BM_ReadOldStyle_Page500(benchmark::State &state) { read(state, inputs->pageOldStyle, &PropertyList::readOldStyle); }
void BM_WriteOldStyle_Page500(benchmark::State &state) { write(state, inputs->pageOldStyle, false); }
void BM_ReadXml_Deep400(benchmark::State &state) { read(state, inputs->deepXml, &PropertyList::readXml); }
void BM_WriteXml_Deep400(benchmark::State &state) { write(state, inputs->deepXml, true); }
void BM_ReadOldStyle_Deep400(benchmark::State &state) { read(state, inputs->deepOldStyle, &PropertyList::readOldStyle); }
void BM_WriteOldStyle_Deep400(benchmark::State &state) { write(state, inputs->deepOldStyle, false); }

#ifdef ALBUMORA_HAVE_LIBPLIST
// The peer: the same XML bytes parsed into libplist's node tree, and the same tree written back.
plist_t libplistParse(const QByteArray &bytes)
{
    plist_t root = nullptr;
    plist_from_xml(bytes.constData(), uint32_t(bytes.size()), &root);
    return root;
}

void readLibplist(benchmark::State &state, const QByteArray &bytes)
{
    for (auto _ : state) {
        plist_t root = libplistParse(bytes);
        if (!root) {
            state.SkipWithError("libplist cannot read the input");
            break;
        }
        benchmark::DoNotOptimize(root);
        plist_free(root);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["load"] = BenchSupport::loadAverage();
}

void writeLibplist(benchmark::State &state, const QByteArray &bytes)
{
    plist_t root = libplistParse(bytes);
    if (!root) {
        state.SkipWithError("libplist cannot read the input");
        return;
    }
    for (auto _ : state) {
        char *text = nullptr;
        uint32_t length = 0;
        plist_to_xml(root, &text, &length);
        benchmark::DoNotOptimize(text);
        plist_to_xml_free(text);
    }
    plist_free(root);
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["load"] = BenchSupport::loadAverage();
}

void BM_ReadXml_10MB_libplist(benchmark::State &state) { readLibplist(state, inputs->largeXml); }
void BM_WriteXml_10MB_libplist(benchmark::State &state) { writeLibplist(state, inputs->largeXml); }
void BM_ReadXml_Deep400_libplist(benchmark::State &state) { readLibplist(state, inputs->deepXml); }
void BM_WriteXml_Deep400_libplist(benchmark::State &state) { writeLibplist(state, inputs->deepXml); }
// The peers of the old-style cases: libplist parsing the same contents (the same strings, data,
// arrays and dictionaries) from XML into its node tree, and writing that tree as XML.
void BM_ReadOldStyle_10MB_libplist(benchmark::State &state) { readLibplist(state, inputs->largeOldStyleAsXml); }
void BM_WriteOldStyle_10MB_libplist(benchmark::State &state) { writeLibplist(state, inputs->largeOldStyleAsXml); }
void BM_ReadOldStyle_Page500_libplist(benchmark::State &state) { readLibplist(state, inputs->pageOldStyleAsXml); }
void BM_WriteOldStyle_Page500_libplist(benchmark::State &state) { writeLibplist(state, inputs->pageOldStyleAsXml); }
#endif


// Shows what the console reporter shows and keeps each case's time per iteration, so that every case
// with a "_libplist" twin can be printed as a ratio once all have run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With repetitions the median stands for the case; it is reported after the repetitions.
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred && run.iterations > 0)
                m_seconds[run.run_name.str()] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        static const std::string suffix = "_libplist";
        bool first = true;
        for (const auto &[name, peerSeconds] : m_seconds) {
            const size_t at = name.find(suffix);
            if (at == std::string::npos)
                continue;
            const std::string ours = name.substr(0, at) + name.substr(at + suffix.size());
            const auto found = m_seconds.find(ours);
            if (found == m_seconds.end())
                continue;
            if (first)
                std::printf("\nours / libplist in the same program, on the same bytes (old-style cases: on the same "
                            "contents as XML):\n");
            first = false;
            std::printf("  %-28s %8.2f ms / %8.2f ms = %.2f\n", ours.c_str(), found->second * 1e3, peerSeconds * 1e3,
                        found->second / peerSeconds);
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

// The readers every stored graphic key goes through: one pass over a page's worth of number strings.
void BM_StringFormReaders(benchmark::State &state)
{
    Numbers n;
    QStringList rects, reals, ints;
    for (int i = 0; i < 1000; ++i) {
        rects.append(stringFromRect(QRectF(n.real(0, 800), n.real(0, 800), n.real(1, 400), n.real(1, 400))));
        reals.append(format2f(n.real(-180, 180)));
        ints.append(formatInt(n.next() % 5000));
    }
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 1000; ++i) {
            sum += rectFromString(rects[i]).width();
            sum += floatValue(reals[i]);
            sum += intValue(ints[i]);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 3000);
    state.counters["load"] = BenchSupport::loadAverage();
}

}  // namespace

BENCHMARK(BM_StringFormReaders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadXml_10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXml_10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOldStyle_10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOldStyle_10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOldStyle_Page500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteOldStyle_Page500)->Unit(benchmark::kMicrosecond);
#ifdef ALBUMORA_HAVE_LIBPLIST
BENCHMARK(BM_ReadOldStyle_10MB_libplist)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOldStyle_10MB_libplist)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOldStyle_Page500_libplist)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteOldStyle_Page500_libplist)->Unit(benchmark::kMicrosecond);
#endif
#ifdef ALBUMORA_HAVE_LIBPLIST
BENCHMARK(BM_ReadXml_10MB_libplist)->Unit(benchmark::kMillisecond);
#endif
#ifdef ALBUMORA_HAVE_LIBPLIST
BENCHMARK(BM_WriteXml_10MB_libplist)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_ReadXml_Deep400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteXml_Deep400)->Unit(benchmark::kMicrosecond);
#ifdef ALBUMORA_HAVE_LIBPLIST
BENCHMARK(BM_ReadXml_Deep400_libplist)->Unit(benchmark::kMicrosecond);
#endif
#ifdef ALBUMORA_HAVE_LIBPLIST
BENCHMARK(BM_WriteXml_Deep400_libplist)->Unit(benchmark::kMicrosecond);
#endif
BENCHMARK(BM_ReadOldStyle_Deep400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteOldStyle_Deep400)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    const BenchSupport::AlternatingRounds rounds(argc, argv, 7);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::unique_ptr<QTemporaryDir> temporary;
    QString folder = qEnvironmentVariable("ALBUMORA_BENCH_DATA");
    if (folder.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        folder = temporary->path();
    } else {
        QDir().mkpath(folder);
    }

    if (BenchSupport::smokeRun())
        targetBytes /= 100;
    Inputs generated;
    generated.largeXml = sized(albumLibrary, xml);
    generated.largeOldStyle = sized(pageContents, oldStyle);
    generated.deepXml = xml(deepList(DeepNesting));
    generated.deepOldStyle = oldStyle(deepList(DeepNesting));
    generated.pageOldStyle = oldStyle(pageContents(500));
    generated.largeOldStyleAsXml = xml(PropertyList::readOldStyle(generated.largeOldStyle));
    generated.pageOldStyleAsXml = xml(PropertyList::readOldStyle(generated.pageOldStyle));
    save(folder, QStringLiteral("large.xml"), generated.largeXml);
    save(folder, QStringLiteral("large.txt"), generated.largeOldStyle);
    save(folder, QStringLiteral("deep.xml"), generated.deepXml);
    save(folder, QStringLiteral("deep.txt"), generated.deepOldStyle);
    save(folder, QStringLiteral("page.txt"), generated.pageOldStyle);
    std::fprintf(stderr, "inputs in %s: XML %lld bytes, old-style %lld bytes, deep %lld/%lld bytes, page %lld bytes\n",
                 qPrintable(folder), (long long)generated.largeXml.size(), (long long)generated.largeOldStyle.size(),
                 (long long)generated.deepXml.size(), (long long)generated.deepOldStyle.size(),
                 (long long)generated.pageOldStyle.size());
    inputs = &generated;

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    inputs = nullptr;
    return 0;
}
