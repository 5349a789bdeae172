#pragma once
// A canvas as a graphic sees it (ASEditingHost), for the model's tests: a plain widget that hosts
// in-place editors and records what graphics tell it, at a zoom the test sets. drawContext() is what
// a graphic drawn through this canvas is told: output by default, the screen when the test says the
// drawing goes there.
#include "ASDrawContext.h"
#include "ASEditingHost.h"

#include <QList>
#include <QPointer>
#include <QTransform>
#include <QWidget>

class FakeEditingHost : public QWidget, public ASEditingHost
{
public:
    using QWidget::QWidget;

    // Every setEditingGraphic call, in order.
    struct EditingRecord {
        ASGraphic *graphic = nullptr;
        QPointer<QWidget> editor;
    };

    ASGraphic *editingGraphic() const override { return m_graphic; }
    QWidget *editorView() const override { return m_editor; }
    void setEditingGraphic(ASGraphic *graphic, QWidget *editorView) override
    {
        editingRecords.append({graphic, editorView});
        m_graphic = graphic;
        m_editor = editorView;
    }
    QTransform pageToViewTransform() const override { return QTransform::fromScale(zoom, zoom); }
    QWidget *editorParent() override { return this; }

    ASDrawContext drawContext()
    {
        ASDrawContext context;
        context.purpose = screen ? ASDrawContext::Screen : ASDrawContext::Export;
        context.zoom = zoom;
        context.canvas = this;
        return context;
    }
    // The context for drawing through a canvas that may be absent: without one, output drawing.
    static ASDrawContext drawContextFor(FakeEditingHost *host) { return host ? host->drawContext() : ASDrawContext::output(); }

    QList<EditingRecord> editingRecords;
    double zoom = 1.0;
    // Whether drawings through this canvas count as going to the screen.
    bool screen = false;

private:
    ASGraphic *m_graphic = nullptr;
    QPointer<QWidget> m_editor;
};
