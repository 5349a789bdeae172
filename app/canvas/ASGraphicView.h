#pragma once
// The page canvas: shows one page of the open page document and turns input into edits of its
// graphics. Page coordinates are flipped (y down), as Qt's are.
//
// What is here so far is what the graphics ask of the canvas and what it does for them: which graphic
// is being edited in place and the view that edits it, the entry and exit of in-place editing with
// their undo steps, and how the canvas maps page points into its own pixels for the editor it hosts.
// The operations are virtual so that tests can watch what a graphic asks of the canvas.
#include "ASDrawContext.h"
#include "ASEditingHost.h"

#include <QPointer>
#include <QTransform>
#include <QWidget>

class ASGraphic;
class QMouseEvent;
class QPainter;

class ASGraphicView : public QWidget, public ASEditingHost
{
    Q_OBJECT
public:
    explicit ASGraphicView(QWidget *parent = nullptr);
    ~ASGraphicView() override;

    virtual bool isFlipped() const { return true; }

    // ---- In-place editing ----

    // The graphic edited in place here (a text box), and the view that edits it; null when none.
    ASGraphic *editingGraphic() const override { return m_editingGraphic; }
    QWidget *editorView() const override { return m_editorView; }
    // Records both without owning them; null and null record that nothing is being edited.
    void setEditingGraphic(ASGraphic *graphic, QWidget *editorView) override;
    QWidget *editorParent() override { return this; }

    // Registers endEditing() as the undo of this step ("Start Editing") and asks the graphic to start
    // editing in this view.
    virtual void startEditingGraphic(ASGraphic *graphic, QMouseEvent *event, bool selectContents);
    // When a graphic is being edited: registers starting again as the undo ("End Editing"), asks the
    // graphic to end editing in this view and clears both fields. Nothing otherwise.
    virtual void endEditing();

    // The cursor rectangles of the canvas depend on what is edited and where merge fields lie.
    virtual void invalidateCursorRects() {}

    // ---- Geometry and drawing ----

    // Page points to this widget's pixels (zoom and scroll); an editor placed over a graphic uses it.
    QTransform pageToViewTransform() const override { return QTransform(); }
    // Whether a drawing goes to the screen (rather than into a preview or other picture).
    virtual bool drawsToScreen(const QPainter *painter) const;
    // What the graphics drawn through this canvas into the painter are told: the screen or not, the
    // zoom, and this canvas as the host of in-place editing.
    ASDrawContext drawContext(const QPainter *painter);
    // The same for a canvas that may be absent: without one the drawing is output drawing.
    static ASDrawContext drawContextFor(ASGraphicView *view, const QPainter *painter)
    {
        return view ? view->drawContext(painter) : ASDrawContext::output();
    }

private:
    // Not owned: the graphic lives in its document, the editor in the graphic's care.
    ASGraphic *m_editingGraphic = nullptr;
    QPointer<QWidget> m_editorView;
};
