/*
 * Answers the bounds queries of a graphic from three stored rectangles instead of computing them,
 * so a test sets each one independently. Copies carry the rectangles along under a marked name,
 * and a helper turns a layer into one string of names to compare.
 */
#pragma once
// A graphic with a name and fixed rectangles, so tests can tell graphics apart and choose what the
// bounds unions see.
#include "ASGraphic.h"

#include <QString>

class StubGraphic : public ASGraphic
{
public:
    // All three rectangles start out equal; setRects() makes them differ.
    explicit StubGraphic(const QString &name = {}, const QRectF &rect = QRectF(0, 0, 10, 10))
        : m_name(name), m_rect(rect), m_drawing(rect), m_shadow(rect) {}

    static std::shared_ptr<StubGraphic> make(const QString &name, const QRectF &rect = QRectF(0, 0, 10, 10))
    {
        return std::make_shared<StubGraphic>(name, rect);
    }

    QString name() const { return m_name; }
    void setRects(const QRectF &rotated, const QRectF &drawing, const QRectF &shadow)
    {
        m_rect = rotated;
        m_drawing = drawing;
        m_shadow = shadow;
    }

    QRectF rotatedBounds() const override { return m_rect; }
    QRectF drawingBounds() const override { return m_drawing; }
    // Without handles the result is a null rectangle, which adds nothing to a QRectF union.
    QRectF shadowDrawingBoundsWithHandles(bool withHandles) const override
    {
        return withHandles ? m_shadow : QRectF();
    }
    GraphicPtr copy() const override
    {
        GraphicPtr made = ASGraphic::copy();
        // The cast is unchecked: it relies on the base copy being a StubGraphic, the type
        // newGraphicOfSameClass() makes.
        auto *stub = static_cast<StubGraphic *>(made.get());
        // A copy of "A" is named "A'", and a copy of that "A''".
        stub->m_name = m_name + QStringLiteral("'");
        stub->m_rect = m_rect;
        stub->m_drawing = m_drawing;
        stub->m_shadow = m_shadow;
        return made;
    }

protected:
    GraphicPtr newGraphicOfSameClass() const override { return std::make_shared<StubGraphic>(); }

private:
    QString m_name;
    QRectF m_rect;
    QRectF m_drawing;
    QRectF m_shadow;
};

// "A B C" for a layer, for readable expectations.
inline QString namesOf(const GraphicList &layer)
{
    QStringList names;
    // Every entry must be a non-null StubGraphic, as the cast is unchecked; an empty layer gives
    // an empty string.
    for (const GraphicPtr &graphic : layer)
        names << static_cast<const StubGraphic *>(graphic.get())->name();
    return names.join(QLatin1Char(' '));
}
