// The page grid's two hot paths: reloading a grid of 400 pages (the grid asks its delegate for every
// cell's span, title and editability), with one paint of the visible cells, and scaling 400 page
// previews to thumbnails at quality 2 (the Lanczos filter). A smoke run uses 20 of each. Reloading
// should stay well under 100 ms, the 400 previews well under a second, in Release.
#include "ASAlbumLibraryController.h"
#include "ASPageGridView.h"
#include "PageBenchSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QMimeData>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

int Pages = 400;

QString cellString(int row, int column)
{
    return ASAlbumLibraryController::cellPointString(QPoint(row, column));
}

// A two-column album of Pages single pages, each with an 80-point thumbnail.
class BenchGridDelegate : public QObject, public ASPageTableViewDelegate
{
public:
    QImage thumbnail = [] {
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(QColor(120, 160, 200));
        return image;
    }();
    QStringList selection{cellString(0, 1)};
    QPoint target{-1, -1};
    QStringList selectedCells() const override { return selection; }
    void setSelectedCells(const QStringList &cells) override { selection = cells; }
    bool shouldSelectCells(const QStringList &) override { return true; }
    QPoint dragTargetCell() const override { return target; }
    void setDragTargetCell(const QPoint &cell) override { target = cell; }
    int numberOfRowsInPageTable() const override { return (Pages + 1) / 2; }
    int spanForPageTableCell(int, int) const override { return 1; }
    QString objectValueForPageTableCell(int column, int row) const override { return QStringLiteral("Page %1").arg(row * 2 + column + 1); }
    PageCellDisplay displayForPageTableCell(int column, int row) const override
    {
        PageCellDisplay display;
        display.image = thumbnail;
        display.selected = selection.contains(cellString(row, column));
        return display;
    }
    bool shouldEditPageTableCell(int, int) const override { return true; }
    void setObjectValueForPageTableCell(const QString &, int, int) override {}
    bool tableViewWriteCells(const QList<QPoint> &, QMimeData *) override { return true; }
    int tableViewValidateDropProposedCell(const QMimeData *, const QPoint &, int) const override { return 0; }
    bool tableViewAcceptDropCell(const QMimeData *, const QPoint &, int) override { return false; }
    QPoint cellPointForPageIndex(int index) const override { return QPoint(index / 2, index % 2); }
    int pageIndexForCellPoint(const QPoint &cell) const override { return cell.x() * 2 + cell.y(); }
};

void BM_ReloadGrid(benchmark::State &state)
{
    BenchGridDelegate delegate;
    ASPageGridView grid(&delegate, &delegate);
    grid.resize(260, 700);
    grid.setNumberOfColumns(2);
    QImage target(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.reloadData();
        grid.render(&target);
        if (grid.rowCount() != delegate.numberOfRowsInPageTable()) {
            state.SkipWithError("the grid lost rows");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Pages);
}
BENCHMARK(BM_ReloadGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// Page previews as the page packages hold them: JPEG pictures of 480 by 480 pixels.
QByteArray previewData()
{
    QImage image(480, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor(240, 230, 200));
    painter.fillRect(QRect(40, 60, 300, 200), QColor(50, 90, 160));
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return data;
}

void BM_ScalePreviews(benchmark::State &state)
{
    const QByteArray preview = previewData();
    for (auto _ : state) {
        for (int i = 0; i < Pages; ++i) {
            const QImage thumbnail = ASAlbumLibraryController::scaleImageFromData(preview, 80, 80, 2);
            if (thumbnail.size() != QSize(80, 80)) {
                state.SkipWithError("a preview was not scaled to 80 by 80");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * Pages);
}
BENCHMARK(BM_ScalePreviews)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    if (BenchSupport::smokeRun())
        Pages = 20;
    return BenchSupport::runWithApplication<QApplication>(argc, argv);
}
