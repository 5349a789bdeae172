// New graphics entering the page through the edit area: shapes and lines made for the Shapes library
// in the style of the last lone selected one, text boxes from the toolbar and the text drawer,
// graphics from the drawers and libraries; with them text mode's end, the page preview and the arrange
// commands the edit area passes on to its selected canvas.
#include "ASEditController.h"

#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASEditAreaHost.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASModifiedShape.h"
#include "ASTextArea.h"
#include "AttributedString.h"
#include "FontManager.h"
#include "LocalizedString.h"

#include <QPainter>

namespace {

// The remembered-size field of new shapes of a class: "selected" + the class name without its "AS" +
// "Size"; lines and curves share one, and a plain rounded rectangle in its alternate form has its own.
QString sizeFieldForClass(const QString &className, qint64 alternate)
{
    if (className == QLatin1String("ASLine") || className == QLatin1String("ASCurvedLine"))
        return QStringLiteral("selectedLineSize");
    if (className == QLatin1String("ASRoundedRect") && alternate != 0)
        return QStringLiteral("selectedRoundedRect1Size");
    return QStringLiteral("selected") + className.mid(2) + QStringLiteral("Size");
}

// A line width new lines can be drawn with.
double usableLineWidth(double width)
{
    return width > 0.0 && width < 1000.0 ? width : 1.0;
}

} // namespace

GraphicPtr ASEditController::createShapeOfClass(const QString &className, qint64 alternateShape)
{
    const ASGraphic::GraphicFactory make = ASGraphic::graphicClassNamed(className);
    if (!make)
        return {};
    GraphicPtr graphic = make();
    if (alternateShape != 0)
        if (auto *shape = dynamic_cast<ASModifiedShape *>(graphic.get()))
            shape->setAlternateShape(alternateShape);

    QSizeF size;
    if (className == QLatin1String("ASLine") || className == QLatin1String("ASCurvedLine")) {
        graphic->setStrokeLineWidth(usableLineWidth(m_defaultLineStrokeWidth));
        graphic->setStrokeColor(m_defaultLineStrokeColor);
        graphic->setDrawsStroke(true);
        size = m_shapeSizes.value(QStringLiteral("selectedLineSize"));
        if (auto *curve = dynamic_cast<ASCurvedLine *>(graphic.get())) {
            curve->addControlPointAndModifiersAtPoint(QPointF(0, 0));
            size.setHeight(8.0);
        }
    } else {
        // The remembered fill type steps down by one, a remembered 0 staying 0: a shape last seen
        // filled with a colour (1) is made unfilled (0), and an unfilled one draws its stroke whatever
        // was remembered of the stroke. Shapes made this way have always looked like that.
        const qint64 fillType = m_defaultShapeFillType == 0 ? 0 : m_defaultShapeFillType - 1;
        graphic->setStrokeLineWidth(m_defaultShapeStrokeWidth);
        graphic->setStrokeColor(m_defaultShapeStrokeColor);
        graphic->setDrawsStroke(m_defaultShapeStrokeOn || fillType == 0);
        graphic->setFillColor(m_defaultShapeFillColor);
        graphic->setFillType(fillType);
        if (fillType >= 2)
            graphic->setFillColor1(m_defaultShapeFillColor1);
        // Found by exact class; a class without a field of its own starts at no size.
        size = m_shapeSizes.value(sizeFieldForClass(className, alternateShape), QSizeF(0, 0));
    }
    graphic->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), size));
    return graphic;
}

void ASEditController::createTextBoxAction(int tag)
{
    const bool curved = tag != 1;
    const QString text =
        LocalizedString(curved ? QStringLiteral("Curved Text") : QStringLiteral("Text"), QStringLiteral("Miscellaneous"));
    QVariantMap attributes;
    const FontManager &fonts = FontManager::sharedFontManager();
    if (fonts.hasSelectedFont())
        attributes.insert(QStringLiteral("Font"), fonts.selectedFont());
    auto box = std::make_shared<ASTextArea>();
    box->setContents(AttributedString(text, attributes));
    if (curved) {
        box->setConstrainProportions(true);
        box->setIsCurved(true);
    }
    const QSizeF natural = box->requiredSize(1000000.0);
    const QSizeF size = curved ? QSizeF(natural.width(), natural.width()) : QSizeF(2.5 * natural.width(), 2.0 * natural.height());
    box->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), size));
    insertNewTextBox(box);
}

void ASEditController::insertNewTextBox(const std::shared_ptr<ASTextArea> &box)
{
    ASGraphicView *canvas = selectedGraphicView();
    ASDocument *doc = document();
    if (!box || !canvas || !doc)
        return;
    const QRectF r = canvas->visibleRect().intersected(canvas->visiblePageRect());
    const QRectF b = box->bounds();
    box->setBoundsNoOtherChanges(
        b.translated((r.width() - b.width()) / 2.0 + r.x(), (r.height() - b.height()) / 2.0 + r.y()));
    // The box is kept relative to the page's origin, as every graphic of the page is; the visible
    // part's corner differs from it whenever the page is scrolled, and the box would be saved and
    // laid out that far off.
    box->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
    box->setDocument(doc);
    setTextMode(false);
    canvas->clearSelection();
    doc->insertGraphic(box, 0, doc->selectedLayerIndex(), int(canvas->multitextPageNum()));
    canvas->selectGraphic(box);
    canvas->setFocus();
}

bool ASEditController::insertImageAtPath(const QString &path)
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas || path.isEmpty())
        return false;
    // A selected photo placeholder takes the picture in place of a new one.
    const GraphicList selected = canvas->selectedGraphics(false);
    if (selected.size() == 1 && selected.first()->isPlaceholder()
        && selected.first()->placeholderTypeString() == QLatin1String("Photo")) {
        const QRectF frame = selected.first()->bounds();
        return canvas->replacePlaceholderGraphic(selected.first(), QImage(), path, frame.center());
    }
    return canvas->makeNewImageFromContentsOfFile(path, ASGraphicView::CentreRequest, QSizeF(-1, -1));
}

void ASEditController::insertGraphic(const GraphicPtr &graphic, bool originatedInShapesMatrix)
{
    ASGraphicView *canvas = selectedGraphicView();
    ASDocument *doc = document();
    if (!graphic || !canvas || !doc)
        return;
    canvas->insertGraphic(graphic, ASGraphicView::CenterRequest, originatedInShapesMatrix, 1);
    // Only a graphic that landed on the page is selected: a paper that became the background, one
    // waiting for the user's answer or one whose picture could not be copied is not there.
    const GraphicList layer = doc->graphicsOnPage(int(canvas->multitextPageNum())).value(doc->selectedLayerIndex());
    if (!layer.contains(graphic))
        return;
    if (auto *curve = dynamic_cast<ASCurvedLine *>(graphic.get())) {
        if (ASEditAreaHost *host = windowController())
            host->setBezierMode(true);
        canvas->setEditingBezierGraphic(curve);
    } else {
        canvas->selectGraphic(graphic);
    }
}

void ASEditController::insertGraphics(const GraphicList &graphics, bool originatedInShapesMatrix)
{
    if (ASGraphicView *canvas = selectedGraphicView())
        canvas->insertGraphics(graphics, ASGraphicView::CenterRequest, originatedInShapesMatrix);
}

void ASEditController::endEditingAndSelect()
{
    ASGraphicView *canvas = selectedGraphicView();
    ASGraphic *edited = canvas ? canvas->editingGraphic() : nullptr;
    if (!edited)
        return;
    canvas->endEditing();
    canvas->invalidateGraphic(edited);
    for (const GraphicList &layer : canvas->graphics())
        for (const GraphicPtr &g : layer)
            if (g.get() == edited)
                canvas->selectGraphic(g);
    canvas->setFocus();
}

QImage ASEditController::previewImageFromGraphicView() const
{
    const QList<ASGraphicView *> canvases = graphicViews();
    if (canvases.isEmpty())
        return {};
    ASGraphicView *canvas = canvases.first();
    const QRectF page = canvas->visiblePageRect();
    const QSize size = page.size().toSize();
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-page.topLeft());
    canvas->drawRect(&painter, page);
    return image;
}

void ASEditController::forwardToSelectedCanvas(const QString &action, QObject *sender)
{
    if (ASGraphicView *canvas = selectedGraphicView())
        canvas->performAction(action, sender);
}
