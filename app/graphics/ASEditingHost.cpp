// The editors a host makes when it has no editor of its own kind: the platform's text view.
#include "ASEditingHost.h"

#include "TextContainer.h"
#include "TextView.h"

TextView *ASEditingHost::makeTextEditor(const QRectF &frame, const QSizeF &containerSize)
{
    return TextView::makeEditor(frame, containerSize);
}

TextView *ASEditingHost::makeTextEditor(const QRectF &frame, TextContainer *container)
{
    return new TextView(frame, container);
}
