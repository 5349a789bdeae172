// The notification centre under a page of many text boxes: reading n text boxes from their dictionaries
// (each registers for its own text's edits, and reading posts a change for every setter) and dropping
// them again, and one post among n observers of unrelated senders. Both should grow with n, not n².
#include "ASGraphic.h"
#include "ASTextArea.h"
#include "NotificationCenter.h"
#include "PageBenchSupport.h"

#include <QVariantMap>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

QVariantMap textBoxDictionary()
{
    ASTextArea box;
    box.setBounds(QRectF(10, 20, 200, 40));
    box.setContents(QStringLiteral("A caption under the photo"));
    return box.propertyListRepresentation().toMap();
}

void BM_ReadTextBoxes(benchmark::State &state)
{
    const QVariantMap dictionary = textBoxDictionary();
    const auto count = std::size_t(state.range(0)) / (BenchSupport::smokeRun() ? 100 : 1);
    std::vector<GraphicPtr> page;
    page.reserve(count);
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i)
            page.push_back(ASGraphic::graphicWithPropertyListRepresentation(dictionary));
        page.clear();  // closing the page removes every box's registration
    }
    state.SetItemsProcessed(state.iterations() * qint64(count));
}
BENCHMARK(BM_ReadTextBoxes)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

void BM_PostAmongUnrelatedObservers(benchmark::State &state)
{
    NotificationCenter center;
    const QString name = QStringLiteral("Changed");
    std::vector<char> senders(std::size_t(state.range(0)) + 1, 0);
    int delivered = 0;
    for (char &sender : senders)
        center.addObserver(&sender, name, &sender, [&delivered](const Notification &) { ++delivered; });
    const char *target = &senders[senders.size() / 2];
    for (auto _ : state)
        center.postNotification(name, target);
    benchmark::DoNotOptimize(delivered);
}
BENCHMARK(BM_PostAmongUnrelatedObservers)->RangeMultiplier(10)->Range(100, 100000);

}  // namespace

int main(int argc, char **argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
