#include "ASShapeController.h"

#include "ASEditController.h"
#include "ASLibraryImageCell.h"
#include "ASLibraryMatrix.h"
#include "ASOutlineView.h"
#include "ImageButton.h"
#include "ShapesLibraryStore.h"
#include "UserDefaults.h"

#include <QSplitter>

#include <algorithm>

const QString ASShapeController::CollectionIndexKey = QStringLiteral("Shapes Collection Index");
const QString ASShapeController::OutlineHeightKey = QStringLiteral("Shapes Outline Height");
const QString ASShapeController::CellSizeKey = QStringLiteral("Shape Cell Size");

ASShapeController::ASShapeController(QObject *parent)
    : ASShapeController(std::make_unique<ShapesLibraryStore>(), parent)
{
}

ASShapeController::ASShapeController(std::unique_ptr<ShapesLibraryStore> store, QObject *parent)
    : ASLibraryController(withShapeMaker(std::move(store), this), parent)
{
}

ASShapeController::~ASShapeController() = default;

std::unique_ptr<ShapesLibraryStore> ASShapeController::withShapeMaker(std::unique_ptr<ShapesLibraryStore> store,
                                                                     ASShapeController *controller)
{
    // The edit controller is asked at each use, so the shape has the style in force at that moment.
    store->setShapeMaker([controller](const QString &className, qint64 alternate) -> GraphicPtr {
        ASEditController *edit = controller->editController();
        return edit ? edit->createShapeOfClass(className, alternate) : GraphicPtr();
    });
    return store;
}

QString ASShapeController::preferenceKeyOfType(int type) const
{
    switch (type) {
    case CollectionIndexPreference: return CollectionIndexKey;
    case OutlineHeightPreference: return OutlineHeightKey;
    case CellSizePreference: return CellSizeKey;
    default: return {};
    }
}

void ASShapeController::awakeFromNib()
{
    // Plain picture cells, without the Favorites' focus frame; no drops; the list without indentation.
    libraryMatrix()->setCellPrototype(std::make_unique<ASLibraryImageCell>());
    libraryMatrix()->setAcceptsDrags(false);
    collectionsOutline()->setIndentation(0);
    // The library is read-only: its interface has no commands that add, remove or rename.
    for (ImageButton *button : {plusButton(), minusButton(), plusCollectionButton(), minusCollectionButton()}) {
        if (button) {
            button->setEnabled(false);
            button->hide();
        }
    }
    commonAwakeFromNib();
    // The list takes the height it was left at; the divider may hide it completely.
    if (QSplitter *split = splitView(); split && split->count() == 2) {
        const QList<int> sizes = split->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total <= 0)
            return;  // not laid out yet: the drawer sizes the list from the same key once it is placed
        const int top = std::clamp(int(UserDefaults::standardUserDefaults().doubleForKey(OutlineHeightKey)), 0, std::max(total, 0));
        split->setSizes({top, total - top});
    }
}
