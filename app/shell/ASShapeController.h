#pragma once
// The Shapes library of the graphics drawer's Shapes tab: the library controller over the read-only
// store shipped with the program (ShapesLibraryStore). It takes no drops, never asks before a
// removal (it offers none: it is not editable), lets the collection list collapse completely, keeps
// its settings under the Shapes keys, and makes its items at the moment of use: a stored shape code
// becomes a new shape of the edit area's current default style (ASShapeCodeTable.h), which the grid
// inserts on a double-click or drags as "ZEMRA Print Line" with its picture.
//
// Settings: 0 "Shapes Collection Index", 4 "Shapes Outline Height", 5 "Shape Cell Size"; no other.
// Without an edit controller no shape can be made (the drawer always sets one).
#include "ASLibraryController.h"

class ShapesLibraryStore;

class ASShapeController : public ASLibraryController
{
    Q_OBJECT
public:
    static const QString CollectionIndexKey;  // "Shapes Collection Index"
    static const QString OutlineHeightKey;    // "Shapes Outline Height"
    static const QString CellSizeKey;         // "Shape Cell Size"

    // The store installed beside the program.
    explicit ASShapeController(QObject *parent = nullptr);
    // Another store (tests).
    explicit ASShapeController(std::unique_ptr<ShapesLibraryStore> store, QObject *parent = nullptr);
    ~ASShapeController() override;

    void awakeFromNib() override;
    void importOldLibraries() override {}
    QString preferenceKeyOfType(int type) const override;
    bool acceptsDrops() const override { return false; }
    bool confirmsRemovals() const override { return false; }
    double splitViewConstrainMinCoordinate() const override { return 0.0; }
    bool isEditable() const override { return false; }

private:
    static std::unique_ptr<ShapesLibraryStore> withShapeMaker(std::unique_ptr<ShapesLibraryStore> store,
                                                              ASShapeController *controller);
};
