#pragma once
// A canvas whose selected layer holds a few rectangles named by letters, front to back, so a test can
// read the layer's order as a word ("acebd") and select graphics by letter.
#include "CanvasFixture.h"

#include <QHash>

class LayerFixture : public CanvasFixture
{
protected:
    // Rectangles a, b, c, … at indices 0, 1, 2, …, each 20 x 10, a row apart.
    void fillLayer(int count)
    {
        for (int i = count - 1; i >= 0; --i)
            named.insert(addRectangle(QRectF(60, 50 + 12 * i, 20, 10), QColor(40 * i % 255, 80, 120)).get(),
                         QChar(u'a' + i));
        doc->undoManager()->removeAllActions();
    }
    GraphicList layer() const { return doc->graphicsOnPage(0).at(doc->selectedLayerIndex()); }
    GraphicPtr at(QChar letter) const
    {
        for (const GraphicPtr &g : layer())
            if (named.value(g.get()) == letter)
                return g;
        return {};
    }
    QString order() const
    {
        QString word;
        for (const GraphicPtr &g : layer())
            word += named.value(g.get(), u'?');
        return word;
    }
    // Selects the letters in the order given, leaving no undo step behind.
    void select(const QString &letters)
    {
        canvas->clearSelection();
        for (const QChar letter : letters)
            canvas->selectGraphic(at(letter));
        doc->undoManager()->removeAllActions();
    }
    // Marks the letters, front to back and standing together, as one group under the first, framed by
    // the union of their bounds, as a saved page holds a group.
    void markGroup(const QString &letters)
    {
        QRectF frame;
        for (const QChar letter : letters)
            frame = frame.united(at(letter)->rotatedBounds());
        for (qsizetype i = 0; i < letters.size(); ++i) {
            const GraphicPtr g = at(letters.at(i));
            g->setIsGrouped(true);
            g->setGroupBounds(frame);
            g->setGroupedChildrenCount(i == 0 ? letters.size() - 1 : 0);
        }
        doc->undoManager()->removeAllActions();
    }
    QString undoName() const { return doc->undoManager()->undoActionName(); }

    QHash<const ASGraphic *, QChar> named;
};
