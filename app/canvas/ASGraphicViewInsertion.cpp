// Graphics arriving on the page from outside the canvas's own editing: from the drawers and
// libraries, the kit browser, a paste or a drop. One family of operations decides where each goes,
// which layer takes it, whether a kit paper becomes the page background, whether a Quick Page gets a
// layer of its own, which image files it loads and what is selected afterwards.
//
// Kit graphics travel with only the path of their picture (the lazy image path); the file is copied
// into the temporary-files folder and read only here, when the graphic lands on a page.
#include "ASGraphicView.h"

#include "ASApplicationContext.h"
#include "ASCanvasHost.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGear.h"
#include "ASGraphic.h"
#include "ASGraphicViewClient.h"
#include "ASImage.h"
#include "ASInspectorClients.h"
#include "ASPolygon.h"
#include "ASStarPolygon.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "RunLoop.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

// The answers a user gave once and for all (CamelCase, not registered, NO until written; the spelling
// of the two answer keys is the one stored preferences already carry).
const QString DisablePaperConfirmationKey = QStringLiteral("DisablePaperConfirmation");
// Holds the remembered choice itself, true meaning the first button. It is consulted only while
// DisablePaperConfirmation is true; on its own it changes nothing. The Quick Page pair below works
// the same way.
const QString AutoPaperConfirmationKey = QStringLiteral("AutoPaperConformation");
const QString DisableQuickPageConfirmationKey = QStringLiteral("DisableQuickPageConfirmation");
const QString AutoQuickPageConfirmationKey = QStringLiteral("AutoQuickPageConformation");

// The alert reports its button as an index, and the sheet handlers add it to this base: index 0
// becomes 1000 and index 1 becomes 1001. Stored preferences are turned into the same codes, so an
// automatic answer and a clicked one take the same path.
constexpr int FirstButtonCode = 1000;
constexpr int SecondButtonCode = 1001;

QString dialogString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("DialogStrings"));
}

bool isModifiedShapeWithTools(const ASGraphic *graphic)
{
    return dynamic_cast<const ASPolygon *>(graphic) || dynamic_cast<const ASStarPolygon *>(graphic)
           || dynamic_cast<const ASGear *>(graphic);
}

} // namespace

QRectF ASGraphicView::visiblePartOfPage() const
{
    return visibleRect().intersected(m_visiblePageRect);
}

// Hands the graphic's own paths back to it so that the files are set anew. An empty fillPath
// leaves the fill alone. A mask the graphic already names wins; a mask is looked up from the fill
// file only when it names none.
void ASGraphicView::setImageFilesAgain(ASGraphic &graphic, const QString &fillPath)
{
    if (!fillPath.isEmpty())
        graphic.setImageFilePath(fillPath, true, false, ASGraphic::FillImage);
    const QString objectMask = graphic.imageFilePathOfType(ASGraphic::ObjectMaskImage);
    if (!objectMask.isEmpty())
        graphic.setImageFilePath(objectMask, true, false, ASGraphic::ObjectMaskImage);
    else if (!fillPath.isEmpty())
        graphic.locateMaskForFile(fillPath);
    const QString externalMask = graphic.imageFilePathOfType(ASGraphic::ExternalMaskImage);
    if (!externalMask.isEmpty())
        graphic.setImageFilePath(externalMask, true, false, ASGraphic::ExternalMaskImage);
}

// Places one graphic, or puts the decision off. For an undecided paper or Quick Page it returns
// with nothing inserted, and the sheet handlers call it again once the special type holds an
// answer. Apart from CenterRequest, point is the lower left corner of the place wanted, with y
// growing downwards.
void ASGraphicView::insertGraphic(const GraphicPtr &graphic, const QPointF &point, bool originatedInShapesMatrix,
                                  qint64 groupIndex)
{
    ASDocument *doc = document();
    if (!graphic || !doc)
        return;
    double w = graphic->bounds().width();
    double h = graphic->bounds().height();
    int layer = doc->selectedLayerIndex();
    auto *image = dynamic_cast<ASImage *>(graphic.get());
    // CenterRequest is a marker and not a position. Besides choosing the centring below, it turns
    // off the shape offset and the grid snapping further down.
    const bool centre = point == CenterRequest;

    QPointF origin;
    if (centre) {
        const QRectF r = visiblePartOfPage();
        origin = QPointF(r.x() + (r.width() - w) / 2.0, r.y() + (r.height() - h) / 2.0);
    } else if (image) {
        // A picture lands centred where it was dropped; the point is that of the drag image.
        origin = QPointF(m_dropPoint.x() - w / 2.0, m_dropPoint.y() - h / 2.0);
    } else {
        // The origin is the top left corner, so the height is taken off the bottom edge given by
        // point. With point (50, 300), height 80 and groupIndex 0 the origin is (50, 220);
        // groupIndex 1 steps it by 10 both ways, to (60, 230).
        const double d = 10.0 * double(groupIndex);
        origin = QPointF(point.x() + d, point.y() + d - h);
    }

    // A graphic that isn't an image counts as ordinary, so none of the special branches below
    // apply to it.
    const qint64 special = image ? image->specialImageType() : ASImage::OrdinaryImage;
    // These two types mean that the user's choice is still open. The handlers replace them with a
    // decided type before calling back, which is what keeps this from going round in circles.
    if (special == ASImage::QuickPageImage || special == ASImage::PaperImage) {
        confirmInsertSpecialGraphic(graphic);
        return;
    }
    // As a background the paper never becomes a graphic on the page: the document receives its
    // path and the method ends here. Without a lazy path there is nothing to set.
    if (special == ASImage::PaperAsBackgroundImage) {
        const QString path = image->lazyImagePath();
        if (path.isEmpty())
            return;
        // Opened before the first change and held to the end of the branch, so the path, the
        // scaling and the placeholder flags belong to one group.
        UndoGroupGuard step(undoManager());
        doc->setBackgroundImagePath(path, true);
        doc->setBackgroundImageScaling(ASDocument::BackgroundCovering);
        // The placeholder has now been filled. If its flag stayed set, confirmInsertSpecialGraphic
        // would make the next paper the background too, without asking.
        if (doc->hasBackgroundPlaceholder()) {
            doc->setHasBackgroundPlaceholder(false);
            doc->setDrawBackgroundColor(false);
        }
        setUndoActionName("Set Background Image");
        doc->updateChangeCount(Document::ChangeDone);
        ASCanvasHost *host = m_windowController;
        QPointer<ASGraphicView> self(this);
        // The call runs later, when the view may be gone or may belong to another controller. The
        // QPointer covers the first case. The plain host pointer is used only if it is still the
        // view's controller.
        RunLoop::performAfterDelay(this, [self, host] {
            if (self && self->m_windowController == host && host)
                host->backgroundImageSheetAction(nullptr);
        }, 100);
        return;
    }

    QString fillPath = graphic->imageFilePathOfType(ASGraphic::FillImage);
    if (image && !image->lazyImagePath().isEmpty()) {
        const QString lazy = image->lazyImagePath();
        // The folder and the name are joined without a separator, so the folder path has to end in
        // one. A fresh UUID gives each copy its own name, which matters because QFile::copy
        // refuses to overwrite an existing file.
        const QString copyPath = ASApplicationContext::current().ASTemporaryFilesPath
                                 + QUuid::createUuid().toString(QUuid::WithoutBraces);
        QFile source(lazy);
        // On failure the document hasn't been touched and the lazy path is still set, so the
        // graphic keeps its source.
        if (!source.copy(copyPath)) {
            Alert alert;
            alert.style = Alert::Critical;
            alert.plainText = true;  // a file name and the system's reason, shown as they stand
            alert.messageText = dialogString("The picture could not be placed on the page.");
            alert.informativeText = QStringLiteral("%1: %2").arg(QFileInfo(lazy).fileName(), source.errorString());
            alert.beginSheet(window(), [](Alert::Answer) {});
            return;
        }
        fillPath = copyPath;
        // The picture has landed; from now on it is the graphic's own file.
        image->setLazyImagePath(QString());
    }

    if (special == ASImage::QuickPageOnOwnLayerImage) {
        const QString name = LocalizedString(QStringLiteral("Quick Page"), QStringLiteral("Miscellaneous"));
        int found = -1;
        // The layer is recognised by its localized name alone, and the lowest matching index wins.
        // Once the user renames that layer it no longer matches, and the next Quick Page gets a
        // new one.
        for (int i = 0; i < doc->layerCount() && found < 0; ++i)
            if (doc->layerNameAtIndex(i) == name)
                found = i;
        if (found >= 0) {
            // A new Quick Page replaces the old one on the page shown, and only there: the layer is
            // every page's, and the other pages keep their own Quick Pages.
            const QList<GraphicList> layers = doc->graphicsOnPage(int(m_multitextPageNum));
            // The old graphic is removed only when it is alone on that layer of the page. With
            // several there, nothing tells which is the Quick Page, so they stay. The size check
            // covers a page that lists fewer layers than the document has.
            if (found < layers.size() && layers.at(found).size() == 1)
                doc->removeGraphic(layers.at(found).first(), found, int(m_multitextPageNum));
            layer = found;
        } else {
            // The count has to be read before the insertion, since it is then the index of the new
            // last layer: with layers 0 to 2 the new one is 3.
            layer = doc->layerCount();
            doc->insertLayerWithName(name, layer);
            NotificationCenter::defaultCenter().postNotification(UpdateLayerControlsNotification, nullptr);
        }
    }
    if (special == ASImage::QuickPageOnOwnLayerImage || special == ASImage::QuickPageOnCurrentLayerImage
        || special == ASImage::PaperAsGraphicImage) {
        // Replaces the origin worked out above: these types are centred on the page, wherever they
        // were dropped. Oversized pictures shrink in proportion and small ones keep their size. A
        // 1200 by 1000 picture on a 600 by 800 page is scaled by min(0.5, 0.8) to 600 by 500 and
        // sits 150 below the page's top. The checks on w and h prevent a division by zero.
        const QRectF p = pageRectForSubpageNum(0);
        if ((w > p.width() || h > p.height()) && w > 0.0 && h > 0.0) {
            const double scale = std::min(p.width() / w, p.height() / h);
            w *= scale;
            h *= scale;
        }
        origin = QPointF(p.x() + p.width() / 2.0 - w / 2.0, p.y() + p.height() / 2.0 - h / 2.0);
    }

    graphic->setDocument(doc);
    setImageFilesAgain(*graphic, fillPath);

    // The point refers to the box including shadow and handles, while the origin is that of the
    // bare bounds. Half the difference is made up here: with bounds of 100 by 100 and a box of 110
    // by 110 the origin moves 5 right and 5 up, which puts the box's lower left corner on the
    // point if its margins are even. Curves take fixed offsets instead.
    if (originatedInShapesMatrix && !centre) {
        if (auto *curve = dynamic_cast<ASCurvedLine *>(graphic.get())) {
            origin += curve->numControlPoints() == 1 ? QPointF(2.0, 6.0) : QPointF(4.0, -2.0);
        } else {
            const QRectF b = graphic->bounds();
            const QRectF s = graphic->shadowDrawingBoundsWithHandles(true);
            origin.rx() += (s.width() - b.width()) / 2.0;
            origin.ry() -= (s.height() - b.height()) / 2.0;
        }
        // Snapping counts from the page's corner, not the view's, so it follows the page's grid.
        // With the page at x 20 and a spacing of 10, x 57 gives floor(3.7 + 0.5) = 4 steps and
        // lands on 60. Without the grid a step of 1 still gives whole distances from the corner.
        const double step = snapsToGrid() ? gridSpacing() : 1.0;
        const QPointF v = m_visiblePageRect.topLeft();
        if (step > 0.0) {
            origin.setX(v.x() + std::floor((origin.x() - v.x()) / step + 0.5) * step);
            origin.setY(v.y() + std::floor((origin.y() - v.y()) / step + 0.5) * step);
        }
    }

    // Uses w and h rather than the graphic's present size, because the page fitting above may have
    // reduced them.
    graphic->setBounds(QRectF(origin, QSizeF(w, h)));
    graphic->setVisiblePageOrigin(m_visiblePageRect.topLeft());
    doc->insertGraphic(graphic, 0, layer, int(m_multitextPageNum));
    NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, graphic.get());

    if (originatedInShapesMatrix && isModifiedShapeWithTools(graphic.get()))
        if (ASGraphicViewClient *inspector = ASInspectorClients::current().main)
            inspector->forceSelectModifiedShapeTools(true);
}

// Places a set so that its members keep their positions relative to one another, measured by the
// shadow bounds of the whole set. An empty list returns before the selection is cleared.
void ASGraphicView::insertGraphics(const GraphicList &graphics, const QPointF &point, bool originatedInShapesMatrix)
{
    const qsizetype n = graphics.size();
    if (n == 0)
        return;
    clearSelection();
    const QRectF u = ASDocument::shadowBoundsForGraphics(graphics);
    QPointF at = point;
    if (point == CenterRequest) {
        const QRectF r = visiblePartOfPage();
        // Gives the lower left corner, as insertGraphic expects, hence half the height is added:
        // in a visible part 600 high from y 0, a set 200 high gets y 400 and spans 200 to 400.
        at = QPointF(r.x() + (r.width() - u.width()) / 2.0, r.y() + r.height() / 2.0 + u.height() / 2.0);
    }
    // Runs from last to first because each insertion goes to position 0 of the layer; going
    // forwards would reverse the stacking order.
    for (qsizetype i = n - 1; i >= 0; --i) {
        const GraphicPtr &g = graphics.at(i);
        if (originatedInShapesMatrix && g->isGrouped()) {
            // The group method inserts several entries and returns the index of the parent. The
            // loop's own decrement then moves past it: for a group at 2 to 4 with its parent at 2,
            // the next index is 1.
            i = insertGroupStartingAtIndex(i, graphics, at, u);
            continue;
        }
        if (n == 1) {
            insertGraphic(g, at, originatedInShapesMatrix, 0);
        } else {
            const QRectF s = g->shadowDrawingBoundsWithHandles(true);
            // The vertical term is the distance between the two bottom edges. With the set
            // spanning y 0 to 100 and this graphic 20 to 50, it is 20 - 70 = -50, so its bottom
            // ends 50 above that of the set.
            const QPointF place(at.x() + s.x() - u.x(), at.y() + (s.y() - u.y()) - (u.height() - s.height()));
            insertGraphic(g, place, originatedInShapesMatrix, 0);
        }
        auto *curve = dynamic_cast<ASCurvedLine *>(g.get());
        // A curve with a single control point is still to be drawn, so it goes into Bezier editing
        // instead of being selected. Without a window controller it is selected like the rest.
        if (curve && curve->numControlPoints() == 1 && m_windowController) {
            m_windowController->setBezierMode(true);
            setEditingBezierGraphic(curve);
        } else {
            selectGraphic(g);
        }
    }
}

// Inserts a group whose parent stands before its children in the array: the walk goes back from
// index until it meets a graphic that has grouped children. An index out of range comes back
// unchanged.
qsizetype ASGraphicView::insertGroupStartingAtIndex(qsizetype index, const GraphicList &array, const QPointF &point,
                                                    const QRectF &arrayBounds)
{
    ASDocument *doc = document();
    if (index < 0 || index >= array.size())
        return index;
    GraphicList members;
    qsizetype parent = index;
    for (qsizetype i = index; i >= 0; --i) {
        members.prepend(array.at(i));
        parent = i;
        if (array.at(i)->groupedChildrenCount() != 0)
            break;
        if (i == 0)
            parent = index;  // no parent met: the walk ends at the front
    }
    // Even with no document the parent's index is returned, so that the caller's loop steps over
    // the members.
    if (!doc)
        return parent;
    const int layer = doc->selectedLayerIndex();
    QPointF delta;
    for (qsizetype m = members.size() - 1; m >= 0; --m) {
        const GraphicPtr &g = members.at(m);
        g->setDocument(doc);
        // The shift is worked out once, from the last member, and applied to the others as it is;
        // a shift for each would pull the group apart. With point (100, 500), array bounds of 200
        // by 100 at (0, 0) and a member at (20, 30), the target is (120, 430) and the shift (100,
        // 400).
        if (m == members.size() - 1) {
            const QRectF b = g->bounds();
            const QPointF to(point.x() + b.x() - arrayBounds.x(), point.y() - arrayBounds.height() + (b.y() - arrayBounds.y()));
            delta = to - b.topLeft();
        }
        setImageFilesAgain(*g, g->imageFilePathOfType(ASGraphic::FillImage));
        g->setBounds(g->bounds().translated(delta));
        // The group bounds are in the same coordinates as the bounds and have to move with them.
        g->setGroupBounds(g->groupBounds().translated(delta));
        g->setVisiblePageOrigin(m_visiblePageRect.topLeft());
        doc->insertGraphic(g, 0, layer, int(m_multitextPageNum));
        NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, g.get());
    }
    // Members were prepended during the walk, so the first is the parent when one was met. The
    // list can't be empty here, as index was checked at the top.
    selectGraphic(members.first());
    return parent;
}

// Settles the open choice for a paper or Quick Page from the document's state, the stored
// preference or a sheet. Each of these routes ends in the matching DidEnd method, which does the
// inserting, so this method may return before anything is on the page.
void ASGraphicView::confirmInsertSpecialGraphic(const GraphicPtr &graphic)
{
    auto *image = dynamic_cast<ASImage *>(graphic.get());
    ASDocument *doc = document();
    if (!image || !doc)
        return;
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    QPointer<ASGraphicView> self(this);
    Alert alert;
    alert.showsSuppressionButton = true;
    if (image->specialImageType() == ASImage::PaperImage) {
        if (doc->hasBackgroundPlaceholder()) {
            // An empty background placeholder answers the question by itself. Passing false for
            // suppressed keeps this automatic answer out of the user's preferences.
            insertPaperSheetDidEnd(false, FirstButtonCode, graphic);
            return;
        }
        if (defaults.boolForKey(DisablePaperConfirmationKey)) {
            insertPaperSheetDidEnd(false, defaults.boolForKey(AutoPaperConfirmationKey) ? FirstButtonCode : SecondButtonCode,
                                   graphic);
            return;
        }
        alert.messageText = dialogString("Do you want to use this paper as the background image?");
        alert.informativeText = dialogString(
            "The paper will appear behind all other graphics. To clear the background image, choose \"Format > "
            "Background > Clear Image\". If you choose not to make the paper the background image, it will be "
            "inserted as a regular graphic that you can move and resize.");
        // The order carries meaning: the first title yields FirstButtonCode, which
        // insertPaperSheetDidEnd reads as the background choice. Swapping the titles would swap
        // the results.
        alert.buttons = {dialogString("Use As Background"), dialogString("Insert As Graphic")};
        // The graphic is held by the handler until the answer comes.
        alert.beginSheet(window(), [self, graphic](Alert::Answer answer) {
            if (self)
                self->insertPaperSheetDidEnd(answer.suppressed, FirstButtonCode + answer.button, graphic);
        });
        return;
    }
    if (image->specialImageType() == ASImage::QuickPageImage) {
        if (defaults.boolForKey(DisableQuickPageConfirmationKey)) {
            insertQuickPageSheetDidEnd(
                false, defaults.boolForKey(AutoQuickPageConfirmationKey) ? FirstButtonCode : SecondButtonCode, graphic);
            return;
        }
        alert.messageText = dialogString("Do you want to insert the Quick Page on a new layer above all other graphics?");
        alert.informativeText = dialogString(
            "This ensures that the Quick Page image isn't obscured by other graphics on the scrapbook page. You can "
            "then drag photos onto the scrapbook page and they will appear through the \"holes\" in the Quick Page "
            "Image. If you choose not to insert the Quick Page on a new layer, it will simply be added to the "
            "current layer. ");
        alert.buttons = {dialogString("Insert On New Layer"), dialogString("Add To Current Layer")};
        alert.beginSheet(window(), [self, graphic](Alert::Answer answer) {
            if (self)
                self->insertQuickPageSheetDidEnd(answer.suppressed, FirstButtonCode + answer.button, graphic);
        });
    }
}

// Turns the answer into a decided special type and sends the graphic through insertGraphic a
// second time. The preferences are written only when the user ticked the suppression box, and then
// both keys together.
void ASGraphicView::insertPaperSheetDidEnd(bool suppressed, int returnCode, const GraphicPtr &graphic)
{
    auto *image = dynamic_cast<ASImage *>(graphic.get());
    if (!image)
        return;
    if (suppressed) {
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(true, DisablePaperConfirmationKey);
        defaults.setBool(returnCode == FirstButtonCode, AutoPaperConfirmationKey);
    }
    image->setSpecialImageType(returnCode == FirstButtonCode ? ASImage::PaperAsBackgroundImage : ASImage::PaperAsGraphicImage);
    // The point and group index have no effect here: the background branch inserts no graphic, and
    // a paper kept as a graphic is centred on the page.
    insertGraphic(graphic, QPointF(0, 0), false, 1);
}

void ASGraphicView::insertQuickPageSheetDidEnd(bool suppressed, int returnCode, const GraphicPtr &graphic)
{
    auto *image = dynamic_cast<ASImage *>(graphic.get());
    if (!image)
        return;
    if (suppressed) {
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        defaults.setBool(true, DisableQuickPageConfirmationKey);
        defaults.setBool(returnCode == FirstButtonCode, AutoQuickPageConfirmationKey);
    }
    // Any code other than the first means the current layer. Both types are fitted to the page and
    // centred by insertGraphic, so here too the point passed below is not what places the picture.
    image->setSpecialImageType(returnCode == FirstButtonCode ? ASImage::QuickPageOnOwnLayerImage
                                                             : ASImage::QuickPageOnCurrentLayerImage);
    insertGraphic(graphic, QPointF(0, 0), false, 1);
}
