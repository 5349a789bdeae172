#pragma once
// A page canvas for tests: keeps the base behaviour of every operation and records what graphics ask
// of it, so a test can see which editor a text box reported and when.
#include "ASGraphicView.h"

#include <QList>
#include <QPair>
#include <QPointer>

class RecordingGraphicView : public ASGraphicView
{
public:
    using ASGraphicView::ASGraphicView;

    // Every setEditingGraphic call, in order.
    struct EditingRecord {
        ASGraphic *graphic = nullptr;
        QPointer<QWidget> editor;
    };
    QList<EditingRecord> editingRecords;
    int startEditingCalls = 0;
    int endEditingCalls = 0;
    int cursorRectInvalidations = 0;
    // Whether drawings through this view count as going to the screen.
    bool screen = false;

    void setEditingGraphic(ASGraphic *graphic, QWidget *editorView) override
    {
        editingRecords.append({graphic, editorView});
        ASGraphicView::setEditingGraphic(graphic, editorView);
    }
    void startEditingGraphic(ASGraphic *graphic, QMouseEvent *event, bool selectContents) override
    {
        ++startEditingCalls;
        ASGraphicView::startEditingGraphic(graphic, event, selectContents);
    }
    void endEditing() override
    {
        ++endEditingCalls;
        ASGraphicView::endEditing();
    }
    void invalidateCursorRects() override { ++cursorRectInvalidations; }
    bool drawsToScreen(const QPainter *) const override { return screen; }
};
