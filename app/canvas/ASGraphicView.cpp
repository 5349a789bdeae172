#include "ASGraphicView.h"

#include "ASDocument.h"
#include "ASGraphic.h"
#include "LocalizedString.h"
#include "UndoManager.h"

#include <QMouseEvent>
#include <QPaintDevice>
#include <QPainter>

namespace {

const QString UndoStringsTable = QStringLiteral("UndoStrings");

UndoManager *undoManagerOf(const ASGraphic *graphic)
{
    return graphic ? graphic->undoManager() : nullptr;
}

}  // namespace

ASGraphicView::ASGraphicView(QWidget *parent) : QWidget(parent) {}

ASGraphicView::~ASGraphicView() = default;

void ASGraphicView::setEditingGraphic(ASGraphic *graphic, QWidget *editorView)
{
    m_editingGraphic = graphic;
    m_editorView = editorView;
}

void ASGraphicView::startEditingGraphic(ASGraphic *graphic, QMouseEvent *event, bool selectContents)
{
    if (!graphic)
        return;
    if (UndoManager *undo = undoManagerOf(graphic)) {
        QPointer<ASGraphicView> self(this);
        undo->registerUndo(this, [self]() {
            if (self)
                self->endEditing();
        });
        undo->setActionName(LocalizedString(QStringLiteral("Start Editing"), UndoStringsTable));
    }
    graphic->startEditingWithEvent(event, this, selectContents);
    invalidateCursorRects();
}

void ASGraphicView::endEditing()
{
    ASGraphic *graphic = m_editingGraphic;
    if (!graphic)
        return;
    if (UndoManager *undo = undoManagerOf(graphic)) {
        // The undo stack keeps the graphic alive as it does for the graphic's own inverses.
        GraphicPtr held = graphic->weak_from_this().lock();
        QPointer<ASGraphicView> self(this);
        if (held) {
            undo->registerUndo(this, [self, held]() {
                if (self)
                    self->startEditingGraphic(held.get(), nullptr, false);
            });
            undo->setActionName(LocalizedString(QStringLiteral("End Editing"), UndoStringsTable));
        }
    }
    graphic->endEditingInView(this);
    setEditingGraphic(nullptr, nullptr);
    invalidateCursorRects();
}

ASDrawContext ASGraphicView::drawContext(const QPainter *painter)
{
    ASDrawContext context;
    context.target = drawsToScreen(painter) ? ASDrawContext::Screen : ASDrawContext::Output;
    context.canvas = this;
    return context;
}

bool ASGraphicView::drawsToScreen(const QPainter *painter) const
{
    const QPaintDevice *device = painter ? painter->device() : nullptr;
    return device && device->devType() == QInternal::Widget;
}
