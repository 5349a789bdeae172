// Drawing a text box: background, outline and type tab, then its text straight and block-aligned, on a
// circle or spiral, or filled with the fill image or the gradient.
#include "ASTextArea.h"

#include "ASGradientFill.h"
#include "ImageDrawing.h"
#include "LayoutManager.h"
#include "NamedImage.h"
#include "ShadowScope.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRawFont>

#include <cmath>

namespace {

QColor linkedFrameColor()
{
    return QColor::fromRgbF(0.8f, 0.4f, 0.4f, 0.7f);
}

QColor unselectedOutlineColor()
{
    return QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.7f);
}

// The colour the platform draws selection knobs and focus rings in.
QColor knobColor()
{
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

QColor mergeFieldShade()
{
    return QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1.0f);
}

QColor tabTextColor()
{
    return QColor::fromRgbF(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f);
}

bool isAxisAligned(double degrees)
{
    return degrees == 0.0 || degrees == 90.0 || degrees == 180.0 || degrees == 270.0 || degrees == -90.0
           || degrees == -180.0 || degrees == -270.0;
}

// A one-point frame inside rect, as the platform frames a rectangle.
void frameRect(QPainter *painter, const QRectF &rect, const QColor &color)
{
    const PainterStateGuard saved(painter);
    QPen pen(color, 1.0);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

// The line ranges of a plain string, each with its terminator ("\r\n" counts as one).
QList<TextRange> lineRanges(const QString &text)
{
    QList<TextRange> lines;
    const qint64 length = text.size();
    qint64 start = 0;
    for (qint64 i = 0; i < length; ++i) {
        const QChar c = text.at(i);
        const bool breakChar = c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
                               || c == QChar::LineSeparator;
        if (!breakChar)
            continue;
        if (c == QLatin1Char('\r') && i + 1 < length && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lines.append(TextRange{start, i + 1 - start});
        start = i + 1;
    }
    if (start < length)
        lines.append(TextRange{start, length - start});
    return lines;
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator
           || c == QChar::LineSeparator;
}

}  // namespace

// ---- The whole drawing ----

void ASTextArea::drawInView(QPainter *painter, const ASDrawContext &context, bool isSelected)
{
    if (!painter)
        return;
    const QRectF b = bounds();
    const double turn = rotation() + groupRotation();
    const std::optional<QTransform> turned = boxTransform();

    // The background goes under everything else: painted after the base drawing, it would cover the
    // stroke, which lies inside the bounds.
    if (m_drawsBackgroundColor) {
        const PainterStateGuard saved(painter);
        if (turned)
            painter->setWorldTransform(*turned, true);
        const ShadowScope shadow(*this, painter, context, b.adjusted(-1, -1, 1, 1));
        if (shadowType() == 0)
            shadow.painter()->fillRect(b, m_backgroundColor);
        else
            BezierPath::rect(b).fill(shadow.painter(), m_backgroundColor);
    }

    // The base drawing gives a text box its stroke and nothing of its fill.
    ASGraphic::drawInView(painter, context, isSelected);
    const bool linked = isLinked();
    const bool unaligned = linked || !isAxisAligned(turn);
    bool edited = false;
    if (context.drawsIntoView()) {
        ASGraphic *editing = context.editingGraphic();
        if (editing == static_cast<ASGraphic *>(this)) {
            edited = true;
        } else if (linked && editing && editing->isTextBox()) {
            const auto *box = dynamic_cast<const ASTextArea *>(editing);
            edited = box && box->multitextContainerIndex() >= 0;
        }
    }
    const QColor editFrameColor = linked ? linkedFrameColor() : knobColor();

    {
        const PainterStateGuard saved(painter);

        // An editor that cannot turn with the box stays unrotated over it; the box marks its place
        // with a frame drawn before the box's own transform.
        if ((unaligned || m_isCurved) && edited)
            frameRect(painter, b.adjusted(-1, -1, 1, 1), editFrameColor);

        if (turned)
            painter->setWorldTransform(*turned, true);

        BezierPath outline = BezierPath::rect(b);
        outline.setLineWidth(0);  // the thinnest line the device draws

        if (edited) {
            if (!(unaligned || m_isCurved))
                outline.stroke(painter, editFrameColor);
            // An editor shows the text while it edits; the box draws none.
        } else {
            if (context.drawsIntoView() || !m_textIsLocked || m_drawAddressPopup || m_forceDrawTextOutline)
                drawOutline(painter, context, isSelected, outline);
            drawText(painter, context);
        }
    }

    if (context.drawsIntoView() && linked && !edited)
        drawMultitextBadge(painter, context);
}

std::optional<QTransform> ASTextArea::boxTransform() const
{
    const double turn = rotation() + groupRotation();
    if (turn == 0.0 && !flippedHorizontally() && !flippedVertically())
        return std::nullopt;
    // Rotated first, then mirrored; with exactly one mirror the turn runs the other way, so the
    // mirrored box is still turned by the angle the user set.
    const bool oneFlip = flippedHorizontally() != flippedVertically();
    const QPointF c = bounds().center();
    QTransform transform = QTransform::fromTranslate(-c.x(), -c.y());
    transform *= QTransform().rotate(oneFlip ? -turn : turn);
    transform *= QTransform::fromScale(flippedHorizontally() ? -1.0 : 1.0, flippedVertically() ? -1.0 : 1.0);
    transform *= QTransform::fromTranslate(c.x(), c.y());
    return transform;
}

void ASTextArea::drawOutline(QPainter *painter, const ASDrawContext &context, bool isSelected, BezierPath outline)
{
    const bool toScreen = context.drawsToScreen();
    if (drawsStroke()) {
        if (isSelected && m_textBoxType != 0 && toScreen)
            drawTab(painter);
        return;
    }
    if (!isSelected)
        return;
    if (m_textBoxType == 0) {
        const qreal dash[] = {2.0, 2.0};
        outline.setLineDash(dash, 2, 0.0);
    }
    outline.stroke(painter, isLinked() ? linkedFrameColor() : unselectedOutlineColor());
    if (m_textBoxType != 0 && toScreen)
        drawTab(painter);
}

void ASTextArea::drawText(QPainter *painter, const ASDrawContext &context)
{
    TextStorage *text = contents();
    if (!text || text->length() == 0)
        return;
    const QRectF b = bounds();
    const QRectF shadowReach = b.adjusted(-4, -4, 4, 4);

    if (isShapeWithText()) {
        // A shape sets its text along its outline, in the colour of the text's first character.
        const BezierPath path = bezierPath();
        const QColor color = text->attribute(TextAttributes::Color, 0).value<QColor>();
        // Over a background the background casts the shadow, not the letters.
        const ShadowScope shadow(*this, painter, context, path.bounds().adjusted(-4, -4, 4, 4), !m_drawsBackgroundColor);
        if (color.isValid())
            path.fill(shadow.painter(), color);
        else
            path.fill(shadow.painter());
        return;
    }

    const bool linked = isLinked();
    LayoutManager *manager = nullptr;
    TextContainer *container = nullptr;
    std::optional<MeasuringAttachment> measuring;
    if (linked) {
        // The box's own container of the flow, exactly the box's size.
        container = multitextContainer();
        if (!container)
            return;
        manager = container->layoutManager();
    } else {
        measuring.emplace(text);
        manager = measuring->manager();
        container = measuring->container();
        // Room below the box, so that a text taller than the box is laid out whole and then clipped.
        container->setContainerSize(QSizeF(b.width(), b.height() + 1000.0));
    }

    const PainterStateGuard saved(painter);
    painter->setClipRect(b, Qt::IntersectClip);

    const TextRange all{0, text->length()};
    manager->invalidateGlyphsForCharacterRange(all, 0);
    manager->invalidateLayoutForCharacterRange(all);
    TextRange glyphs = linked ? manager->glyphRangeForTextContainer(container) : all;

    // Merge fields are shaded through a display attribute of the layout, never stored in the text.
    manager->removeTemporaryAttribute(TextAttributes::Color, glyphs);
    for (const TextRange &field : fieldsOverlappingRange(glyphs))
        manager->addTemporaryAttribute(TextAttributes::Color, mergeFieldShade(), field);

    if (!linked)
        glyphs = manager->glyphRangeForTextContainer(container);

    const ShadowScope shadow(*this, painter, context, shadowReach, !m_drawsBackgroundColor);
    QPainter *target = shadow.painter();
    if (glyphs.length > 0) {
        manager->drawBackgroundForGlyphRange(glyphs, b.topLeft(), target);
        if (!imageOfType(FillImage).isNull() || fillType() != 0) {
            // Letters filled with a picture or a gradient: the first line only.
            TextRange firstLine;
            manager->lineFragmentRectForGlyphAtIndex(glyphs.location, &firstLine);
            drawFillImageForGlyphRange(target, firstLine, manager, text, context.zoom);
        } else {
            const double x = blockAlignedX(manager, container, text);
            double textHeight = 0.0;
            if ((m_verticalAlignment != 0 || m_textBoxType == 2) && !linked)
                textHeight = manager->boundingRectForGlyphRange(glyphs, container).height();
            double y = b.y();
            if (m_isCurved) {
                drawCurvedGlyphs(target, manager, container, glyphs);
            } else {
                // Vertical block alignment is for standalone boxes; a linked box's text starts at its top.
                if (!linked && m_verticalAlignment == 1)
                    y = b.y() + (b.height() - textHeight) / 2.0;
                else if (!linked && m_verticalAlignment == 2)
                    y = b.y() + b.height() - textHeight;
                manager->drawGlyphsForGlyphRange(glyphs, QPointF(x, y), target);
            }
            m_blockAlignmentDelta = QSizeF(x - b.x(), y - b.y());
            if (m_textBoxType == 2)
                m_recipientTextHeight = textHeight;
        }
    }
    // The shadow is composited and the painter restored at the end of the scope; the measuring
    // attachment detaches the text after them, dropping the shading with it.
}

// ---- Block alignment ----

double ASTextArea::blockAlignedX(LayoutManager *manager, TextContainer *container, TextStorage *text) const
{
    const QRectF b = bounds();
    if (m_isCurved || m_horizontalAlignment == 0 || isLinked())
        return b.x();
    const qint64 alignment = textAlignment();
    if (alignment != 0 && alignment != 1)
        return b.x();

    // The block is as wide as its widest line; a line's break does not count, its last letter does.
    double widest = 0.0;
    const QString string = text->string();
    for (TextRange line : lineRanges(string)) {
        if (line.length > 0 && isLineBreak(string.at(line.location + line.length - 1)))
            --line.length;
        if (line.length <= 0)
            continue;  // an empty line has no extent
        const TextRange lineGlyphs = manager->glyphRangeForCharacterRange(line);
        const QRectF rect = manager->boundingRectForGlyphRange(lineGlyphs, container);
        const double extent = alignment == 0 ? rect.x() + rect.width() : b.width() - rect.x();
        widest = std::max(widest, extent);
    }
    widest = std::max(widest, m_postnetBarcodeWidth);

    // The constants move the block by the layout's line padding and keep the positions the program
    // has always drawn at.
    if (alignment == 0) {
        if (m_horizontalAlignment == 1)
            return b.x() + (b.width() - widest) / 2.0 - 8.0;
        if (m_horizontalAlignment == 2)
            return b.x() + b.width() - widest - 12.0;
        return b.x();
    }
    if (m_horizontalAlignment == 1)
        return b.x() - (b.width() - widest) / 2.0;
    if (m_horizontalAlignment == 2)
        return b.x() - b.width() + widest + 4.0;
    return b.x();
}

// ---- Letters filled with the fill image or the gradient ----

void ASTextArea::drawFillImageForGlyphRange(QPainter *painter, TextRange glyphRange, LayoutManager *layoutManager,
                                            TextStorage *text, double zoom)
{
    if (!painter || !layoutManager || !text || glyphRange.length <= 0)
        return;
    const QRectF b = bounds();
    QFont font = text->attribute(TextAttributes::Font, glyphRange.location).value<QFont>();
    if (font.family().isEmpty())
        font = TextAttributes::defaultFont();

    // The letters in the font of the range's first character, one after the other by their own
    // advances: the laid-out positions, kerning and line breaks play no part.
    QRawFont raw = QRawFont::fromFont(font);
    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : double(font.pixelSize());
    if (raw.isValid() && size > 0)
        raw.setPixelSize(size);
    const double lineHeight = layoutManager->defaultLineHeightForFont(font);
    const double descender = raw.isValid() ? -raw.descent() : 0.0;

    // Built y-up from (b.x + 5, b.y − h − d) and mirrored about y = b.y: the baseline lands at
    // b.y + h + d on the page, 5 points in from the left edge.
    QPainterPath letters;
    const QString characters = text->string().mid(glyphRange.location, glyphRange.length);
    if (raw.isValid()) {
        QPointF pen(b.x() + 5.0, b.y() - lineHeight - descender);
        const QList<quint32> indexes = raw.glyphIndexesForString(characters);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
        for (qsizetype i = 0; i < indexes.size() && i < characters.size(); ++i) {
            if (characters.at(i).category() == QChar::Other_Control || isLineBreak(characters.at(i)))
                continue;
            // The raw outline is y-down; turned over it is the y-up outline standing on the pen.
            const QPainterPath glyph = raw.pathForGlyph(indexes.at(i));
            letters.addPath(QTransform(1, 0, 0, -1, pen.x(), pen.y()).map(glyph));
            if (i < advances.size())
                pen.rx() += advances.at(i).x();
        }
    }
    const QTransform mirror(1, 0, 0, -1, 0, 2.0 * b.y());
    letters = mirror.map(letters);
    letters.setFillRule(Qt::WindingFill);

    const PainterStateGuard saved(painter);
    if (shadowType() > 0) {
        // The shadow is cast by the letters themselves.
        QColor white = QColor::fromRgbF(1, 1, 1, 1);
        white.setAlphaF(float(std::clamp(graphicAlpha(), 0.0, 1.0)));
        painter->fillPath(letters, white);
    }
    painter->setClipPath(letters, Qt::IntersectClip);
    if (!imageOfType(FillImage).isNull()) {
        const QImage picture = fillImage(zoom);
        if (!picture.isNull())
            ImageDrawing::drawInRect(painter, picture, b, QRectF(), 1.0);
    } else {
        gradientFillForDrawing()->drawGradientInRect(painter, letters.boundingRect());
    }
}

// ---- The type tab ----

void ASTextArea::drawTab(QPainter *painter)
{
    const QRectF t = textTabBounds();
    if (!painter || t.isNull())
        return;
    const QRectF i = t.adjusted(6, 6, -6, -6);
    // Two rounded upper corners, open at the bottom where the tab stands on the box.
    BezierPath tab;
    tab.moveTo(QPointF(t.x(), t.y() + t.height()));
    tab.lineTo(QPointF(t.x(), t.y() + 6));
    tab.appendArc(QPointF(i.x(), i.y()), 6, 180, 270);
    tab.lineTo(QPointF(t.x() + t.width() - 6, t.y()));
    tab.appendArc(QPointF(i.x() + i.width(), i.y()), 6, 270, 360);
    tab.lineTo(QPointF(t.x() + t.width(), t.y() + t.height()));
    tab.setLineWidth(0);

    const QColor fill = m_textBoxType == 2 ? QColor::fromRgbF(0.85f, 1.0f, 0.85f, 0.9f)
                                           : QColor::fromRgbF(0.95f, 0.95f, 0.95f, 0.9f);
    tab.fill(painter, fill);
    tab.stroke(painter, QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f));

    // A pop-up arrow pointing down.
    const double x0 = t.x() + t.width() - 10.0;
    const double y0 = t.y() + 4.0;
    BezierPath arrow;
    arrow.appendPolygon({QPointF(x0, y0), QPointF(x0 + 3, y0 + 5), QPointF(x0 + 6, y0)});
    arrow.fill(painter, tabTextColor());

    const AttributedString label = tabLabelText();
    TextStorage storage(label);
    MeasuringAttachment measuring(&storage);
    measuring.container()->setContainerSize(QSizeF(MaxExtent, MaxExtent));
    const TextRange glyphs = measuring.manager()->glyphRangeForTextContainer(measuring.container());
    // The layout's line padding is taken back so that the label starts 6 points into the tab.
    const double padding = measuring.container()->lineFragmentPadding();
    measuring.manager()->drawGlyphsForGlyphRange(glyphs, QPointF(t.x() + 6.0 - padding, t.y()), painter);
}

void ASTextArea::drawMultitextBadge(QPainter *painter, const ASDrawContext &context)
{
    // NamedImage keeps the picture once found; a lookup made before the images were registered does
    // not keep the box without its badge for the rest of the run.
    const QImage badge = NamedImage::image(QStringLiteral("Multitext"));
    if (badge.isNull())
        return;
    const double zoom = context.usableZoom();
    const QRectF b = bounds();
    const QPointF corner = rotatedPoint(QPointF(b.x() + b.width() - 5.0 / zoom, b.y() + b.height() - 5.0 / zoom), false);
    ImageDrawing::compositeToPoint(painter, badge, QPointF(corner.x() - 7.0 / zoom, corner.y() + 7.0 / zoom));
}
