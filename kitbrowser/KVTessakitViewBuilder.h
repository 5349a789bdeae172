#pragma once
// Makes the kit browser's view in code: the root view, its five mode views with their breadcrumb
// bars, tables, grids, search fields, zoom sliders and count fields, the add, delete and info control,
// the search-field menus with their tags, and the preview views. Layout (y-down, a mode view W × H,
// m the side margin of the controls, 0 or 12 in the viewer layout):
//   breadcrumb at (m, 4), 22 high; search field at the top right of the second row (y 30), as wide as
//   kStandardSearchFieldWidth allows; the grid from y 56 to H − 28; the count field at (m, H − 24)
//   and the zoom slider's container at the bottom right; the cover-flow button at the top right of
//   the kits view; the add, delete and info control at the home view's top right corner; the home
//   table from y 30 to H − 30 with the free-kits button below it; the intermediate table from y 30
//   down; the colours table above the match-primary-colour box.
// layout() places them again for a new size; the controller's mainViewResized then moves what the
// design moves (the zoom sliders, the free-kits button, the breadcrumb's width).
#include "KVTessakitOutlets.h"

#include <QWidget>
#include <functional>

class QMenu;

// The root view: it reports its resizes (the frame-changed notification of the design).
class KVTessakitView : public QWidget
{
    Q_OBJECT
public:
    explicit KVTessakitView(QWidget *parent = nullptr) : QWidget(parent) {}
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

namespace KVTessakitViewBuilder {

struct LayoutOptions {
    double controlMargins = 0;
    bool viewer = false;  // configureForViewerApp's offsets
};

KVTessakitOutlets build(KVTessakitView *root, QObject *menuOwner);
void layout(const KVTessakitOutlets &outlets, const QSize &size, const LayoutOptions &options);

// The menus of the search fields, their items told by tags (QAction::data): kit sizes 0 to 4 (index 1
// a separator), orientation 0 to 3, paper style 4 to 12, number of pictures 13 to 19.
QMenu *makeKitSizeMenu(QObject *owner);
QMenu *makeActionMenu(QObject *owner, bool paperStyles, bool numbersOfPictures);
int tagOf(const QAction *action);
QAction *actionWithTag(const QMenu *menu, int tag);

}  // namespace KVTessakitViewBuilder
