/*
 * Limits which drags a widget receives by keeping the accepted types in a dynamic property and
 * putting one event filter in front of it. The filter reads the property at each drag event, so
 * registering again changes the types without a second filter.
 */
#include "DraggedTypes.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

const char *const kTypesProperty = "registeredDraggedTypes";
const QString kFilterName = QStringLiteral("draggedTypesFilter");

// Sits in front of the view (and its viewport) and turns away drags of other kinds.
class DragTypeFilter : public QObject
{
public:
    // The view is the parent, so the filter is destroyed with it, and hasFilter can find it by
    // name among the direct children.
    explicit DragTypeFilter(QWidget *view) : QObject(view), m_view(view) { setObjectName(kFilterName); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // Drag enter and move events derive from QDropEvent, so one cast serves all three.
            auto *drop = static_cast<QDropEvent *>(event);
            if (!m_view || DraggedTypes::carriesRegisteredType(drop->mimeData(), DraggedTypes::registeredDraggedTypes(m_view)))
                return false;
            // Ignoring refuses the drag, and returning true keeps the event from the widget's own
            // handlers; false above lets it through.
            drop->ignore();
            return true;
        }
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_view;
};

QList<QWidget *> receivers(QWidget *view)
{
    // A scroll area's viewport is a separate widget that receives the drags over the contents, so
    // it needs the filter and the accept flag too.
    QList<QWidget *> widgets{view};
    if (auto *area = qobject_cast<QAbstractScrollArea *>(view))
        widgets.append(area->viewport());
    return widgets;
}

// Found by name: the filter has no meta-object of its own to be told apart by.
bool hasFilter(QWidget *view)
{
    return view->findChild<QObject *>(kFilterName, Qt::FindDirectChildrenOnly) != nullptr;
}

}  // namespace

namespace DraggedTypes {

void registerForDraggedTypes(QWidget *view, const QStringList &types)
{
    if (!view)
        return;
    view->setProperty(kTypesProperty, types);
    if (!hasFilter(view)) {
        auto *filter = new DragTypeFilter(view);
        for (QWidget *widget : receivers(view))
            widget->installEventFilter(filter);
    }
    // An empty list turns drops off but leaves the filter installed, ready for a later
    // registration.
    for (QWidget *widget : receivers(view))
        widget->setAcceptDrops(!types.isEmpty());
}

void unregisterDraggedTypes(QWidget *view)
{
    registerForDraggedTypes(view, {});
}

QStringList registeredDraggedTypes(const QWidget *view)
{
    return view ? view->property(kTypesProperty).toStringList() : QStringList();
}

bool carriesRegisteredType(const QMimeData *data, const QStringList &types)
{
    if (!data)
        return false;
    for (const QString &type : types)
        if (data->hasFormat(type))
            return true;
    return false;
}

} // namespace DraggedTypes
