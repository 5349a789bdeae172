// Drag and drop on the canvas, and the imports behind it, from events built here as the system would
// deliver them: what a hovering drag is told and what it highlights or opens, what each kind of drop
// makes, the Option copy at the start of a move, the snap to the guides at its end, and the hand-over
// of a move that leaves the canvas to the system's drag with the graphics as data.
#include "CanvasMouse.h"

#include "ASDocument.h"
#include "ASPlaceholderReplacer.h"
#include "ASTextArea.h"
#include "Alert.h"
#include "Pasteboard.h"
#include "PostScriptConverter.h"
#include "StringForms.h"
#include "TempHome.h"
#include "TextAttributes.h"
#include "TextMimeData.h"
#include "TextStorage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Op = ASGraphicView::DragOperation;

std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> colorData(const QColor &color)
{
    auto data = std::make_unique<QMimeData>();
    data->setColorData(color);
    return data;
}

std::unique_ptr<QMimeData> textData(const AttributedString &text)
{
    auto data = std::make_unique<QMimeData>();
    TextMimeData::writeAttributedString(data.get(), text);
    return data;
}

std::unique_ptr<QMimeData> typedData(const QString &type, const QByteArray &bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(Pasteboard::mimeTypeForType(type), bytes);
    return data;
}

QByteArray tiffBytes(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "TIFF");
    return bytes;
}

// What the placeholders' code is asked, and what it answers.
class RecordingReplacer : public ASPlaceholderReplacer
{
public:
    bool replacePlaceholderGraphic(ASGraphic *placeholder, const QImage &image, const QString &path, const QPointF &drop) override
    {
        calls.append({placeholder, image.size(), path, drop});
        return answer;
    }
    struct Call {
        ASGraphic *placeholder;
        QSize imageSize;
        QString path;
        QPointF dropPoint;
    };
    QList<Call> calls;
    bool answer = true;
};

class DragDropTest : public CanvasMouseFixture
{
protected:
    void SetUp() override
    {
        CanvasMouseFixture::SetUp();
        ASApplicationContext::current().ASTemporaryFilesPath = homePath() + QStringLiteral("/tmpfiles/");
        photos = homePath() + QStringLiteral("/photos/");
        QDir().mkpath(photos);
    }
    GraphicList layer() const { return doc->graphicsOnPage(0).at(doc->selectedLayerIndex()); }
    QString undoName() const { return doc->undoManager()->undoActionName(); }

    QString photo(const QString &name, QSize size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(QColor(180, 120, 60));
        const QString path = photos + name;
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    static constexpr Qt::DropActions Actions = Qt::CopyAction | Qt::MoveAction;
    QPoint pixels(const QPointF &p) const { return (p * host.zoom).toPoint(); }

    // The drag enters at the point and moves on it: what the system is told at the move.
    Qt::DropAction hover(const QMimeData *data, const QPointF &p)
    {
        QDragEnterEvent enter(pixels(p), Actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &enter);
        QDragMoveEvent move(pixels(p), Actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &move);
        return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
    }
    bool drop(const QMimeData *data, const QPointF &p)
    {
        hover(data, p);
        QDropEvent dropped(QPointF(pixels(p)), Actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &dropped);
        return dropped.isAccepted();
    }

    std::shared_ptr<ASRectangle> addPlaceholder(const QRectF &bounds)
    {
        auto shape = addRectangle(bounds, QColor(220, 220, 220));
        shape->setIsPlaceholder(true);
        shape->setDrawPlaceholderText(true);
        return shape;
    }
    std::shared_ptr<ASTextArea> addTextBox(const QRectF &bounds, const QString &text)
    {
        auto box = std::make_shared<ASTextArea>();
        box->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        box->setBounds(bounds);
        box->setContents(text);
        doc->insertGraphic(box, 0, 1, 0);
        doc->undoManager()->removeAllActions();
        return box;
    }

    QString photos;
};

// ---- Sizes and types of imports

// The picture's frame: a large one takes at most 0.8 of the visible part of the page, keeping its
// proportions; a small one keeps its size; a wanted size is in screen points.
TEST_F(DragDropTest, ImportedPicturesAreSizedIntoTheVisiblePartOfThePage)
{
    const QRectF visible(100, 50, 600, 800);
    const QRectF page(0, 0, 1000, 1000);
    const struct Case {
        const char *name;
        QSizeF natural;
        QSizeF wanted;
        double zoom;
        QPointF point;
        QRectF frame;
    } cases[] = {
        {"3000 x 2000 into 600 x 800", {3000, 2000}, {0, 0}, 1.0, ASGraphicView::CentreRequest, {160, 290, 480, 320}},
        {"a tall one is bound by the height", {100, 2000}, {0, 0}, 1.0, ASGraphicView::CentreRequest, {384, 130, 32, 640}},
        {"a small one keeps its size", {120, 90}, {0, 0}, 2.0, ASGraphicView::CentreRequest, {340, 405, 120, 90}},
        {"dropped at a point it is centred on it", {120, 90}, {0, 0}, 1.0, {300, 300}, {240, 255, 120, 90}},
        {"a wanted size is divided by the zoom, centred on the page", {3000, 2000}, {400, 200}, 2.0,
         ASGraphicView::CentreRequest, {400, 450, 200, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ASGraphicView::importedImageFrame(c.natural, c.wanted, c.zoom, visible, page, c.point), c.frame);
    }
}

// Image data on a clipboard or in a drop: the page-description forms first, then TIFF, PNG, then the
// first other image type; a PICT picture alone gives nothing to import.
TEST_F(DragDropTest, ImageDataIsTakenInTheOrderOfPreference)
{
    const struct Case {
        const char *name;
        QStringList types;
        const char *chosen;
    } cases[] = {
        {"PDF beats TIFF", {"image/tiff", "application/pdf"}, "application/pdf"},
        {"PostScript beats TIFF", {"image/png", "image/tiff", "application/postscript"}, "application/postscript"},
        {"TIFF beats PNG", {"image/png", "image/tiff"}, "image/tiff"},
        {"PNG beats JPEG", {"image/jpeg", "image/png"}, "image/png"},
        {"JPEG alone", {"image/jpeg"}, "image/jpeg"},
        {"PICT alone", {"image/x-pict"}, ""},
        {"text only", {"text/plain"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        for (const QString &type : c.types)
            data.setData(type, "x");
        EXPECT_EQ(ASGraphicView::preferredImageMimeType(&data), QString::fromLatin1(c.chosen));
    }
}

// ---- Hovering

TEST_F(DragDropTest, HoverDecisionsFollowWhatIsDraggedAndWhatIsUnderThePointer)
{
    const auto shape = addRectangle(QRectF(60, 50, 40, 30), QColor(200, 40, 40));
    const auto placeholder = addPlaceholder(QRectF(120, 50, 40, 30));
    const auto box = addTextBox(QRectF(180, 50, 60, 30), QStringLiteral("Hello"));
    const QString file = photo(QStringLiteral("a.png"), QSize(10, 10));
    const QByteArray graphics = ASDocument::dataForGraphics(GraphicList{shape});
    using Make = std::function<std::unique_ptr<QMimeData>()>;
    const struct Case {
        const char *name;
        Make data;
        QPointF at;
        Qt::DropAction action;
        ASGraphic *target;  // the placeholder highlighted, or none
        ASGraphic *edited;  // the box opened for editing, or none
        bool hidden = false;  // the canvas shows a hidden page
    } cases[] = {
        {"a file over empty page", [&] { return filesData({file}); }, {70, 150}, Qt::CopyAction, nullptr, nullptr},
        {"a colour over a shape", [] { return colorData(Qt::blue); }, {80, 65}, Qt::CopyAction, nullptr, nullptr},
        {"a colour over empty page", [] { return colorData(Qt::blue); }, {70, 150}, Qt::IgnoreAction, nullptr, nullptr},
        {"a file over a placeholder", [&] { return filesData({file}); }, {140, 65}, Qt::CopyAction, placeholder.get(), nullptr},
        {"a picture over a placeholder", [] { return typedData("image/tiff", tiffBytes({4, 4})); }, {140, 65}, Qt::CopyAction,
         placeholder.get(), nullptr},
        {"library graphics over a placeholder", [&] { return typedData(Pasteboard::LibraryGraphicsType, graphics); },
         {140, 65}, Qt::CopyAction, placeholder.get(), nullptr},
        {"a page's graphics over a placeholder", [&] { return typedData(Pasteboard::GraphicsType, graphics); }, {140, 65},
         Qt::CopyAction, nullptr, nullptr},
        {"text over a text box", [] { return textData(AttributedString(QStringLiteral("hi"))); }, {200, 65}, Qt::CopyAction,
         nullptr, box.get()},
        {"unknown data", [] { return typedData(QStringLiteral("application/x-unknown"), "x"); }, {80, 65}, Qt::IgnoreAction,
         nullptr, nullptr},
        {"a file over a hidden page's placeholder", [&] { return filesData({file}); }, {140, 65}, Qt::IgnoreAction, nullptr,
         nullptr, true},
        {"text over a hidden page's text box", [] { return textData(AttributedString(QStringLiteral("hi"))); }, {200, 65},
         Qt::IgnoreAction, nullptr, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        canvas->setPageIsHidden(c.hidden, QStringLiteral("Hidden"));
        const auto data = c.data();
        EXPECT_EQ(hover(data.get(), c.at), c.action);
        EXPECT_EQ(canvas->dragImageTarget(), c.target);
        if (c.target) {
            EXPECT_TRUE(c.target->isDragTarget());
            EXPECT_EQ(canvas->selectedGraphics(), GraphicList{placeholder});
        }
        EXPECT_EQ(canvas->editingGraphic(), c.edited);
        QDragLeaveEvent leave;
        QApplication::sendEvent(canvas.get(), &leave);
        EXPECT_EQ(canvas->dragImageTarget(), nullptr);
        EXPECT_FALSE(placeholder->isDragTarget());
        canvas->endEditing();
    }

    // A hidden page takes no drop either.
    canvas->setPageIsHidden(true, QStringLiteral("Hidden"));
    const auto files = filesData({file});
    EXPECT_FALSE(drop(files.get(), {70, 150}));
    EXPECT_EQ(layer().size(), 3);
}

// ---- Dropping

TEST_F(DragDropTest, AColourDroppedOnAGraphicBecomesItsOpaqueFill)
{
    const auto shape = addRectangle(QRectF(60, 50, 40, 30), QColor(200, 40, 40));
    const auto empty = colorData(QColor(10, 20, 250, 90));
    EXPECT_TRUE(drop(empty.get(), {70, 150}));
    EXPECT_EQ(shape->fillColor(), QColor(200, 40, 40)) << "over empty page it changes nothing";
    EXPECT_EQ(doc->undoManager()->undoCount(), 0);

    EXPECT_TRUE(drop(empty.get(), {80, 65}));
    EXPECT_EQ(shape->fillColor(), QColor(10, 20, 250));
    EXPECT_EQ(undoName(), QStringLiteral("Set Fill Color"));
    doc->undoManager()->undo();
    EXPECT_EQ(shape->fillColor(), QColor(200, 40, 40));
}

// Three files: centres 10 points apart diagonally from the drop point; one that is not a picture is
// named in one alert and the others are placed.
TEST_F(DragDropTest, DroppedFilesLandDiagonallyAndTheUnreadableOnesAreListedOnce)
{
    ScriptedAlerts alerts;
    QFile broken(photos + QStringLiteral("notes.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("plain words");
    broken.close();
    const auto data = filesData({photo(QStringLiteral("a.png"), {20, 10}), photos + QStringLiteral("notes.png"),
                                 photo(QStringLiteral("b.jpg"), {20, 10}), photo(QStringLiteral("c.png"), {30, 10})});
    ASSERT_TRUE(drop(data.get(), {100, 80}));
    const GraphicList placed = layer();
    ASSERT_EQ(placed.size(), 3);
    // Front to back: the last file is frontmost, and the last selected.
    EXPECT_EQ(placed.at(2)->bounds().center(), QPointF(100, 80));
    EXPECT_EQ(placed.at(1)->bounds().center(), QPointF(120, 100)) << "the third file, two steps on";
    EXPECT_EQ(placed.at(0)->bounds().center(), QPointF(130, 110));
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{placed.at(0)});
    ASSERT_EQ(alerts.shown().size(), 1);
    EXPECT_TRUE(alerts.shown().first().informativeText.contains(QStringLiteral("notes.png")));
    EXPECT_FALSE(alerts.shown().first().informativeText.contains(QStringLiteral("a.png")));
    doc->undoManager()->undo();
    EXPECT_TRUE(layer().isEmpty()) << "the drop is one step";
}

// A PNG whose header claims sides far beyond what a reader decodes: only the header is its own, the
// rest of the file is that of a one-pixel picture.
QByteArray pngClaimingSize(quint32 side)
{
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    dot.save(&buffer, "PNG");
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, …, its CRC.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = char((side >> (24 - 8 * i)) & 0xff);
        bytes[20 + i] = char((side >> (24 - 8 * i)) & 0xff);
    }
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= quint8(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
    return bytes;
}

// Files that are not pictures, or cannot be read, and picture data no reader takes: nothing goes on
// the page and no undo step is named; files not placed are named in one alert.
TEST_F(DragDropTest, DropsOfWhatCannotBeReadPlaceNothingAndNameNoStep)
{
    const auto write = [this](const QString &name, const QByteArray &bytes) {
        QFile file(photos + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return photos + name;
    };
    using Make = std::function<std::unique_ptr<QMimeData>()>;
    const struct Case {
        const char *name;
        Make data;
        const char *named;  // the file the alert names, or none
    } cases[] = {
        {"words in a file named as a picture", [&] { return filesData({write("notes.png", "plain words")}); }, "notes.png"},
        {"a kind of file that is no picture", [&] { return filesData({write("letter.txt", "Dear Alice")}); }, "letter.txt"},
        {"a PICT picture", [&] { return filesData({write("scan.pict", QByteArray(600, '\0'))}); }, "scan.pict"},
        {"a file that is gone", [&] { return filesData({photos + "gone.jpg"}); }, "gone.jpg"},
        {"a PNG file claiming 60000 pixels a side", [&] { return filesData({write("huge.png", pngClaimingSize(60000))}); },
         "huge.png"},
        {"damaged TIFF data", [] { return typedData(QStringLiteral("image/tiff"), "II*\0 not a picture"); }, nullptr},
        {"PNG data claiming 60000 pixels a side", [] { return typedData(QStringLiteral("image/png"), pngClaimingSize(60000)); },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedAlerts alerts;
        const auto data = c.data();
        drop(data.get(), {100, 80});
        EXPECT_TRUE(layer().isEmpty());
        EXPECT_EQ(doc->undoManager()->undoCount(), 0);
        EXPECT_EQ(undoName(), QString());
        if (c.named) {
            ASSERT_EQ(alerts.shown().size(), 1);
            EXPECT_TRUE(alerts.shown().first().informativeText.contains(QString::fromLatin1(c.named)));
        } else {
            EXPECT_TRUE(alerts.shown().isEmpty());
        }
    }
}

// A file's extension is taken as it is written, and its case does not decide what it is: a camera's
// "JPG" is a photo, a PICT picture is refused whatever its case, and PostScript goes in as a PDF copy
// made in the temporary-files folder.
TEST_F(DragDropTest, FilesAreKnownByTheirExtensionsWhateverTheirCase)
{
    const bool postScript = PostScriptConverter::isAvailable();
    const struct Case {
        const char *name;
        QString file;
        QSizeF size;          // of the new picture; empty when nothing is placed
        const char *refusal;  // what the alert says, or none
        bool pdfCopy = false;
    } cases[] = {
        {"a camera's upper-case JPG", photo(QStringLiteral("IMG_0001.JPG"), {20, 10}), {20, 10}, nullptr},
        {"a mixed-case Png", photo(QStringLiteral("Shell.Png"), {30, 10}), {30, 10}, nullptr},
        {"an upper-case PICT", [this] {
             QFile file(photos + QStringLiteral("SCAN.PICT"));
             EXPECT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(600, '\0'));
             return file.fileName();
         }(),
         {}, "PICT"},
        {"an upper-case EPS", [this] {
             const QString copy = photos + QStringLiteral("BOX.EPS");
             EXPECT_TRUE(QFile::copy(testDataPath(QStringLiteral("eps/box.eps")), copy));
             return copy;
         }(),
         {100, 50}, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pdfCopy && !postScript)
            continue;  // Ghostscript is not installed
        ScriptedAlerts alerts;
        const auto data = filesData({c.file});
        ASSERT_TRUE(drop(data.get(), {200, 200}));
        if (c.refusal) {
            EXPECT_TRUE(layer().isEmpty());
            ASSERT_EQ(alerts.shown().size(), 1);
            EXPECT_TRUE(alerts.shown().first().informativeText.contains(QString::fromLatin1(c.refusal)));
            EXPECT_TRUE(alerts.shown().first().informativeText.contains(QFileInfo(c.file).fileName()));
            continue;
        }
        EXPECT_TRUE(alerts.shown().isEmpty());
        ASSERT_EQ(layer().size(), 1);
        const GraphicPtr placed = layer().first();
        EXPECT_EQ(placed->bounds().size(), c.size);
        const QString drawnFrom = placed->imageFilePathOfType(ASGraphic::FillImage);
        if (c.pdfCopy) {
            EXPECT_TRUE(drawnFrom.endsWith(QLatin1String(".pdf"))) << drawnFrom.toStdString();
            EXPECT_TRUE(QDir::cleanPath(drawnFrom).startsWith(QDir::cleanPath(ASApplicationContext::current().ASTemporaryFilesPath)))
                << drawnFrom.toStdString();
        } else {
            EXPECT_EQ(drawnFrom, c.file);
        }
        doc->undoManager()->undo();
        EXPECT_TRUE(layer().isEmpty());
    }
}

TEST_F(DragDropTest, DroppedTextMakesABoxOrJoinsTheBoxBeingEdited)
{
    const auto text = textData(AttributedString(QStringLiteral("Summer")));
    ASSERT_TRUE(drop(text.get(), {80, 120}));
    ASSERT_EQ(layer().size(), 1);
    auto *made = dynamic_cast<ASTextArea *>(layer().first().get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->contents()->string(), QStringLiteral("Summer"));
    const QSizeF needed = made->requiredSize(1000000.0);
    EXPECT_EQ(made->bounds().topLeft(), QPointF(80, 120)) << "its top-left corner is the corner of the dragged picture";
    EXPECT_DOUBLE_EQ(made->bounds().width(), 1.5 * needed.width());
    EXPECT_EQ(canvas->selectedGraphics(), GraphicList{layer().first()});

    // Over a box the drag opens it; the drop adds the text to its end.
    const auto box = addTextBox(QRectF(150, 50, 80, 30), QStringLiteral("Hello"));
    // Plain words take the box's own style; styled words keep theirs.
    auto more = std::make_unique<QMimeData>();
    more->setText(QStringLiteral(" world"));
    ASSERT_TRUE(drop(more.get(), {170, 60}));
    EXPECT_EQ(box->contents()->string(), QStringLiteral("Hello world"));
    EXPECT_EQ(layer().size(), 2) << "no new box";
    EXPECT_EQ(canvas->editingGraphic(), box.get());
    const auto red = textData(AttributedString(QStringLiteral(" red"), {{TextAttributes::Color, QColor(Qt::red)}}));
    ASSERT_TRUE(drop(red.get(), {170, 60}));
    TextStorage *words = box->contents();
    EXPECT_EQ(words->string(), QStringLiteral("Hello world red"));
    EXPECT_EQ(words->attribute(TextAttributes::Font, 8), words->attribute(TextAttributes::Font, 1));
    EXPECT_EQ(words->attribute(TextAttributes::Color, 13).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(layer().size(), 2);
}

// A dragged merge field makes a box whose field text sits centred on the pointer.
TEST_F(DragDropTest, ADroppedFieldIsCentredOnThePointerAndStaysAField)
{
    AttributedString field(QStringLiteral("First Name"));
    field.addAttribute(ASTextArea::MergeFieldAttributeName, QVariantMap{{QStringLiteral("ASFieldName"), QStringLiteral("First")}},
                       0, field.length());
    const auto data = textData(field);
    const QSizeF size = ASGraphicView::fieldTextSizeOfDrag(data.get());
    ASSERT_GT(size.width(), 0.0);
    EXPECT_TRUE(ASGraphicView::fieldTextSizeOfDrag(textData(AttributedString(QStringLiteral("plain"))).get()).isNull());

    const QPointF p(150, 100);
    ASSERT_TRUE(drop(data.get(), p));
    ASSERT_EQ(layer().size(), 1);
    auto *made = dynamic_cast<ASTextArea *>(layer().first().get());
    ASSERT_NE(made, nullptr);
    const QPointF corner = made->bounds().topLeft();
    EXPECT_DOUBLE_EQ(corner.x(), p.x() - size.width() / 2.0 - 4.0);
    EXPECT_DOUBLE_EQ(corner.y(), p.y() - size.height() / 2.0 + 1.0);
    EXPECT_TRUE(made->contents()->attributedString().attributeAt(ASTextArea::MergeFieldAttributeName, 2).isValid());
}

// Graphics from another page land with their bottom-left corner on the drop point; from a library
// they are placed as the drawers place them (on the grid when it snaps).
TEST_F(DragDropTest, DroppedGraphicsAreInsertedAndALibrarysAreSnappedToTheGrid)
{
    auto source = std::make_shared<ASRectangle>();
    source->setBounds(QRectF(0, 0, 30, 20));
    source->setFillType(1);
    source->setFillColor(Qt::green);
    source->setDrawsStroke(false);
    const QByteArray bytes = ASDocument::dataForGraphics(GraphicList{source});
    canvas->setSnapsToGrid(true);

    for (const bool fromLibrary : {false, true}) {
        SCOPED_TRACE(fromLibrary ? "from a library" : "from another page");
        const qsizetype before = layer().size();
        canvas->setDropSourceIsLibrary([fromLibrary](const QDropEvent &) { return fromLibrary; });
        const auto data = typedData(Pasteboard::GraphicsType, bytes);
        ASSERT_TRUE(drop(data.get(), {101, 83}));
        ASSERT_EQ(layer().size(), before + 1);
        const QRectF b = layer().first()->bounds();
        EXPECT_EQ(layer().first()->fillColor(), QColor(Qt::green));
        if (!fromLibrary) {
            EXPECT_EQ(QPointF(b.left(), b.bottom()), QPointF(101, 83));
        } else {
            // On the 9-point grid counted from the page's corner at (50, 40).
            EXPECT_DOUBLE_EQ(std::fmod(b.left() - 50.0, 9.0), 0.0);
            EXPECT_DOUBLE_EQ(std::fmod(b.top() - 40.0, 9.0), 0.0);
        }
    }

    // Damaged data inserts nothing.
    const auto damaged = typedData(Pasteboard::GraphicsType, "not a property list");
    const qsizetype before = layer().size();
    EXPECT_TRUE(drop(damaged.get(), {150, 100}));
    EXPECT_EQ(layer().size(), before);
}

TEST_F(DragDropTest, APictureDroppedOnAPlaceholderGoesToThePlaceholdersCode)
{
    RecordingReplacer replacer;
    canvas->setPlaceholderReplacer(&replacer);
    const auto placeholder = addPlaceholder(QRectF(120, 50, 40, 30));
    const QString file = photo(QStringLiteral("a.png"), QSize(10, 10));

    const auto files = filesData({file});
    ASSERT_TRUE(drop(files.get(), {140, 65}));
    ASSERT_EQ(replacer.calls.size(), 1);
    EXPECT_EQ(replacer.calls.at(0).placeholder, placeholder.get());
    EXPECT_EQ(replacer.calls.at(0).path, file);
    EXPECT_TRUE(replacer.calls.at(0).imageSize.isEmpty());
    EXPECT_EQ(replacer.calls.at(0).dropPoint, QPointF(140, 65));
    EXPECT_EQ(undoName(), QStringLiteral("Replace Placeholder Image"));
    EXPECT_FALSE(placeholder->drawsPlaceholderText()) << "the picture went in at once";
    EXPECT_FALSE(placeholder->isDragTarget());
    EXPECT_EQ(canvas->dragImageTarget(), nullptr);

    // A picture without a file is handed over as a picture; a refusal leaves the prompt.
    placeholder->setDrawPlaceholderText(true);
    replacer.answer = false;
    const auto picture = typedData(QStringLiteral("image/tiff"), tiffBytes({7, 3}));
    ASSERT_TRUE(drop(picture.get(), {140, 65}));
    ASSERT_EQ(replacer.calls.size(), 2);
    EXPECT_EQ(replacer.calls.at(1).imageSize, QSize(7, 3));
    EXPECT_TRUE(replacer.calls.at(1).path.isEmpty());
    EXPECT_TRUE(placeholder->drawsPlaceholderText());
    EXPECT_EQ(layer().size(), 1) << "nothing else lands";

    // Without another host's code the canvas's own replacement fills the placeholder.
    canvas->setPlaceholderReplacer(nullptr);
    ASSERT_TRUE(drop(files.get(), {140, 65}));
    EXPECT_EQ(layer().size(), 1) << "nothing else lands";
    EXPECT_FALSE(placeholder->imageOfType(ASGraphic::FillImage).isNull());
    EXPECT_FALSE(placeholder->drawsPlaceholderText());
}

// ---- Moving the selection

TEST_F(DragDropTest, OptionDragMovesACopyAndLeavesTheOriginal)
{
    const struct Case {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        int count;
    } cases[] = {{"plain drag", Qt::NoModifier, 1}, {"with Option", Qt::AltModifier, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        makeCanvas();
        const auto shape = addRectangle(QRectF(60, 50, 40, 30), QColor(200, 40, 40));
        press({80, 65}, c.modifiers);
        for (int step = 1; step <= 4; ++step)
            drag(QPointF(80 + 10 * step, 65), c.modifiers);
        release({120, 65}, c.modifiers);
        const GraphicList after = layer();
        ASSERT_EQ(after.size(), c.count);
        EXPECT_EQ(after.first()->bounds(), QRectF(100, 50, 40, 30)) << "the frontmost moved";
        EXPECT_EQ(canvas->selectedGraphics(), GraphicList{after.first()});
        if (c.count == 2) {
            EXPECT_EQ(after.last(), shape);
            EXPECT_EQ(shape->bounds(), QRectF(60, 50, 40, 30));
            EXPECT_EQ(after.first()->fillColor(), shape->fillColor());
        }
        doc->undoManager()->undo();
        EXPECT_EQ(layer(), GraphicList{shape}) << "one step";
        EXPECT_EQ(shape->bounds(), QRectF(60, 50, 40, 30));
        canvas.reset();
    }
    makeCanvas();
}

// The release puts the selection's nearest edge or middle on the first guide within 4 points.
TEST_F(DragDropTest, TheEndOfAMoveSnapsToTheGuidesWithinFourPoints)
{
    const QRectF b(100, 200, 40, 20);
    const auto h = [](double y) { return QStringList{stringFromRect(QRectF(0, y, 500, 1))}; };
    const auto v = [](double x) { return QStringList{stringFromRect(QRectF(x, 0, 1, 500))}; };
    const struct Case {
        const char *name;
        QStringList horizontal;
        QStringList vertical;
        QPointF origin;
    } cases[] = {
        {"no guides", {}, {}, {100, 200}},
        {"top edge 3 above", h(197), {}, {100, 197}},
        {"middle 4 below", h(214), {}, {100, 204}},
        {"bottom edge 2 below", h(222), {}, {100, 202}},
        {"just out of reach", h(195.5), {}, {100, 200}},
        {"left edge and right edge", h(197), v(143), {103, 197}},
        {"vertical middle", {}, v(119), {99, 200}},
        {"only the first guide counts", QStringList{stringFromRect(QRectF(0, 400, 9, 1)), stringFromRect(QRectF(0, 198, 9, 1))},
         {}, {100, 200}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ASGraphicView::originSnappedToGuides(b, c.horizontal, c.vertical), c.origin);
    }
}

// ---- Out of the canvas

// A move that leaves the canvas is handed to the system's drag with the graphics and a TIFF picture;
// the graphics stay where they were moved, and the data reads back as the same graphics.
TEST_F(DragDropTest, AMoveLeavingTheCanvasHandsItsGraphicsToTheSystemsDrag)
{
    const auto shape = addRectangle(QRectF(60, 50, 40, 30), QColor(200, 40, 40));
    QStringList formats;
    GraphicList carried;
    int runs = 0;
    canvas->setDragRunner([&](std::unique_ptr<QMimeData> data, const QImage &picture, const QPoint &) {
        ++runs;
        formats = data->formats();
        carried = ASDocument::graphicsFromDocumentDictionary(ASDocument::dictionaryFromDocumentData(
            data->data(Pasteboard::mimeTypeForType(Pasteboard::GraphicsType))));
        EXPECT_EQ(picture.size(), QSize(41, 31));
        return Qt::CopyAction;
    });
    press({80, 65});
    drag({90, 65});
    drag({100, 75});
    drag({Width + 20, 75});  // out of the canvas
    release({Width + 20, 75});
    QApplication::processEvents();

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(formats, (QStringList{QStringLiteral("application/x-albumora-graphics"), QStringLiteral("image/tiff")}));
    ASSERT_EQ(carried.size(), 1);
    EXPECT_EQ(carried.first()->bounds().size(), QSizeF(40, 30));
    EXPECT_EQ(carried.first()->fillColor(), QColor(200, 40, 40));
    EXPECT_EQ(layer(), GraphicList{shape});
    EXPECT_EQ(shape->bounds(), QRectF(80, 60, 40, 30)) << "what moved stays moved";
    EXPECT_FALSE(canvas->isTracking());
    EXPECT_EQ(undoName(), QStringLiteral("Move"));
    doc->undoManager()->undo();
    EXPECT_EQ(shape->bounds(), QRectF(60, 50, 40, 30));
}

// While the system's drag runs, coming back over the canvas moves the selection live, and the drop
// there only finishes the move: nothing new lands.
TEST_F(DragDropTest, TheHandedOverDragComingBackMovesTheSelectionLive)
{
    const auto shape = addRectangle(QRectF(60, 50, 40, 30), QColor(200, 40, 40));
    canvas->setDragRunner([&](std::unique_ptr<QMimeData> data, const QImage &, const QPoint &) {
        QDragEnterEvent enter(pixels({150, 120}), Actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &enter);
        EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
        QDragMoveEvent move(pixels({150, 120}), Actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &move);
        EXPECT_EQ(move.dropAction(), Qt::MoveAction);
        QDropEvent dropped(QPointF(pixels({150, 120})), Actions, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.get(), &dropped);
        return Qt::MoveAction;
    });
    press({80, 65});
    drag({90, 65});
    drag({Width + 20, 65});
    QApplication::processEvents();
    EXPECT_EQ(layer(), GraphicList{shape});
    EXPECT_EQ(shape->bounds(), QRectF(130, 105, 40, 30));
}

} // namespace
