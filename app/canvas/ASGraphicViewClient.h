#pragma once
// An object that keeps a page canvas it shows or acts on (the inspectors, the edit area) without
// owning it. A canvas that goes away clears the pointer of every such object known to it: the main
// inspector and the standalone inspectors of the application context.
class ASGraphicView;
class QMenu;
class QWidget;

class ASGraphicViewClient
{
public:
    virtual ~ASGraphicViewClient() = default;

    virtual ASGraphicView *selectedGraphicView() const = 0;
    virtual void setSelectedGraphicView(ASGraphicView *view) = 0;

    // What the canvas tells the main inspector around its gestures: it steps aside while graphics are
    // dragged and shows the result afterwards. A client without an inspector window ignores them.
    virtual void orderOutForGesture() {}
    virtual void updateFromGraphicView(ASGraphicView *) {}
    virtual void updateRotateFlipTools() {}
    // A polygon, star polygon or gear just came from the Shapes library: the inspector shows the
    // shape's modifier tools.
    virtual void forceSelectModifiedShapeTools(bool force) { (void)force; }
    // The menu of tools a right-click on the canvas offers for its selection (owned by the client), or
    // null for none.
    virtual QMenu *contextualMenuForView(QWidget *view)
    {
        (void)view;
        return nullptr;
    }
};
