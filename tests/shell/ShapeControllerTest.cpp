// The Shapes library's controller on the library the build drew: its settings under the Shapes keys
// only, a grid that takes no drops and a list that may collapse, no command that changes the
// library, and items made into shapes only with an edit area, dragged as graphics with a picture.
#include "ASEditController.h"
#include "ASGraphic.h"
#include "ASLibraryMatrix.h"
#include "ASLibraryModel.h"
#include "ASShapeController.h"
#include "ASApplicationContext.h"
#include "Alert.h"
#include "AlbumoraResources.h"
#include "ImageButton.h"
#include "Pasteboard.h"
#include "ShapesLibraryStore.h"
#include "TempHome.h"
#include "UserDefaults.h"

#include <QMimeData>
#include <QUrl>

namespace {

// Builds a shapes controller over the built library and checks it without a window or an edit
// area, except where one is needed. Each test starts from a loaded and laid-out controller made in
// SetUp, then asks it or its grid directly for keys, drag answers, buttons or graphics. Alerts go
// to a scripted object, so a test can also prove that none was shown. Only the last test attaches
// an edit controller, since making shapes depends on it.
class ShapeControllerTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        m_scope = std::make_unique<ASApplicationContext::Scope>();
        m_unexpectedAlerts = std::make_unique<ScriptedAlerts>();
        ASApplicationContext::current().ASTemporaryFilesPath = homePath() + QStringLiteral("/tmp/");
        m_shapes = std::make_unique<ASShapeController>(
            std::make_unique<ShapesLibraryStore>(QStringLiteral(ALBUMORA_SHAPES_LIBRARY)));
        // The views exist only after this call, so the size and the drawer's layout come after it.
        m_shapes->initWithNibNamed(QStringLiteral("Shapes"));
        m_shapes->mainView()->resize(211, 400);
        m_shapes->drawerResized();
    }
    void TearDown() override
    {
        // The controller may hold the plain pointer given to setEditController, so it goes before
        // the edit controller; the application context they work in goes last.
        m_shapes.reset();
        m_edit.reset();
        m_unexpectedAlerts.reset();
        m_scope.reset();
        TempHomeTest::TearDown();
    }
    // Gives the position of the first loaded item with this shape code, or -1 when there is none,
    // so callers check the result before using it as a cell.
    int cellOfCode(qint64 code) const
    {
        for (int i = 0; i < int(m_shapes->objects().size()); ++i)
            if (m_shapes->objects().at(i)->integer(ASLibraryModel::Object::type) == code)
                return i;
        return -1;
    }

    std::unique_ptr<ASApplicationContext::Scope> m_scope;
    std::unique_ptr<ScriptedAlerts> m_unexpectedAlerts;
    std::unique_ptr<ASEditController> m_edit;
    std::unique_ptr<ASShapeController> m_shapes;
};

TEST_F(ShapeControllerTest, KeepsItsSettingsUnderTheShapesKeysAndNoOthers)
{
    // Types 0, 4 and 5 have keys of their own; the others, including -1 and 6 just outside that
    // range, must give an empty key.
    const struct {
        int type;
        const char *key;
    } keys[] = {{0, "Shapes Collection Index"}, {1, ""}, {2, ""}, {3, ""}, {4, "Shapes Outline Height"},
                {5, "Shape Cell Size"}, {6, ""}, {-1, ""}};
    for (const auto &k : keys)
        EXPECT_EQ(m_shapes->preferenceKeyOfType(k.type), QString::fromLatin1(k.key)) << k.type;
}

TEST_F(ShapeControllerTest, TakesNoDropsOffersNoChangeAndLetsTheListCollapse)
{
    ASLibraryMatrix *grid = m_shapes->libraryMatrix();
    EXPECT_FALSE(grid->acceptsDrags());
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(homePath() + QStringLiteral("/a.png"))});
    QMimeData graphics;
    // Both kinds of drag are tried, files and the program's own graphics, because a grid could
    // refuse one and still take the other.
    graphics.setData(QStringLiteral("ZEMRA Print Line"), QByteArray("x"));
    EXPECT_EQ(grid->dragOperationForDraggingInfo(&files), Qt::IgnoreAction);
    EXPECT_EQ(grid->dragOperationForDraggingInfo(&graphics), Qt::IgnoreAction);
    EXPECT_EQ(grid->draggingUpdated(&graphics, QPointF(3, 3)), Qt::IgnoreAction);

    EXPECT_EQ(m_shapes->splitViewConstrainMinCoordinate(), 0.0);
    EXPECT_FALSE(m_shapes->isEditable());
    EXPECT_FALSE(m_shapes->confirmsRemovals());
    for (ImageButton *button : {m_shapes->plusButton(), m_shapes->minusButton(), m_shapes->plusCollectionButton(),
                                m_shapes->minusCollectionButton()}) {
        // A button may be absent altogether; one that exists must be both disabled and hidden.
        if (button) {
            EXPECT_FALSE(button->isEnabled());
            EXPECT_TRUE(button->isHidden());
        }
    }
    EXPECT_TRUE(m_unexpectedAlerts->shown().isEmpty());
}

TEST_F(ShapeControllerTest, AnItemIsAShapeOnlyWithAnEditAreaAndDragsAsGraphicsWithAPicture)
{
    const int cell = cellOfCode(10011);
    ASSERT_GE(cell, 0);
    EXPECT_TRUE(m_shapes->graphicsForCell(cell).isEmpty());  // no edit area, no shape

    m_edit = std::make_unique<ASEditController>();
    m_shapes->setEditController(m_edit.get());
    const GraphicList made = m_shapes->graphicsForCell(cell);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()->className(), QStringLiteral("ASPolygon"));

    ASLibraryMatrix *grid = m_shapes->libraryMatrix();
    const int columns = grid->numberOfColumns();
    // The grid is asked by row and column: with 4 columns, cell 9 is row 2, column 1.
    const QRectF frame = grid->cellFrameAtRowColumn(cell / columns, cell % columns);
    const ASLibraryMatrix::DragPayload payload = grid->dragPayloadForCell(cell, frame.center());
    ASSERT_TRUE(payload.data);
    // The order of the formats matters, as a receiver may take the first it knows: the graphics
    // come first, the TIFF picture second.
    EXPECT_EQ(payload.data->formats().value(0), Pasteboard::mimeTypeForType(QStringLiteral("ZEMRA Print Line")));
    EXPECT_EQ(payload.data->formats().value(1), Pasteboard::TIFFType);
    EXPECT_FALSE(payload.picture.isNull());
}

}  // namespace
