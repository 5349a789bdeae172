#pragma once
// What a graphic edited in place asks of the canvas that hosts the editing: the page canvas implements
// it. Only text boxes edit in place today; the editor they make is a widget that lives in the canvas.
#include <QRectF>
#include <QSizeF>
#include <QTransform>

class ASGraphic;
class QWidget;
class TextContainer;
class TextView;

class ASEditingHost
{
public:
    virtual ~ASEditingHost() = default;

    // The graphic edited in place here, and the view that edits it; null when none.
    virtual ASGraphic *editingGraphic() const = 0;
    virtual QWidget *editorView() const = 0;
    // Records both without owning them; null and null record that nothing is being edited.
    virtual void setEditingGraphic(ASGraphic *graphic, QWidget *editorView) = 0;
    // Page points to the host's pixels (zoom and scroll); an editor placed over a graphic uses it.
    virtual QTransform pageToViewTransform() const = 0;
    // The widget an in-place editor becomes a child of.
    virtual QWidget *editorParent() = 0;
    // The text view a graphic edits its text in, unparented: one over a layout manager of its own with
    // one container of containerSize, or one on a container of a linked flow. The canvas makes views
    // that keep merge fields whole; the defaults are the platform's plain text view.
    virtual TextView *makeTextEditor(const QRectF &frame, const QSizeF &containerSize);
    virtual TextView *makeTextEditor(const QRectF &frame, TextContainer *container);
};
