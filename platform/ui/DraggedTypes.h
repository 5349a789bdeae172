#pragma once
// The kinds of dragged data a view takes: a drag that carries none of them is refused before the
// view sees it, so a view only ever handles drags of its registered types. For a scrolling view the
// drags arrive at its viewport, which is registered with it.
#include <QStringList>

class QMimeData;
class QWidget;

namespace DraggedTypes {

// Replaces the view's registered types and lets it take drops.
void registerForDraggedTypes(QWidget *view, const QStringList &types);
void unregisterDraggedTypes(QWidget *view);
QStringList registeredDraggedTypes(const QWidget *view);
// Whether the data carries one of the types.
bool carriesRegisteredType(const QMimeData *data, const QStringList &types);

} // namespace DraggedTypes
