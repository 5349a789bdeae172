// The canvas's undoable text attribute changes: the font and the colours of a range of a text on its
// page, each registering its own inverse on the page's undo manager.
#include "ASGraphicView.h"

#include "TextAttributes.h"
#include "TextStorage.h"
#include "UndoManager.h"

#include <QFont>
#include <QPointer>

#include <optional>

namespace {

// One attribute over a range, with the value the range started with registered as the inverse. The
// inverse holds the manager and the text guarded: a text that went away is left alone, and the
// inverse of the inverse goes on the other stack through the same road.
void setAttributeUndoably(UndoManager *manager, TextStorage *text, TextRange range, const QString &name,
                          const QVariant &value)
{
    if (!text || range.location < 0 || range.length <= 0 || range.location >= text->length())
        return;
    range.length = std::min(range.length, text->length() - range.location);
    const QVariant old = text->attribute(name, range.location);
    if (manager) {
        QPointer<UndoManager> guardedManager(manager);
        QPointer<TextStorage> guardedText(text);
        manager->registerUndo(text, [guardedManager, guardedText, range, name, old] {
            if (guardedText)
                setAttributeUndoably(guardedManager.data(), guardedText.data(), range, name, old);
        });
    }
    text->beginEditing();
    if (value.isValid())
        text->addAttribute(name, value, range);
    else
        text->removeAttribute(name, range);
    text->endEditing();
}

}  // namespace

void ASGraphicView::setFontForText(TextStorage *text, const TextRange &range, const QFont *font)
{
    setAttributeUndoably(undoManager(), text, range, TextAttributes::Font, font ? QVariant::fromValue(*font) : QVariant());
}

void ASGraphicView::setColorForText(TextStorage *text, const TextRange &range, const QColor &color, bool background)
{
    setAttributeUndoably(undoManager(), text, range, background ? TextAttributes::BackgroundColor : TextAttributes::Color,
                         color.isValid() ? QVariant::fromValue(color) : QVariant());
}
