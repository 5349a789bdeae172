// The Layers window on a page of three layers (Background 0, Foreground 1, Top 2) with named stub
// graphics: its reversed rows, the commands and their undo steps, drags of rows, and what it refuses.
#include "ASLayersController.h"
#include "ASLayersTableModel.h"
#include "DocumentFixture.h"
#include "ImageButton.h"
#include "PopUpImageButton.h"
#include "UndoGroupGuard.h"

#include <QDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {

// Drives the layers controller against a live document and checks three views of one state
// together: the table's rows, the document's layers and the undo stack. Rows are numbered from the
// top and layers from the bottom, so with n layers row r shows layer n - 1 - r, and the expected
// numbers below convert between the two. A test fills layers with named graphics, acts through the
// controller or its table model, then reads the result back as strings of names. Because a plain
// row selection registers an undo step too, tests that count steps take the count after selecting.
class LayersWindowTest : public DocumentFixture
{
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        // Registration is off while the third layer goes in, so a test starts with an empty undo
        // stack and can compare undoCount() with absolute numbers such as 0 or 1.
        undo()->disableUndoRegistration();
        doc->insertLayerWithName(QStringLiteral("Top"), 2);
        undo()->enableUndoRegistration();
        layers = std::make_unique<ASLayersController>();
        layers->window();
        layers->setDocument(doc.get());
    }

    QAbstractItemModel *model() const { return layers->layersTable()->model(); }
    // The names down the table, top row first.
    QStringList rows() const
    {
        // Read through the model's display data, so a table that was not reloaded after a change
        // shows up here even when the document itself is right.
        QStringList names;
        for (int row = 0; row < model()->rowCount(); ++row)
            names << model()->index(row, ASLayersTableModel::NameColumn).data().toString();
        return names;
    }
    // The layer names from layer 0 up.
    QStringList layerNames() const
    {
        // Read from the document and not from the table; with three layers the result is rows()
        // reversed.
        QStringList names;
        for (int i = 0; i < doc->layerCount(); ++i)
            names << doc->layerNameAtIndex(i);
        return names;
    }
    // The name sheet answered with OK and a name.
    void answerNameSheet(const QString &name)
    {
        // ASSERT leaves only this helper when it fails, not the test that called it. The name must
        // be typed before the click, since OK is what hands it to the pending command and closes
        // the sheet.
        ASSERT_TRUE(layers->nameSheet()->isVisible());
        layers->nameText()->setText(name);
        layers->nameSheetOKButton()->click();
        EXPECT_FALSE(layers->nameSheet()->isVisible());
    }
    bool mergeDownItemEnabled() const
    {
        // The command's tag doubles as its row in the button's item model, so the items must stay
        // in tag order. A model of another class reads as "not enabled" instead of crashing the
        // test.
        auto *items = qobject_cast<QStandardItemModel *>(layers->actionButton()->model());
        return items && items->item(ASLayersController::MergeDownTag)->isEnabled();
    }
    static std::unique_ptr<QMimeData> dragOf(const QByteArray &row)
    {
        // Builds the drag's data by hand, so it can carry rows that writeRows() refuses to hand
        // out, or text that is no number.
        auto data = std::make_unique<QMimeData>();
        data->setData(ASLayersController::LayerPboardType, row);
        return data;
    }

    // Declared in the derived class, so it is destroyed before the members of DocumentFixture.
    std::unique_ptr<ASLayersController> layers;
};

// Checks the row to layer conversion, then that layer 0, which has nothing beneath it to merge
// into, is barred from both commands in the buttons, in the menu and in the actions themselves.
TEST_F(LayersWindowTest, RowsRunFromTheTopLayerDownAndTheBottomRowCannotBeDeletedOrMerged)
{
    EXPECT_EQ(rows(), (QStringList{"Top", "Foreground", "Background"}));
    EXPECT_EQ(model()->index(2, ASLayersTableModel::VisibilityCheckboxColumn).data(Qt::CheckStateRole), Qt::Checked);
    // A new page's selected layer is its top one, row 0.
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
    // The fixture put Top in above the selected layer without moving the selection, so layer 1 of
    // three stands in row 3 - 1 - 1 = 1.
    EXPECT_EQ(layers->selectedRow(), 1);

    struct Case {
        int row;
        bool deletable;
    } cases[] = {{2, false}, {1, true}, {0, true}};
    for (const Case &c : cases) {
        layers->selectRow(c.row);
        // Three layers, so row 2 is layer 0, row 1 is layer 1 and row 0 is layer 2.
        EXPECT_EQ(doc->selectedLayerIndex(), 2 - c.row);
        EXPECT_EQ(layers->deleteLayerButton()->isEnabled(), c.deletable) << c.row;
        EXPECT_EQ(layers->validateMenuItem(ASLayersController::MergeDownTag), c.deletable) << c.row;
        EXPECT_EQ(mergeDownItemEnabled(), c.deletable) << c.row;
    }
    // With the bottom row selected neither command acts.
    layers->selectRow(2);
    // Taken after the selection above, which may have added a step of its own; from here on the
    // count must stand still.
    const int steps = undo()->undoCount();
    BeepTesting::resetBeepCount();
    layers->deleteLayerAction();
    layers->actionButtonAction(ASLayersController::MergeDownTag);
    EXPECT_EQ(doc->layerCount(), 3);
    EXPECT_EQ(undo()->undoCount(), steps);
    // One beep for each of the two refused commands.
    EXPECT_EQ(BeepTesting::beepCount(), 2);
}

// The table's selection changes both when a user picks a row and when the controller puts the row
// back itself. Only the first may reach the undo stack, or a mere reload would bury the user's
// last real step.
TEST_F(LayersWindowTest, ASelectionIsAStepOfItsOwnButTheProgramsOwnReselectionIsNone)
{
    layers->selectRow(0);
    EXPECT_EQ(doc->selectedLayerIndex(), 2);
    EXPECT_EQ(undo()->undoCount(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Layer Selection"));

    // Reloads, a new binding and the window's own re-selection register nothing.
    layers->update();
    // Binding the same page again rebuilds the table, and its selected row has to come from the
    // document's layer.
    layers->setDocument(doc.get());
    EXPECT_EQ(layers->selectedRow(), 0);
    EXPECT_EQ(undo()->undoCount(), 1);

    // An emptied selection keeps the layer and shows its row again.
    layers->layersTable()->selectionModel()->clearSelection();
    // The document keeps its layer when the table reports no selection, and the controller selects
    // that layer's row again without a step.
    EXPECT_EQ(doc->selectedLayerIndex(), 2);
    EXPECT_EQ(layers->selectedRow(), 0);
    EXPECT_EQ(undo()->undoCount(), 1);

    undo()->undo();
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
    EXPECT_EQ(layers->selectedRow(), 1);
    undo()->redo();
    EXPECT_EQ(doc->selectedLayerIndex(), 2);
    EXPECT_EQ(layers->selectedRow(), 0);
}

// Covers both ways in: the name sheet, which adds an empty layer, and the direct call with a
// selection, which also moves graphics. Layers are shared by the pages, so an insertion has to
// give all of them one more list, while graphics move only on the page that holds the selection.
TEST_F(LayersWindowTest, ANewLayerGoesJustAboveTheSelectedOneOnEveryPage)
{
    // One empty list for each of the three layers the document has at this point.
    doc->addPageWithGraphics({{}, {}, {}});
    fill(QStringLiteral("a b c"), 1, 0);
    fill(QStringLiteral("p q"), 1, 1);
    layers->selectRow(2);  // Background
    layers->newLayerAction();
    answerNameSheet(QStringLiteral("Sky"));
    EXPECT_EQ(layerNames(), (QStringList{"Background", "Sky", "Foreground", "Top"}));
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
    // The new layer is 0 + 1 = 1, and in a table of four it shows in row 4 - 1 - 1 = 2.
    EXPECT_EQ(layers->selectedRow(), 2);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("New Layer"));
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(doc->graphicsOnPage(page).size(), 4) << page;
    EXPECT_EQ(layer(2, 1), QStringLiteral("p q"));

    // With the selection: the selected graphics leave the selected layer for the new one.
    layers->selectRow(1);  // Foreground, layer 2 now
    // The list is passed by pointer, so it has to outlive the call below. It skips b, which lets
    // the test see that the graphics left out stay where they were.
    const GraphicList selected{graphic(QStringLiteral("a"), 2), graphic(QStringLiteral("c"), 2)};
    {
        // The guard makes one group of the insertion, the move of the graphics and the new
        // selection; it closes at the brace, before the single undo() that must take back all
        // three.
        UndoGroupGuard step(undo());
        // Index 3 is the selected layer 2 plus one, directly above it.
        layers->insertLayerWithName(QStringLiteral("Picked"), 3, &selected);
    }
    EXPECT_EQ(layerNames(), (QStringList{"Background", "Sky", "Foreground", "Picked", "Top"}));
    EXPECT_EQ(layer(2, 0), QStringLiteral("b"));
    EXPECT_EQ(layer(3, 0), QStringLiteral("a c"));
    EXPECT_EQ(layer(2, 1), QStringLiteral("p q")) << "the other page keeps its graphics";
    EXPECT_EQ(layer(3, 1), QString());
    EXPECT_EQ(doc->selectedLayerIndex(), 3);
    undo()->undo();
    EXPECT_EQ(layerNames(), (QStringList{"Background", "Sky", "Foreground", "Top"}));
    EXPECT_EQ(layer(2, 0), QStringLiteral("a b c"));
    EXPECT_EQ(doc->selectedLayerIndex(), 2);
    EXPECT_EQ(rows(), (QStringList{"Top", "Foreground", "Sky", "Background"}));
}

// A deleted layer takes graphics from two pages with it, and undo has to return them to the right
// page, in order, with the layer's hidden state.
TEST_F(LayersWindowTest, DeletingLayerTwoOfThreeUndoesWithEveryGraphicBackInItsOrderAndItsVisibility)
{
    doc->addPageWithGraphics({{}, {}, {}});
    fill(QStringLiteral("a b c"), 2, 0);
    fill(QStringLiteral("d e"), 2, 1);
    fill(QStringLiteral("f"), 1, 0);
    // Hiding the layer is part of the setup; without registration the deletion remains the newest
    // step for undo() to take back.
    undo()->disableUndoRegistration();
    doc->showLayerAtIndex(2, false);
    undo()->enableUndoRegistration();
    // Holding the pointer keeps the graphic alive while its layer is gone, so its page index can
    // be read then and its identity compared after undo.
    const GraphicPtr b = graphic(QStringLiteral("b"), 2);
    layers->selectRow(0);
    layers->deleteLayerAction();
    EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground"}));
    EXPECT_EQ(doc->selectedLayerIndex(), 1) << "the layer below is selected";
    EXPECT_EQ(layers->selectedRow(), 0);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Delete Layer"));
    // A graphic that belongs to no page reports -1.
    EXPECT_EQ(b->pageIndex(), -1);

    // The second round undoes what the redo registered, not the original deletion, so a redo that
    // stored too little would fail only there.
    for (int round = 0; round < 2; ++round) {
        undo()->undo();
        EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground", "Top"}));
        EXPECT_EQ(layer(2, 0), QStringLiteral("a b c"));
        EXPECT_EQ(layer(2, 1), QStringLiteral("d e"));
        EXPECT_EQ(layer(1, 0), QStringLiteral("f"));
        EXPECT_EQ(graphic(QStringLiteral("b"), 2), b) << "the same graphic, not a copy";
        EXPECT_EQ(b->pageIndex(), 0);
        EXPECT_EQ(doc->selectedLayerIndex(), 2);
        EXPECT_FALSE(doc->layerAtIndexIsVisible(2)) << "a hidden layer comes back hidden";
        EXPECT_EQ(rows(), (QStringList{"Top", "Foreground", "Background"}));
        undo()->redo();
        EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground"}));
        EXPECT_EQ(layer(1, 0), QStringLiteral("f"));
        EXPECT_EQ(rows(), (QStringList{"Foreground", "Background"}));
    }
}

// The merged layer takes the upper layer's name and its graphics come first in the list, in front
// of those below: "a b" onto "x y" gives "a b x y". The target is hidden beforehand because
// merging visible graphics into it would otherwise make them vanish.
TEST_F(LayersWindowTest, MergingIntoAHiddenBottomLayerPutsTheGraphicsInFrontAndShowsIt)
{
    undo()->disableUndoRegistration();
    doc->showLayerAtIndex(0, false);
    undo()->enableUndoRegistration();
    fill(QStringLiteral("x y"), 0);
    fill(QStringLiteral("a b"), 1);
    layers->selectRow(1);  // Foreground
    layers->actionButtonAction(ASLayersController::MergeDownTag);
    EXPECT_EQ(layerNames(), (QStringList{"Foreground", "Top"}));
    EXPECT_EQ(layer(0), QStringLiteral("a b x y"));
    EXPECT_TRUE(doc->layerAtIndexIsVisible(0));
    EXPECT_EQ(doc->selectedLayerIndex(), 0);
    // Layer 0 of the two that remain, so row 2 - 0 - 1 = 1.
    EXPECT_EQ(layers->selectedRow(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Merge Down"));

    undo()->undo();
    EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground", "Top"}));
    EXPECT_EQ(layer(0), QStringLiteral("x y"));
    EXPECT_EQ(layer(1), QStringLiteral("a b"));
    // Undo restores the two visibilities separately: the lower layer is hidden again and the upper
    // one stays shown.
    EXPECT_FALSE(doc->layerAtIndexIsVisible(0));
    EXPECT_TRUE(doc->layerAtIndexIsVisible(1));
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
}

// Unlike a new layer, a duplicate does not take the selection. The stub graphics mark a copy with
// a prime, which tells a' in the new layer from the a it was made from.
TEST_F(LayersWindowTest, ADuplicateGoesAboveUnderTheTypedNameAndTheOriginalStaysSelected)
{
    fill(QStringLiteral("a b"), 1);
    layers->selectRow(1);
    layers->actionButtonAction(ASLayersController::DuplicateLayerTag);
    EXPECT_EQ(layers->commandTag(), ASLayersController::DuplicateLayerTag);
    answerNameSheet(QStringLiteral("Copy"));
    EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground", "Copy", "Top"}));
    EXPECT_EQ(layer(2), QStringLiteral("a' b'"));
    EXPECT_EQ(layer(1), QStringLiteral("a b"));
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
    // The selected layer is still number 1, but the copy above it pushes its row from 1 to 4 - 1 -
    // 1 = 2.
    EXPECT_EQ(layers->selectedRow(), 2);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Duplicate Layer"));
    undo()->undo();
    EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground", "Top"}));
    EXPECT_EQ(layer(1), QStringLiteral("a b"));
    undo()->redo();
    EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground", "Copy", "Top"}));
    // Redo brings back the same copy; copying once more from the copy would have changed the
    // names.
    EXPECT_EQ(layer(2), QStringLiteral("a' b'"));
    EXPECT_EQ(doc->selectedLayerIndex(), 1);

    // Cancel adds nothing.
    layers->newLayerAction();
    layers->nameSheet()->reject();
    // Four, because the redone duplicate is still in place.
    EXPECT_EQ(doc->layerCount(), 4);
}

// A drop row names the gap above that row, counted before the dragged row is taken out. Moving row
// 0 to gap 2 turns Top, Foreground, Background into Foreground, Top, Background. Gaps r and r + 1
// both touch row r itself, so dropping there changes nothing and must leave no undo step.
TEST_F(LayersWindowTest, RowsDraggedBetweenRowsReorderTheLayers)
{
    struct Case {
        const char *name;
        int from;
        int dropRow;
        QStringList layers;  // from layer 0 up
        bool step;
    } cases[] = {
        {"the top row just above the bottom one", 0, 2, {"Background", "Top", "Foreground"}, true},
        {"the middle row to the top", 1, 0, {"Background", "Top", "Foreground"}, true},
        {"a row onto its own place, above", 1, 1, {"Background", "Foreground", "Top"}, false},
        {"a row onto its own place, below", 1, 2, {"Background", "Foreground", "Top"}, false},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<QMimeData> drag(layers->writeRows({c.from}));
        ASSERT_NE(drag, nullptr) << c.name;
        // The same question Qt's views ask while the drag hovers; the drop itself follows only on
        // a yes.
        ASSERT_TRUE(model()->canDropMimeData(drag.get(), Qt::MoveAction, c.dropRow, 0, QModelIndex())) << c.name;
        const int steps = undo()->undoCount();
        model()->dropMimeData(drag.get(), Qt::MoveAction, c.dropRow, 0, QModelIndex());
        EXPECT_EQ(layerNames(), c.layers) << c.name;
        EXPECT_EQ(undo()->undoCount(), steps + (c.step ? 1 : 0)) << c.name;
        if (c.step) {
            EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Reorder Layers")) << c.name;
            EXPECT_EQ(rows().first(), c.layers.last()) << c.name;
            // Takes the move back, so the next case starts from the same three layers; the check
            // after the block holds for the cases without a step too.
            undo()->undo();
        }
        EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground", "Top"})) << c.name;
    }
}

// Layer 0 must stay at the bottom, whether it is the row being dragged or another row is dropped
// beneath it. The drag's data is checked as well, since it could name a row this table does not
// have.
TEST_F(LayersWindowTest, DropsThatWouldMoveLayerZeroOrNameNoRowOfTheTableAreRefused)
{
    EXPECT_EQ(layers->writeRows({2}), nullptr) << "the bottom row is not dragged";
    EXPECT_EQ(layers->writeRows({}), nullptr);
    EXPECT_FALSE(model()->flags(model()->index(2, 1)).testFlag(Qt::ItemIsDragEnabled));
    struct Case {
        const char *name;
        QByteArray row;
        int dropRow;
        bool ontoRow;
    } cases[] = {
        {"below the bottom row", "0", 3, false},
        {"past the end, as Qt marks it", "0", -1, false},
        {"onto a row", "0", 1, true},
        {"a row past the table", "7", 1, false},
        {"a negative row", "-1", 1, false},
        {"the bottom row from elsewhere", "2", 0, false},
        {"no number", "top", 1, false},
    };
    for (const Case &c : cases) {
        const std::unique_ptr<QMimeData> drag = dragOf(c.row);
        // Qt reports a drop onto an item as row -1 with that item as parent, and a drop between
        // items as a row number with no parent. Row -1 without a parent means the empty area past
        // the rows.
        const QModelIndex parent = c.ontoRow ? model()->index(c.dropRow, 1) : QModelIndex();
        const int row = c.ontoRow ? -1 : c.dropRow;
        EXPECT_FALSE(model()->canDropMimeData(drag.get(), Qt::MoveAction, row, 0, parent)) << c.name;
        EXPECT_FALSE(model()->dropMimeData(drag.get(), Qt::MoveAction, row, 0, parent)) << c.name;
        // acceptDrop() takes a gap number alone and cannot express a drop onto a row, so that case
        // goes through the model only.
        if (!c.ontoRow) {
            EXPECT_FALSE(layers->acceptDrop(drag.get(), c.dropRow)) << c.name;
        }
        EXPECT_EQ(layerNames(), (QStringList{"Background", "Foreground", "Top"})) << c.name;
    }
    EXPECT_EQ(undo()->undoCount(), 0);
}

// Clicking a box both selects its row and changes the visibility. The two share one undo step, so
// a single undo shows the layer again and also returns the selection from layer 0 to layer 1.
TEST_F(LayersWindowTest, ACheckBoxHidesItsLayerOnEveryPageAsOneStep)
{
    doc->addPageWithGraphics({{}, {}, {}});
    const QModelIndex box = model()->index(2, ASLayersTableModel::VisibilityCheckboxColumn);
    EXPECT_TRUE(model()->flags(box).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model()->flags(model()->index(2, 1)).testFlag(Qt::ItemIsEditable)) << "names are not edited in place";
    ASSERT_TRUE(model()->setData(box, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(doc->layerAtIndexIsVisible(0));
    EXPECT_EQ(box.data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_EQ(layers->selectedRow(), 2) << "the click selects its row";
    EXPECT_EQ(doc->selectedLayerIndex(), 0);
    EXPECT_EQ(undo()->undoCount(), 1);
    EXPECT_EQ(undo()->undoActionName(), QStringLiteral("Toggle Layer Visibility"));
    undo()->undo();
    EXPECT_TRUE(doc->layerAtIndexIsVisible(0));
    EXPECT_EQ(box.data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(doc->selectedLayerIndex(), 1);
    EXPECT_EQ(undo()->redoActionName(), QStringLiteral("Toggle Layer Visibility"));
}

// The controller must survive having no document, both when it is told so and when the document is
// destroyed under it.
TEST_F(LayersWindowTest, WithoutAPageTheTableIsEmptyAndUndoHasNoManager)
{
    layers->setDocument(nullptr);
    EXPECT_EQ(model()->rowCount(), 0);
    EXPECT_EQ(layers->windowWillReturnUndoManager(), nullptr);
    EXPECT_FALSE(layers->deleteLayerButton()->isEnabled());
    layers->newLayerAction();
    EXPECT_FALSE(layers->nameSheet()->isVisible());
    layers->setDocument(doc.get());
    EXPECT_EQ(layers->windowWillReturnUndoManager(), undo());
    // A page that goes is forgotten.
    doc.reset();
    // No setDocument(nullptr) came first: the controller has to notice the destruction by itself,
    // or the model would go on reading a deleted document.
    EXPECT_EQ(model()->rowCount(), 0);
}

}  // namespace
