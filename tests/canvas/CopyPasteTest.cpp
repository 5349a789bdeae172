// Copy, cut, paste and duplicate on the canvas: the cascade of repeated pastes (and how a drag of the
// pasted copy steers it), what the clipboard is given and what of it is refused, and duplicates.
#include "CanvasMouse.h"

#include "ASDocument.h"
#include "Pasteboard.h"

#include "Alert.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

#include <functional>

namespace {

class CopyPasteTest : public CanvasMouseFixture
{
protected:
    void SetUp() override
    {
        CanvasMouseFixture::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    GraphicList layer() const { return doc->graphicsOnPage(0).at(doc->selectedLayerIndex()); }
    static QRectF onPage(const GraphicPtr &g) { return g->bounds().translated(-g->visiblePageOrigin()); }
    void selectOnly(const GraphicPtr &g)
    {
        canvas->clearSelection();
        canvas->selectGraphic(g);
        doc->undoManager()->removeAllActions();
    }
    // Drags the selection by dx to the right with the mouse, in steps as a hand would.
    void dragSelectionRight(const GraphicPtr &g, double dx)
    {
        const QPointF from = g->bounds().center();
        press(from);
        for (int step = 1; step <= 6; ++step)
            drag(from + QPointF(dx * step / 6.0, 0));
        release(from + QPointF(dx, 0));
    }
    QString undoName() const { return doc->undoManager()->undoActionName(); }
};

// Where each paste lands relative to the copied graphic, after the steps of the row.
TEST_F(CopyPasteTest, RepeatedPastesCascadeAndFollowTheUsersMoveOfTheLastCopy)
{
    using Step = std::function<void(const GraphicPtr &source)>;
    const Step copy = [this](const GraphicPtr &) { canvas->copy(nullptr); };
    const Step cut = [this](const GraphicPtr &) { canvas->cut(nullptr); };
    const Step paste = [this](const GraphicPtr &) { canvas->paste(nullptr); };
    const Step moveFrontmost30 = [this](const GraphicPtr &) { dragSelectionRight(layer().first(), 30.0); };
    // Another program takes the clipboard and puts the same graphics back: the contents are new.
    const Step foreignCopy = [](const GraphicPtr &source) {
        auto *data = new QMimeData;
        data->setData(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), ASDocument::dataForGraphics(GraphicList{source}));
        QGuiApplication::clipboard()->setMimeData(data);
    };
    const struct Case {
        const char *name;
        QList<Step> steps;
        QList<QPointF> offsets;  // of the pasted graphics from the source at the end, in the order pasted
    } cases[] = {
        {"copy then three pastes", {copy, paste, paste, paste}, {{10, 10}, {20, 20}, {30, 30}}},
        {"a paste moved 30 right steers the next", {copy, paste, moveFrontmost30, paste}, {{40, 10}, {80, 20}}},
        {"cut then paste comes back in place, then one step", {cut, paste, paste}, {{0, 0}, {10, 10}}},
        {"another program's copy restarts the cascade", {copy, paste, foreignCopy, paste}, {{10, 10}, {0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        makeCanvas();
        const GraphicPtr source = addRectangle(QRectF(70, 60, 60, 40), QColor(200, 40, 40));
        const QRectF original = onPage(source);
        selectOnly(source);
        GraphicList pasted;
        for (const auto &step : c.steps) {
            const GraphicList before = layer();
            step(source);
            for (const GraphicPtr &g : layer())
                if (!before.contains(g) && g != source)
                    pasted.append(g);
        }
        ASSERT_EQ(pasted.size(), c.offsets.size());
        for (qsizetype i = 0; i < pasted.size(); ++i) {
            EXPECT_EQ(onPage(pasted.at(i)).topLeft(), original.topLeft() + c.offsets.at(i)) << i;
            EXPECT_EQ(onPage(pasted.at(i)).size(), original.size());
        }
    }
}

TEST_F(CopyPasteTest, CopyAnnouncesOnlyWhatItSuppliesTheGraphicsAndAPicture)
{
    const GraphicPtr shape = addRectangle(QRectF(70, 60, 20, 10), QColor(200, 40, 40));
    selectOnly(shape);
    canvas->copy(nullptr);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), (QStringList{QStringLiteral("application/x-albumora-graphics"), QStringLiteral("image/tiff")}));
    for (const QString &format : data->formats())
        EXPECT_FALSE(data->data(format).isEmpty()) << format.toStdString();
    // The picture is the selection as drawn: other programs paste a red rectangle.
    QByteArray tiff = data->data(QStringLiteral("image/tiff"));
    QBuffer buffer(&tiff);
    const QImage picture = QImageReader(&buffer, "tiff").read();
    ASSERT_FALSE(picture.isNull());
    EXPECT_TRUE(near(picture.pixel(picture.width() / 2, picture.height() / 2), QColor(200, 40, 40)));
    EXPECT_EQ(canvas->pasteCascadeNumber(), 1);
    EXPECT_EQ(canvas->pasteboardChangeCount(), Pasteboard::generalPasteboard().changeCount());
    // Copying changes nothing on the page.
    EXPECT_EQ(doc->undoManager()->undoCount(), 0);
    // Nothing selected: the clipboard is left alone.
    canvas->clearSelection();
    const qint64 count = Pasteboard::generalPasteboard().changeCount();
    canvas->copy(nullptr);
    EXPECT_EQ(Pasteboard::generalPasteboard().changeCount(), count);
}

TEST_F(CopyPasteTest, DamagedOrOversizeContentsPasteNothingAndLeaveTheClipboardAlone)
{
    const GraphicPtr shape = addRectangle(QRectF(70, 60, 20, 10), QColor(200, 40, 40));
    const struct Case {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"not a property list", QByteArray("{GraphicsList = (")},
        {"no graphics in it", QByteArray("{GraphicsList = ();}")},
        {"a graphic of no class", QByteArray("{GraphicsList = ({Class = NoSuchGraphic; Bounds = \"{{0, 0}, {5, 5}}\";});}")},
        {"larger than the pasteboard takes", QByteArray(ASDocument::MaxPasteboardDataBytes + 1, ' ')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *data = new QMimeData;
        data->setData(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType), c.data);
        QGuiApplication::clipboard()->setMimeData(data);
        BeepTesting::resetBeepCount();
        canvas->paste(nullptr);
        EXPECT_EQ(BeepTesting::beepCount(), 1);
        EXPECT_EQ(layer(), GraphicList{shape});
        EXPECT_EQ(doc->undoManager()->undoCount(), 0);
        EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType)), c.data);
    }
    // An empty clipboard beeps too.
    QGuiApplication::clipboard()->clear();
    BeepTesting::resetBeepCount();
    canvas->paste(nullptr);
    EXPECT_EQ(BeepTesting::beepCount(), 1);
}

TEST_F(CopyPasteTest, APasteOnAnotherPageReadsTheGraphicsBackWithTheirGroupSelectedThroughItsParent)
{
    const GraphicPtr front = addRectangle(QRectF(70, 60, 20, 10), QColor(200, 40, 40));
    const GraphicPtr back = addRectangle(QRectF(100, 80, 30, 20), QColor(40, 200, 40));
    ASSERT_EQ(layer(), (GraphicList{back, front}));
    selectOnly(back);
    canvas->selectGraphic(front);
    canvas->group(nullptr);
    ASSERT_TRUE(front->isGrouped() && back->isGrouped());
    canvas->copy(nullptr);

    // Another page, shown with its page elsewhere on the canvas.
    auto other = std::make_unique<ASDocument>();
    other->undoManager()->setGroupsByEvent(false);
    host.doc = other.get();
    canvas->setWindowController(nullptr);
    canvas->setWindowController(&host);
    canvas->setVisiblePageRect(QRectF(20, 30, 200, 150));
    canvas->paste(nullptr);
    const GraphicList pasted = other->graphicsOnPage(0).at(other->selectedLayerIndex());
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(onPage(pasted.at(0)), onPage(back).translated(10, 10));
    EXPECT_EQ(onPage(pasted.at(1)), onPage(front).translated(10, 10));
    EXPECT_EQ(pasted.at(0)->fillColor(), QColor(40, 200, 40));
    EXPECT_EQ(pasted.at(0)->groupedChildrenCount(), 1);
    EXPECT_TRUE(pasted.at(1)->isGrouped());
    EXPECT_EQ(pasted.at(0)->visiblePageOrigin(), QPointF(20, 30));
    // The parent was selected, and with it its member.
    EXPECT_EQ(canvas->selectedGraphics().size(), 2u);
    EXPECT_TRUE(canvas->graphicIsSelected(pasted.at(0).get()));
    EXPECT_EQ(other->undoManager()->undoActionName(), QStringLiteral("Paste"));
    other->undoManager()->undo();
    EXPECT_TRUE(other->graphicsOnPage(0).at(other->selectedLayerIndex()).isEmpty());
    canvas->setWindowController(nullptr);
    host.doc = doc.get();
}

// Pasted files are imported on the canvas, centred in the visible page; one alert lists those that
// could not be placed, and the step is named after the last file.
TEST_F(CopyPasteTest, PastedFilesArePlacedAndTheUnreadableOnesListedOnce)
{
    ScriptedAlerts alerts;
    const QString folder = homePath() + QStringLiteral("/photos");
    QDir().mkpath(folder);
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + QStringLiteral("/a.png")));
    QFile notAPicture(folder + QStringLiteral("/b.png"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("not a picture");
    notAPicture.close();

    const struct Case {
        const char *name;
        QStringList files;
        int placed;
        bool named;
        const char *unplaced;  // the file the one alert names, or none
    } cases[] = {
        {"a picture, then one that is not", {"a.png", "b.png"}, 1, false, "b.png"},
        {"one that is not, then a picture", {"b.png", "a.png"}, 1, true, "b.png"},
        {"a missing file and a picture", {"gone.jpg", "a.png"}, 1, true, "gone.jpg"},
        {"only pictures", {"a.png", "a.png"}, 2, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = layer().size();
        const qsizetype alertsBefore = alerts.shown().size();
        doc->undoManager()->removeAllActions();
        QList<QUrl> urls;
        for (const QString &name : c.files)
            urls.append(QUrl::fromLocalFile(folder + QLatin1Char('/') + name));
        auto *files = new QMimeData;
        files->setUrls(urls);
        QGuiApplication::clipboard()->setMimeData(files);
        canvas->paste(nullptr);
        EXPECT_EQ(layer().size() - before, c.placed);
        EXPECT_EQ(undoName() == QStringLiteral("Paste"), c.named);
        ASSERT_EQ(alerts.shown().size() - alertsBefore, c.unplaced ? 1 : 0);
        if (c.unplaced) {
            EXPECT_TRUE(alerts.shown().last().informativeText.contains(QString::fromLatin1(c.unplaced)));
        }
    }
    // Each came in at its natural size, centred in the visible page.
    EXPECT_EQ(layer().first()->bounds().size(), QSizeF(40, 20));
    EXPECT_EQ(layer().first()->bounds().center(), canvas->visibleRect().intersected(canvas->visiblePageRect()).center());
}

// Image data without a file is written to a new file of its own in the temporary-files folder, by the
// type preferred: PDF over TIFF, TIFF over PNG.
TEST_F(CopyPasteTest, PastedImageDataGetsAFileOfItsOwnInThePreferredType)
{
    ASApplicationContext::current().ASTemporaryFilesPath = homePath() + QStringLiteral("/tmpfiles/");
    const auto encoded = [](const char *format, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    };
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/png"), encoded("PNG", QSize(6, 4)));
    data->setData(QStringLiteral("image/tiff"), encoded("TIFF", QSize(8, 5)));
    QGuiApplication::clipboard()->setMimeData(data);
    canvas->paste(nullptr);
    ASSERT_EQ(layer().size(), 1);
    const QString file = layer().first()->imageFilePathOfType(ASGraphic::FillImage);
    EXPECT_TRUE(file.startsWith(homePath() + QStringLiteral("/tmpfiles/")));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".tif")));
    EXPECT_EQ(layer().first()->bounds().size(), QSizeF(8, 5));
    EXPECT_EQ(undoName(), QStringLiteral("Paste"));

    // A picture handed over inside the program is written as PNG; two pastes make two files.
    QImage green(3, 7, QImage::Format_RGB32);
    green.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(green);
    canvas->paste(nullptr);
    canvas->paste(nullptr);
    ASSERT_EQ(layer().size(), 3);
    const QString a = layer().at(0)->imageFilePathOfType(ASGraphic::FillImage);
    const QString b = layer().at(1)->imageFilePathOfType(ASGraphic::FillImage);
    EXPECT_NE(a, b);
    EXPECT_EQ(QImage(a).size(), QSize(3, 7));
}

// Duplicate at 3 and 5: the copies go in at 3 and 4, 5 points right and down, and are selected.
TEST_F(CopyPasteTest, DuplicatePutsTheCopiesInABlockInFrontOfTheFrontmostSelectedGraphic)
{
    GraphicList shapes;
    for (int i = 0; i < 7; ++i)
        shapes.prepend(addRectangle(QRectF(60 + 3 * i, 50 + 12 * i, 20, 10), QColor(30 * i, 90, 150)));
    ASSERT_EQ(layer(), shapes);
    canvas->duplicate(nullptr);
    EXPECT_EQ(layer(), shapes) << "nothing selected changes nothing";
    EXPECT_EQ(doc->undoManager()->undoCount(), 0);

    selectOnly(shapes.at(5));
    canvas->selectGraphic(shapes.at(3));
    canvas->duplicate(nullptr);
    const GraphicList after = layer();
    ASSERT_EQ(after.size(), 9);
    EXPECT_EQ(after.at(5), shapes.at(3));
    EXPECT_EQ(after.at(7), shapes.at(5));
    EXPECT_EQ(after.at(3)->bounds(), shapes.at(3)->bounds().translated(5, 5));
    EXPECT_EQ(after.at(4)->bounds(), shapes.at(5)->bounds().translated(5, 5));
    EXPECT_EQ(after.at(4)->fillColor(), shapes.at(5)->fillColor());
    EXPECT_EQ(canvas->selectedGraphics().size(), 2u);
    EXPECT_TRUE(canvas->graphicIsSelected(after.at(3).get()) && canvas->graphicIsSelected(after.at(4).get()));
    EXPECT_EQ(undoName(), QStringLiteral("Duplicate"));
    doc->undoManager()->undo();
    EXPECT_EQ(layer(), shapes);
}

} // namespace
