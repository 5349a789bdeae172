// The open page leaves the program as it is, whatever the view shows of it: exported through File ▸
// Export… at 25 %, 100 % and 400 %, scrolled, it matches the page drawn at zoom 1, edge for edge, and
// the open page is the same afterwards in memory and on disk. A page opened while the view is zoomed
// is hit, knob for knob, at the zoom shown.
#include "ASExportAccessoryView.h"
#include "ASPageView.h"
#include "ASZoomScrollView.h"
#include "ExportFormatDictionary.h"
#include "AppContext.h"
#include "PopUpImageButton.h"
#include "RealWindowFixture.h"
#include "SavePanel.h"
#include "ScrollView.h"
#include "UndoManager.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>

namespace {

using eventloop::runEventsFor;
using fixture::runEventsUntil;

const QColor TurnedBlue(30, 60, 220);

class ExportAtAnyZoomWindowTest : public RealWindowTest
{
protected:
    void chooseZoomItem(int item)
    {
        PopUpImageButton *popup = controller()->editController()->zoomScrollView()->zoomPopupButton();
        popup->setCurrentIndex(item);
        Q_EMIT popup->activated(item);
        runEventsFor(30);
    }
    ScrollView *scrollView() const { return controller()->editController()->scrollView(); }

    // File ▸ Export…, answered as PNG at 72 dpi under an absolute name.
    QImage exportThroughTheFileMenu(const QString &name)
    {
        ScriptedSavePanels panels;
        panels.answer({[](SavePanel &panel) {
                           auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                           EXPECT_NE(accessory, nullptr);
                           if (!accessory)
                               return;
                           accessory->selectFormatTag(ExportFormatDictionary::Png);
                           accessory->selectResolutionTag(72);
                       },
                       homePath() + QLatin1Char('/') + name, false});
        QAction *item = nullptr;
        for (QAction *action : window()->menuBar()->findChildren<QAction *>())
            if (action->objectName() == QLatin1String("exportPageAction:"))
                item = action;
        EXPECT_NE(item, nullptr);
        if (item)
            item->trigger();
        const QString file = homePath() + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(runEventsUntil([&file] { return QFileInfo(file).size() > 0; })) << file.toStdString();
        runEventsFor(30);
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    // The smallest rectangle of pixels near a colour (the image is RGB32), read line by line.
    static QRect boxOf(const QImage &image, const QColor &colour)
    {
        const auto near = [&colour](QRgb p) {
            return std::abs(qRed(p) - colour.red()) <= 30 && std::abs(qGreen(p) - colour.green()) <= 30
                   && std::abs(qBlue(p) - colour.blue()) <= 30;
        };
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (near(line[x])) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
    static void expectSameEdges(const QRect &a, const QRect &b, const char *what, const char *zoom, int tolerance = 1)
    {
        EXPECT_LE(std::abs(a.left() - b.left()), tolerance) << what << " at " << zoom;
        EXPECT_LE(std::abs(a.top() - b.top()), tolerance) << what << " at " << zoom;
        EXPECT_LE(std::abs(a.right() - b.right()), tolerance) << what << " at " << zoom;
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), tolerance) << what << " at " << zoom;
    }

    // Every graphic's dictionary with the picture it holds, and every file of the page package.
    QStringList pageInMemory() const
    {
        QStringList list;
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                list.append(g->description() + QString::number(g->imageOfType(ASGraphic::FillImage).cacheKey()));
        return list;
    }
    static QMap<QString, QByteArray> packageOnDisk(const QString &package)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(package, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.insert(it.filePath(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }
};

TEST_F(ExportAtAnyZoomWindowTest, ThePageExportedAtAnyZoomScrolledMatchesThePageAtZoomOneAndStaysAsItWas)
{
    launch();
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    ASDocument *page = controller()->document();
    const GraphicPtr square = theShape();
    ASSERT_NE(square, nullptr);
    // A turned blue square near the page's lower right corner, where a wrongly placed export loses it.
    auto turned = std::make_shared<ASRectangle>();
    turned->setVisiblePageOrigin(square->visiblePageOrigin());
    turned->setBounds(QRectF(660, 660, 120, 120).translated(square->visiblePageOrigin()));
    turned->setRotation(30);
    turned->setFillColor(TurnedBlue);
    turned->setFillType(1);
    turned->setDrawsStroke(false);
    page->insertGraphic(turned, 0, page->layerCount() - 1, 0);
    page->undoManager()->setActionName(QStringLiteral("Add"));
    page->undoManager()->closeEventGroup();
    // Saved with the keyboard shortcut, so the page on disk is what is open.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runEventsFor(30);
    ASSERT_FALSE(page->isDocumentEdited());
    const QStringList inMemory = pageInMemory();
    const QMap<QString, QByteArray> onDisk = packageOnDisk(page->fileName());
    ASSERT_FALSE(onDisk.isEmpty());
    const int undoSteps = page->undoManager()->undoCount();
    const double displayDPI = appContext().ASImageDisplayDPI;

    // The reference: the page at zoom 1, as it is placed on the page.
    const QRect squareOnPage = pageBounds(*square).toRect();
    const QImage reference = exportThroughTheFileMenu(QStringLiteral("reference"));
    ASSERT_EQ(reference.size(), QSize(864, 864));
    const QRect squareAtOne = boxOf(reference, Qt::white);
    const QRect turnedAtOne = boxOf(reference, TurnedBlue);
    expectSameEdges(squareAtOne, squareOnPage, "the square", "zoom 1");
    // The turned square's corners as turning its rectangle gives them (the tips are antialiased).
    QTransform turn;
    turn.translate(720, 720);
    turn.rotate(30);
    turn.translate(-720, -720);
    expectSameEdges(turnedAtOne, turn.mapRect(QRectF(660, 660, 120, 120)).toRect(), "the turned square", "zoom 1", 3);

    struct Case {
        const char *name;
        int popupItem;
        double zoom;
        QPointF scrollFraction;  // of the backdrop, where the view is scrolled to
    };
    const Case cases[] = {
        {"25 %", 0, 0.25, {0.0, 0.0}},
        {"100 %, scrolled", 4, 1.0, {0.7, 0.2}},
        {"400 %, scrolled", 8, 4.0, {0.8, 0.85}},
    };
    for (const Case &c : cases) {
        chooseZoomItem(c.popupItem);
        ASSERT_NEAR(controller()->zoomFactor(), c.zoom, 0.01) << c.name;
        const QSizeF backdrop = controller()->editController()->pageView()->bounds().size();
        scrollView()->scrollToPoint(QPointF(backdrop.width() * c.scrollFraction.x(), backdrop.height() * c.scrollFraction.y()));
        runEventsFor(30);
        const QImage exported = exportThroughTheFileMenu(QString::fromLatin1(c.name).remove(QLatin1Char(' ')).remove(QLatin1Char('%')).remove(QLatin1Char(',')));
        ASSERT_EQ(exported.size(), reference.size()) << c.name;
        expectSameEdges(boxOf(exported, Qt::white), squareAtOne, "the square", c.name);
        expectSameEdges(boxOf(exported, TurnedBlue), turnedAtOne, "the turned square", c.name);
    }

    // Nothing of the page changed, in memory or on disk, and nothing of the process.
    EXPECT_EQ(pageInMemory(), inMemory);
    EXPECT_EQ(packageOnDisk(page->fileName()), onDisk);
    EXPECT_FALSE(page->isDocumentEdited());
    EXPECT_EQ(page->undoManager()->undoCount(), undoSteps);
    EXPECT_EQ(appContext().ASImageDisplayDPI, displayDPI);
}

TEST_F(ExportAtAnyZoomWindowTest, APageOpenedWhileTheViewIsAt200PercentIsHitAtTheKnobsShownThere)
{
    launch();
    chooseZoomItem(6);  // 200 %
    ASSERT_NEAR(controller()->zoomFactor(), 2.0, 0.01);
    openPageInGrid(int(controller()->library().pageNamesArray().indexOf(QStringLiteral("Harbour"))), "Harbour.albumora");
    ASSERT_NEAR(controller()->zoomFactor(), 2.0, 0.01) << "the new page is shown at the zoom in force";
    const GraphicPtr square = theShape();
    ASSERT_NE(square, nullptr);
    // A click selects the square; its corner knob is then 5 screen pixels either side of the corner.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixelsOf(square->bounds().center()));
    runEventsFor(20);
    ASSERT_EQ(canvas()->selectedGraphics().size(), 1u);
    const QPointF corner = square->bounds().topLeft();
    struct Case {
        QPoint pixelsFromCorner;
        bool onTheKnob;
    };
    for (const Case &c : {Case{{-3, -3}, true}, Case{{-4, 0}, true}, Case{{-6, -6}, false}, Case{{-9, -9}, false}}) {
        const QPointF point = corner + QPointF(c.pixelsFromCorner) / controller()->zoomFactor();
        EXPECT_EQ(canvas()->graphicUnderPoint(point) == square, c.onTheKnob)
            << c.pixelsFromCorner.x() << ", " << c.pixelsFromCorner.y();
    }
    // A press on the knob, 3 pixels off the corner, and a drag of 40 pixels take the corner to the
    // pointer: 43 pixels out, 21.5 points at 200 %.
    const QRectF before = pageBounds(*square);
    const QPoint press = pixelsOf(corner) + QPoint(-3, -3);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, press);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(canvas(), press + QPoint(-10 * step, -10 * step));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, press + QPoint(-40, -40));
    runEventsFor(20);
    const QRectF after = pageBounds(*square);
    EXPECT_NEAR(after.left(), before.left() - 21.5, 1.0);
    EXPECT_NEAR(after.top(), before.top() - 21.5, 1.0);
    EXPECT_EQ(after.bottomRight(), before.bottomRight());
}

}  // namespace
