#pragma once
// The page canvas: shows one page of the open page document with its background, grid, graphics and
// handles, and (in the interaction built on top of it) turns input into edits of its graphics.
//
// Coordinates. The canvas works in page points with y downward (flipped, as Qt is). Its bounds are its
// frame divided by the zoom, which it reads from its window controller (ASCanvasHost) at every use.
// The page lies at visiblePageRect, in whole points; a graphic's bounds are in canvas units, that is
// page coordinates shifted by the page origin the graphic remembers (its visible page origin).
//
// Redraws. The canvas observes its document's pages (ASPageObserver): a changed graphic on the page it
// shows marks only its own area dirty (invalidateGraphic), and a paint draws only the graphics whose
// shadow bounds meet the dirty rectangle.
//
// Lifetime. The window controller and the document are not owned. The canvas removes itself from its
// document's observers and from the notification centre when it goes away, ends in-place editing, and
// clears the pointer of every inspector and controller that shows it (ASGraphicViewClient). A graphic
// edited in place that leaves the document ends its editing here and is forgotten.
#include "ASDrawContext.h"
#include "ASEditingHost.h"
#include "ASInspectorParking.h"
#include "ASPageObserver.h"
#include "CursorRectSet.h"
#include "GraphicPtr.h"
#include "View.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <QTransform>
#include <QVariantMap>

#include <array>
#include <functional>
#include <memory>

class ASCanvasHost;
class ASDocument;
class ASGraphic;
class ASGraphicViewClient;
class ASPlaceholderReplacer;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class ASCurvedLine;
class ASTextArea;
class Notification;
class QFont;
class TextStorage;
struct TextRange;
class QMenu;
class QMouseEvent;
class QPainter;
class QTimer;
class ScrollView;
class ASGraphicPictureCache;
class ASPageGraphicIndex;
class MouseTracker;
class UndoManager;
class QKeyEvent;
class ASPageShadowPicture;
class QContextMenuEvent;
class QResizeEvent;

// The graphic model's knob numbers (ASGraphic.h): 0 none, 1–8 resize, 9 and 10 modifiers, 12–15 effects.
using KnobNumber = qint64;

class ASPlaceholderSettings;
class ASInspectorHost;

class ASGraphicView : public View, public ASEditingHost, public ASPageObserver
{
    Q_OBJECT
public:
    // ---- Notifications the canvas posts or observes ----
    static const QString SelectionWillChangeNotification;       // "ASGraphicViewSelectionWillChangeNotification"
    static const QString SelectionDidChangeNotification;        // "ASGraphicViewSelectionDidChange"
    static const QString MouseDownNotification;                 // "ASMouseDownInGraphicViewNotification"
    static const QString DraggingGraphicNotification;           // "ASDraggingGraphicNotification"
    static const QString InsertGraphicNotification;             // "ASInsertGraphicNotification"
    static const QString DeleteGraphicNotification;             // "ASDeleteGraphicNotification"
    static const QString StopEditingTextDuringDragNotification; // "ASStopEditingTextDuringDrag"
    static const QString PlaceholderDoubleClickedNotification;  // "ASPlaceholderDoubleClicked"
    static const QString UpdateEditingViewNotification;         // "ASUpdateEditingView"
    static const QString UpdateLayerControlsNotification;       // "ASUpdateLayerControls"
    static const QString DragStartedInTextViewNotification;     // "ASDragStartedInTextViewNotification"
    static const QString DragEndedInTextViewNotification;       // "ASDragEndedInTextViewNotification"
    static const QString GraphicAddedToFavoritesNotification;   // "ASGraphicAddedToFavorites"

    // The colour around and behind the page, (131, 148, 165).
    static QColor canvasColor();
    // Between sub-pages laid out on one canvas.
    static constexpr double SubpageGap = 7.0;

    // The 18 cursors, in the order the canvas makes them.
    enum CursorKind {
        BezierToolCursor, BezierControlCursor, BezierModifierCursor, DottedIBeamCursor,
        HResizeCursor, VResizeCursor, UpperRightResizeCursor, UpperLeftResizeCursor,
        FieldPopupCursor, ModifierKnobCursor,
        UpperMiddleRotateCursor, UpperRightRotateCursor, MiddleRightRotateCursor, LowerRightRotateCursor,
        LowerMiddleRotateCursor, LowerLeftRotateCursor, MiddleLeftRotateCursor, UpperLeftRotateCursor,
        CursorCount
    };
    struct CursorSpec {
        const char *imageName;
        QPoint hotSpot;
    };
    static const std::array<CursorSpec, CursorCount> &cursorTable();
    QCursor cursor(CursorKind kind) const { return m_cursors.at(size_t(kind)); }

    // The kinds of data a drop may carry, in the order the canvas prefers them.
    static QStringList acceptedDragTypes();

    // Made with initWithFrame's work done; initCommon (cursors and observers) is run by the caller
    // that makes the canvas, as the edit area does, before it sets the window controller.
    explicit ASGraphicView(QWidget *parent = nullptr);
    ~ASGraphicView() override;
    void initCommon();

    bool isFlipped() const override { return true; }
    bool isOpaque() const override { return true; }
    double scale() const override { return zoomFactor(); }

    // ---- Accessors ----
    ASCanvasHost *windowController() const { return m_windowController; }
    // Also starts observing the controller's document's pages (and stops observing the previous one).
    void setWindowController(ASCanvasHost *controller);
    // Follows the window controller to the document it shows now.
    void observeDocument();
    qint64 multitextPageNum() const { return m_multitextPageNum; }
    void setMultitextPageNum(qint64 page) { m_multitextPageNum = page; }
    ASDocument *document() const;
    // The layers of the page shown, back (index 0) to front, each front to back; empty without a
    // document or for a page the document does not have.
    QList<GraphicList> graphics() const;
    double zoomFactor() const;

    bool pageIsHidden() const { return m_pageIsHidden; }
    QString hiddenPageMessage() const { return m_hiddenPageMessage; }
    void setPageIsHidden(bool hidden, const QString &message);

    QRectF visiblePageRect() const { return m_visiblePageRect; }
    // rect is in the edit area's zoomed units: the page origin is rounded to whole points and every
    // graphic of the page moves with it, without undo.
    void setVisiblePageRect(const QRectF &rect);
    void setNumSubpages(qint64 subpages, qint64 columns);
    qint64 numSubpages() const { return m_numSubpages; }
    qint64 numColumns() const { return m_numColumns; }
    QRectF pageRectForSubpageNum(qint64 n) const;

    // ---- Settings ----
    bool snapsToGrid() const { return m_gvFlags.snapsToGrid; }
    void setSnapsToGrid(bool on) { m_gvFlags.snapsToGrid = on; }
    // 1 above the graphics, 2 below them, 0 none.
    int showsGrid() const;
    void setShowsGrid(int where);
    double gridSpacing() const;
    int guideSpacing() const;
    QColor gridColor() const;
    void setGridColor(const QColor &color);
    void trimToPageAction(QObject *sender);
    bool trimToPageIsOn() const { return m_trimToPage; }

    // ---- Selection ----
    // Rules: only graphics of the selected layer stay selected; a group is selected and deselected as
    // a whole (selectGraphic, deselectGraphic), except a member singled out by selectSubGraphicInGroup,
    // whose group is regrouped by the next selection change; locked graphics can be selected but
    // selectedGraphics(false) leaves them out. Every single change registers its inverse with the
    // document's undo manager and posts its own will/did pair.
    const GraphicList &selectedGraphics() const { return m_selectedGraphics; }
    GraphicList selectedGraphics(bool includeLocked) const;
    // The unlocked selection front to back (by index in the selected layer).
    GraphicList orderedSelectedGraphics() const;
    bool graphicIsSelected(const ASGraphic *graphic) const;
    void selectGraphic(const GraphicPtr &graphic);
    void deselectGraphic(const ASGraphic *graphic);
    // Exactly one graphic, no group expansion.
    void selectGraphic2(const GraphicPtr &graphic);
    void deselectGraphic2(const ASGraphic *graphic);
    void clearSelection();
    void selectAll(QObject *sender);
    void deselectAll(QObject *sender) { (void)sender; clearSelection(); }
    void selectSubGraphicInGroup(const GraphicPtr &graphic);
    const GraphicList &graphicsToRegroup() const { return m_graphicsToRegroup; }
    // Restores the group left pending by selectSubGraphicInGroup: selects the members still on the
    // selected layer and groups them (group), when at least two unlocked ones are left.
    void regroupGraphics(const GraphicList &members);

    // The graphic under a point (canvas units): a knob or curve point of a selected graphic first, then
    // the frontmost hit of the selected layer; with checkForPlaceholder, the frontmost placeholder that
    // takes images (else the frontmost hit).
    GraphicPtr graphicUnderPoint(const QPointF &point) { return graphicUnderPointCheckForPlaceholder(point, false); }
    GraphicPtr graphicUnderPointCheckForPlaceholder(const QPointF &point, bool checkForPlaceholder);
    // Graphics meeting the rectangle, a group member replaced by its group parent.
    QSet<ASGraphic *> graphicsIntersectingRect(const QRectF &rect, bool checkSelectedLayerOnly) const;
    // The group parent of a grouped graphic (the frontmost member of its run), or null.
    GraphicPtr groupParentOfGraphic(const ASGraphic *graphic, bool checkSelectedLayerOnly) const;
    // The rubber band as a tracked gesture: begin at the press, continue at each move, end at release.
    void beginRubberband(const QPointF &point, bool deselecting);
    void continueRubberband(const QPointF &point);
    void endRubberband();
    // Graphics-under-mouse menu: rows as (title, tag); null menu (empty list) under two rows.
    struct HitMenuRow {
        QString title;
        int tag;
    };
    QList<HitMenuRow> buildMenuOfGraphicsUnderPoint(const QPointF &point);
    void hitGraphicsMenuAction(int tag);
    static QString nameForGraphic(const ASGraphic *graphic);
    // The "Graphic Type Names" key for a graphic, before localizing.
    static QString typeNameKeyForGraphic(const ASGraphic *graphic);
    QRectF rubberbandRect() const { return m_rubberbandRect; }
    void setRubberband(const QRectF &rect, const QSet<const ASGraphic *> &graphics, bool deselecting);
    void clearRubberband();
    bool knobsHidden() const { return m_gvFlags.knobsHidden; }
    void setKnobsHidden(bool hidden);
    void setDynamicGuides(const QStringList &horizontal, const QStringList &vertical);
    ASGraphic *dragImageTarget() const { return m_dragImageTarget; }
    void setDragImageTarget(ASGraphic *graphic);
    ASCurvedLine *editingBezierGraphic() const { return m_editingBezierGraphic; }
    void setEditingBezierGraphic(ASCurvedLine *curve);

    // ---- Mouse, moving and nudging ----
    void mouseDown(QMouseEvent *event);
    void selectAndTrackMouseWithEvent(QMouseEvent *event);
    void mouseDragged(QMouseEvent *event);
    void mouseUp(QMouseEvent *event);
    bool hasDownEvent() const { return m_hasDownEvent; }
    bool isTracking() const { return m_tracker != nullptr; }
    // One step of the drag of the selection; x = -1 takes the current pointer position.
    void performMoveLoop(const QPointF &point);
    void moveSelectedGraphicsByPoint(const QPointF &delta);
    void moveLeft(QObject *) { moveSelectedGraphicsByPoint({-1, 0}); }
    void moveRight(QObject *) { moveSelectedGraphicsByPoint({1, 0}); }
    void moveUp(QObject *) { moveSelectedGraphicsByPoint({0, -1}); }
    void moveDown(QObject *) { moveSelectedGraphicsByPoint({0, 1}); }
    void moveLeftAndModifySelection(QObject *) { moveSelectedGraphicsByPoint({-largeNudge(), 0}); }
    void moveRightAndModifySelection(QObject *) { moveSelectedGraphicsByPoint({largeNudge(), 0}); }
    void moveUpAndModifySelection(QObject *) { moveSelectedGraphicsByPoint({0, -largeNudge()}); }
    void moveDownAndModifySelection(QObject *) { moveSelectedGraphicsByPoint({0, largeNudge()}); }
    // Shift-arrow distance: the grid spacing when above 1, else 10.
    double largeNudge() const;
    // Sends the named key-binding action; false when the canvas has none of that name.
    bool performKeyAction(const QString &action);
    // Esc: while re-cropping, finishes the crop and takes it back (twice when finishing left another
    // action name than "Crop" on top); while cropping, cancels the crop; then ends bezier drawing.
    void cancelOperation(QObject *sender);
    // Return: finishes the crop in crop mode; nothing otherwise.
    void insertNewline(QObject *sender);
    void hideKnobsMomentarily();
    void unhideKnobs();
    bool spaceKeyIsDown() const { return m_spaceKeyIsDown; }
    // A modifier key went down or up: notes the Command key for the cursor rectangles and tells the
    // window controller the modifiers now held.
    void flagsChanged(Qt::KeyboardModifiers modifiers);
    bool commandKeyDown() const { return m_commandKeyDown; }
    QPointF pasteCascadeDelta() const { return m_pasteCascadeDelta; }
    bool constrainedH() const { return m_constrainedH; }
    bool constrainedV() const { return m_constrainedV; }

    // ---- Delete, lock and grouping ----
    // Each command acts on the unlocked selection (locked graphics are never moved, resized or
    // deleted) and is one undo step named after it, on the document's undo manager; too small a
    // selection does nothing and names no step.
    // Delete: in crop mode it only cancels the crop. In bezier mode it takes the last point off the curve
    // being drawn, or, at one point or none, the curve itself off the page and leaves bezier mode; no
    // step name then. Otherwise a curve with selected points loses those points and stays, every other
    // graphic is announced (DeleteGraphicNotification), deselected and taken off the shown page; the
    // group left pending by a sub-selection is then formed again from the members that are left.
    void deleteSelection(QObject *sender);
    // Locks the unlocked selection and deselects everything.
    void lock(QObject *sender);
    // Unlocks the locked selected graphics and leaves them (with their groups) as the selection.
    void unlock(QObject *sender);
    // Grouping applies to two or more graphics, unless they are exactly one whole group; ungrouping to
    // any selection holding a group member.
    bool groupCommandEnabled() const;
    bool ungroupCommandEnabled() const;
    // One flat group under the frontmost selected graphic, framed by the union of the members' turned
    // bounds; the children are gathered directly behind it, in their order, on every linked page.
    void group(QObject *sender);
    // Dissolves every group with a selected member; each member keeps its group's turn as its own.
    void ungroup(QObject *sender);
    // What crop and uncrop would do with the selection: 2 uncrop (one image crop), 1 crop (one
    // picture), 0 neither; and crop with a shape: 1 a picture and a frame shape, 2 a picture and a text
    // box, 0 neither.
    int cropUncropCommandType() const;
    int cropWithShapeCommandType() const;

    // ---- Copy, cut, paste and duplicate ----
    // Each is one undo step named after it. Copy writes the unlocked selection, front to back, to the
    // general pasteboard as graphics and as a picture; paste reads graphics (the canvas's own or the
    // libraries'), else files, else a picture. Repeated pastes of the same contents cascade by the
    // step that the user's drags of the pasted copies adjust; new contents start again in place.
    // Damaged, over-size or refused contents paste nothing and beep.
    void copy(QObject *sender);
    void cut(QObject *sender);
    void paste(QObject *sender);
    // Copies of the selection 5 points right and down, in a block in front of the frontmost selected
    // graphic, selected; the pasteboard is not touched.
    void duplicate(QObject *sender);
    qint64 pasteCascadeNumber() const { return m_pasteCascadeNumber; }
    qint64 pasteboardChangeCount() const { return m_pasteboardChangeCount; }

    // ---- Inserting graphics from outside the canvas ----
    // The centre request: place in the middle of the visible part of the page.
    static constexpr QPointF CenterRequest{-1.0, -1.0};
    // One graphic onto the selected layer of the shown page, frontmost, as one undoable insertion: at
    // the centre request, centred on the last drop point (a picture), or with its bottom-left corner on
    // the point cascaded 10 points per cascade index (anything else). A kit paper or Quick Page not
    // yet decided is asked about first; a paper used as background becomes the page's background
    // instead. The selection is left alone.
    void insertGraphic(const GraphicPtr &graphic, const QPointF &point, bool originatedInShapesMatrix, qint64 groupIndex);
    // A batch front to back, keeping its layout with its bottom-left corner on the point; what was
    // inserted is selected (a one-point curve opens point editing instead).
    void insertGraphics(const GraphicList &graphics, const QPointF &point, bool originatedInShapesMatrix);
    // The group whose last member is at index, moved as one so that the batch's top-left corner lands
    // at (point.x, point.y - arrayBounds.height); answers the index of its parent.
    qsizetype insertGroupStartingAtIndex(qsizetype index, const GraphicList &array, const QPointF &point,
                                         const QRectF &arrayBounds);
    // Asks how a kit paper (special type 9) or Quick Page (6) is placed, unless the preferences answer.
    void confirmInsertSpecialGraphic(const GraphicPtr &graphic);
    // The ends of the two questions: returnCode 1000 or 1001; suppressed when the box was ticked (and
    // never when no question was asked).
    void insertPaperSheetDidEnd(bool suppressed, int returnCode, const GraphicPtr &graphic);
    void insertQuickPageSheetDidEnd(bool suppressed, int returnCode, const GraphicPtr &graphic);
    QPointF dropPoint() const { return m_dropPoint; }
    void setDropPoint(const QPointF &point) { m_dropPoint = point; }

    // ---- Arrange ----
    // Stacking order, worked out on the shown page and carried out on every linked page: forward and
    // backward step over the graphic or whole group next to the selection, to front and to back go to
    // the end of the layer; the selection ends up gathered in its former order.
    void bringForward(QObject *sender);
    void sendBackward(QObject *sender);
    void bringToFront(QObject *sender);
    void sendToBack(QObject *sender);
    // Alignment to the first selected graphic (its group frame when it is grouped); a group member moves
    // with its group, by the same distance as the others.
    void alignLeftEdges(QObject *sender);
    void alignRightEdges(QObject *sender);
    void alignTopEdges(QObject *sender);
    void alignBottomEdges(QObject *sender);
    void alignHorizontalCenters(QObject *sender);
    void alignVerticalCenters(QObject *sender);
    // The first selected graphic's own width or height for every other one.
    void makeSameWidth(QObject *sender);
    void makeSameHeight(QObject *sender);
    // Each graphic takes the natural size of its kind.
    void makeNaturalSize(QObject *sender);
    // Equal gaps between the first and the last graphic (by their left or top edge): horizontal when
    // the sender's tag (its SenderTagProperty) divided by 1000 is 12, vertical otherwise.
    void distributeEvenly(QObject *sender);
    static constexpr const char *SenderTagProperty = "tag";
    static constexpr int DistributeHorizontallyTag = 12000;
    static constexpr int DistributeVerticallyTag = 13000;
    // The pages that repeat a restacking of the shown page: those with its parent page.
    QList<int> linkedPages() const;

    // ---- Commands by their action names ----
    // The canvas's commands as the menus, the toolbar and the key bindings name them ("delete:",
    // "bringForward:", "moveLeft:", …), from one table; false for a name the canvas has no command of.
    // A command that validateMenuItem refuses now beeps and does nothing (true: it was the canvas's).
    bool performAction(const QString &action, QObject *sender);
    static bool hasAction(const QString &action);
    // The edit commands (cut, copy, paste, paste and match style, delete, select all) go to the text
    // editor while text is edited in place; answers whether it took `action`.
    bool performTextEditorAction(const QString &action);
    static bool isTextEditorAction(const QString &action);

    // ---- Crop mode state ----
    // The image being cropped and its frame, held weakly: the canvas keeps neither alive, and one that
    // is freed is no longer cropped. The setter is undoable (the old state comes back with undo).
    GraphicPtr croppingImage() const { return m_imageGraphicForCrop.lock(); }
    GraphicPtr croppingShape() const { return m_shapeGraphicForCrop.lock(); }
    bool croppingWithShapeOrText() const { return m_croppingWithShapeOrText; }
    qint64 origShapeGraphicForCropFillType() const { return m_origShapeGraphicForCropFillType; }
    void setImageGraphicForCrop(const GraphicPtr &image, const GraphicPtr &shape, qint64 shapeFillType,
                                bool usingShapeOrText);
    bool recropping() const { return m_recropping; }
    void setRecropping(bool flag) { m_recropping = flag; }
    // Commits the crop (one undo step "Crop"); nothing outside crop mode. ASGraphicViewCrop.cpp.
    virtual void finishCroppingImage();
    // Leaves crop mode without committing; a re-crop is finished and taken back instead.
    virtual void cancelCrop();
    // In crop mode a drag of the selection moves the frontmost unlocked selected graphic (the image or
    // its frame) with the pointer, without snapping, guides or axis lock.
    void dragCroppingImageOrShape(const QPointF &pressPixels);

    // ---- Crop and mask mode (ASGraphicViewCrop.cpp) ----
    // Crop mode frames the picture being cropped (croppingImage) in a frame (croppingShape): a
    // temporary rectangle (crop) or the user's shape or text box (cropWithShape). While it lasts, the
    // frame stands directly in front of the picture without its colour fill, the picture is selected
    // and draws through the frame, and one explicit undo group stays open, so the whole crop, however
    // many events it spans, finishes as one step "Crop". Finishing gives the frame the picture as its
    // fill image with all it needs to be uncropped later, and takes the picture off the page;
    // cancelling keeps the changes made to the picture and closes the group without a name. The
    // entry commands do nothing for a selection that does not fit (cropUncropCommandType,
    // cropWithShapeCommandType); the adjusting commands and finishing do nothing outside crop mode.
    // Anything that would act on the undo stack, save or leave the page finishes the crop first
    // (finishCropInProgress), as Return does.
    bool isCropping() const { return croppingImage() != nullptr; }
    // Crop (one picture) or uncrop (one image crop) the unlocked selection; nothing otherwise.
    void cropUncrop(QObject *sender);
    // A temporary rectangle as the frame: the picture's own frame and turn with onImageFrame, else two
    // thirds of its size, centred, unturned.
    void crop(bool onImageFrame);
    void cropWithShape(QObject *sender);
    void cropImage(const GraphicPtr &image, const GraphicPtr &shape, bool usingShapeOrText);
    // The picture's width w, its centre kept (height follows its proportions).
    void zoomCroppedImageToWidth(double width);
    // The picture's rotation, truncated toward zero to whole degrees (an absolute angle).
    void rotateCroppedImageByDegrees(double degrees);
    void constrainCropImageProportions(bool flag);
    // The frame becomes the largest rectangle of the ratio (width : height in the picture's
    // orientation) centred on the picture; 0 only frees the frame's proportions.
    void constrainCropProportionsToRatio(double ratio);
    // Stored in any mode; in crop mode a picture larger than the frame both ways gives it its frame.
    void tileCroppedImage(bool flag);
    bool tilesCroppedImage() const { return m_tileCroppedImage; }
    // The selected image crop becomes a free picture again (one step "Uncrop"): placed where the
    // crop holds it against the frame's present place, turned and mirrored as the frame shows it. A
    // bare frame (no text box, no stroke, no fill) goes, unless recropping.
    void uncrop(bool recropping);
    // Uncrop and crop again with the same frame, as one step; nothing in crop mode. Answers whether
    // crop mode was entered.
    bool recrop();
    // Opens the main inspector's mask tools for the selection.
    void maskImage(QObject *sender);
    // Finishes a crop under way, as Return does; answers whether there was one.
    bool finishCropInProgress();
    // A placeholder drop that dissolved a group opens an undo group of its own and hands the members
    // over before it recrops; finishing the crop groups them again and closes that group too, and so
    // does a recrop that fails to enter crop mode.
    void setPostCropGroupedGraphics(const GraphicList &members) { m_postCropGroupedGraphics = members; }
    const GraphicList &postCropGroupedGraphics() const { return m_postCropGroupedGraphics; }
    QRectF origPlaceholderImageBounds() const { return m_origPlaceholderImageBounds; }
    // The frame after a quarter turn about its centre (same centre, sides exchanged).
    static QRectF quarterTurnedRect(const QRectF &frame);
    // Whether a picture put into a lettered placeholder turns a quarter: the frame's sides differ by
    // more than 1.3 : 1 and it is oriented otherwise than the picture.
    static bool placeholderTurnsImage(const QSizeF &frame, const QSizeF &image);
    // The frame of a ratio centred on the picture (see constrainCropProportionsToRatio).
    static QRectF frameForRatio(const QRectF &image, double ratio);

    // ---- Knob tracking ----
    // A minimum size of NoMinimumSize on an axis means that axis has none; NoInitialAngle marks the
    // first rotation step.
    static constexpr double NoMinimumSize = 65535.0;
    static constexpr double NoInitialAngle = 65535.0;
    // Starts the drag of a knob of a selected graphic, pressed at pressPixels with modifiers; the moves
    // and the release that follow resize (knobs 1–8), rotate (Command held at the press) or move a shape
    // modifier (9, 10) or move an effect location (12–15). The whole drag is one undo step.
    void trackKnob(KnobNumber knob, const GraphicPtr &graphic, const QPointF &pressPixels,
                   Qt::KeyboardModifiers modifiers);
    bool isTrackingKnob() const { return m_knobDrag != nullptr; }
    // One resize step with the knob at point (canvas units). preResizeBounds is mirrored in place when
    // the graphic flips through zero; answers the knob to go on with.
    KnobNumber resizeGraphic(ASGraphic *graphic, KnobNumber knob, const QPointF &point, QRectF &preResizeBounds,
                             bool constrainProportions, bool constrainCenter, bool resetStaticPoint,
                             const QSizeF &minimumSize);
    // One rotation step; answers the initial angle to pass to the next step.
    double rotateGraphic(ASGraphic *graphic, KnobNumber knob, const QPointF &point, double initialAngle,
                         bool constrainAngle);
    // Turns a whole group about the centre of its group bounds to the group rotation degrees.
    void setRotation(double degrees, ASGraphic *groupParent);
    // A group parent and the children that follow it on the selected layer; the graphic alone otherwise.
    GraphicList groupMembers(const ASGraphic *parent) const;

    // ---- Bezier point editing ----
    // A press of the bezier tool while a curve is drawn: adds a point (or closes the path on its first
    // point); the drag that follows pulls out the handle.
    void trackBezierMouseWithEvent(const QPointF &pressPixels);
    // Drags of a selected curve's control point and of one of its handles.
    void trackBezierControlPointAtIndex(qint64 index, ASCurvedLine *curve, const QPointF &pressPixels,
                                        bool wasSelected);
    void trackBezierModifierPointAtIndex(qint64 index, bool isFirstModifier, ASCurvedLine *curve,
                                         const QPointF &pressPixels);
    // Ends the drawing of the curve (double-click, Esc): a curve of two points or more stays selected;
    // with fewer the last undo step is taken back without a redo. Then bezier mode is left.
    void finishEditingBezierGraphic();

    // ---- Text tab and merge fields ----
    // Opens the type menu when the point (canvas units) is on the type tab of the one selected address
    // box; answers whether it was.
    bool textTabUnderPoint(const QPointF &point);
    virtual void displayTextTypeMenuAtPoint(const QPointF &point);
    // The merge-field menu of a field that a press hit; it shows nothing, the press is consumed.
    virtual void displayFieldMenuAtPoint(const QPointF &point, const QString &propertyName);
    void removeTextPopupButton();
    // The type menu while it is open (it removes itself when it closes), else null.
    QMenu *textTypeMenu() const;
    // The choice made in the type menu changes nothing in the box.
    void textPopupMenuAction(QObject *sender) { (void)sender; }
    ASTextArea *targetTextObject() const;
    QVariantMap fieldMenuRolloverDict() const { return m_fieldMenuRolloverDict; }

    // ---- Smart guides and ruler echo ----
    QPointF checkDynamicGuidesAtPoint(const QPointF &point, const QPointF &selOriginOffset, const QSizeF &draggedImageSize,
                                      double sensitivity, const GraphicList &ignoreGraphics);
    struct GuideMatch {
        bool foundH = false;
        double hDistance = 0.0;
        bool foundV = false;
        double vDistance = 0.0;
    };
    QPointF checkPoint(const QPointF &point, const QPointF &selOriginOffset, const QSizeF &size, double sensitivity,
                       const QRectF &bounds, GuideMatch &match);
    void addDynamicGuide(const QRectF &guide, bool horizontal);
    void resetDynamicGuides();
    QPointF checkBezierGuidesAtPoint(const QPointF &point, double sensitivity, const ASCurvedLine *ignoreGraphic,
                                     qint64 ignorePointIndex);
    const QStringList &horizontalDynamicGuides() const { return m_horizontalDynamicGuides; }
    const QStringList &verticalDynamicGuides() const { return m_verticalDynamicGuides; }
    void beginEchoingMoveToRulers(const QRectF &rect);
    void continueEchoingMoveToRulers(const QRectF &rect);
    void stopEchoingMoveToRulers();
    QRectF horizontalRulerLineRect() const { return m_horizontalRulerLineRect; }
    QRectF verticalRulerLineRect() const { return m_verticalRulerLineRect; }

    // ---- Drawing ----
    // Marks the graphic's area for redrawing (its group frame, or its shadow bounds with handles, grown
    // by 16 / zoom), and drops it from the selection when it is no longer on the selected layer.
    // Marks the graphic's drawn area (a group member's share of its group frame included) for the next
    // paint; a graphic that left the selected layer is deselected.
    void invalidateGraphic(ASGraphic *graphic);
    void invalidateGraphicArea(ASGraphic *graphic, const QRectF &area);
    void invalidateGraphics(const GraphicList &graphics);
    // The same for a graphic held by the list (the form the bulk helpers send).
    void invalidateGraphicPtr(const GraphicPtr &graphic) { invalidateGraphic(graphic.get()); }
    void deselectGraphicPtr(const GraphicPtr &graphic) { deselectGraphic(graphic.get()); }
    // The drop shadow under the page: offset very nearly (0, -4) (y up), blur 8, grey 0.2 at 0.6.
    const ASPageShadowPicture *pageShadow() const { return m_pageShadow.get(); }
    void drawDocumentOutline(QPainter *painter, const QRectF &rect);
    void showPagePreviewWhileLoadingDocument(const Notification &notification);
    bool showsLoadingPreview() const { return !m_pagePreviewImage.isNull(); }
    // Drops the kept pictures of the graphics and redraws: for a change that reaches every graphic's
    // drawing without each graphic reporting it (the resolution images are shown at).
    void forgetGraphicPictures();
    const ASGraphicPictureCache &graphicPictures() const { return *m_pictures; }

    // The grid over clip, anchored to origin: minor lines every step in colour at half its alpha, major
    // lines every majorCount steps in colour; on half points at zoom exactly 1. Nothing for a step that
    // is not positive (minor and major) or a major count below 1 (major).
    static void drawGrid(QPainter *painter, const QRectF &clip, const QPointF &origin, double step, int majorCount,
                         const QColor &color, double zoom);
    // The line positions drawGrid strokes along one axis, for lines from `from` to `to` (inclusive).
    static QList<double> gridLinePositions(double from, double to, double origin, double step, double zoom);

    // ---- Importing image files (ASGraphicViewImport.cpp) ----
    // An image file becomes a new picture graphic, frontmost on the selected layer of the shown page,
    // loaded now and selected alone; the page copies the file into its package when it is saved.
    // - point: CentreRequest centres it in the visible part of the page; any other point (canvas
    //   units) is its centre.
    // - imageSize: with both sides at least 1, the wanted size in screen points (divided by the zoom);
    //   otherwise the picture's natural size, reduced with its proportions to at most 0.8 of the
    //   visible part of the page.
    // - EPS is converted to a PDF copy in the temporary-files folder, under a new unique name, and that
    //   copy is placed; PICT is refused. A file that is not a picture the program reads places nothing.
    // Answers whether a graphic was inserted; otherwise *error (when given) says why, for the user.
    // No undo action is named: the caller names it.
    static constexpr QPointF CentreRequest{-1.0, -1.0};
    bool makeNewImageFromContentsOfFile(const QString &path, const QPointF &point, const QSizeF &imageSize,
                                        QString *error = nullptr);
    // The frame of an imported picture (canvas units): the sizing and placing above, given the visible
    // part of the page R (the canvas's visible rectangle meeting the page) and the page rectangle.
    static QRectF importedImageFrame(const QSizeF &naturalSize, const QSizeF &wantedSize, double zoom,
                                     const QRectF &visiblePart, const QRectF &visiblePage, const QPointF &point);
    // The picture graphic of a file, read and sized to `frame` ((0, 0) at its natural size), not yet
    // on a page: the reading, the EPS conversion and the refusals of makeNewImageFromContentsOfFile.
    // Null with *error when the file places nothing.
    static GraphicPtr imageGraphicFromFile(const QString &path, const std::function<QRectF(const QSizeF &)> &frame,
                                           QString *error);

    // ---- Drag and drop, and imports from dropped or pasted data (ASGraphicViewDragDrop.cpp, ASGraphicViewImport.cpp) ----
    // Several image files, the first at point and each next one `step` further right and down (the
    // centre request places every one in the middle of the visible page); the readable ones are placed
    // and one alert lists those that were not. Answers how many were placed; names no undo action.
    // *lastPlaced (when given) says whether the last file was placed.
    int makeNewImagesFromFiles(const QStringList &paths, const QPointF &point, double step, bool *lastPlaced = nullptr);
    // The alert that lists the files of one pass that could not be placed, each with its reason.
    static void showUnplacedFilesAlert(QWidget *window, const QStringList &reasons);
    // The image data type of the data preferred for import: PDF, PostScript, TIFF, PNG, then the first
    // other image type the readers take; empty for none.
    static QString preferredImageMimeType(const QMimeData *data);
    // Image data (no file) written to a new temporary file under a unique name and imported centred in
    // the visible page; names the undo action "Paste". False when nothing was placed.
    bool makeNewImageFromPasteboard(const QMimeData *data, const QPointF &point);
    // Styled or plain text as a new text box whose top-left corner is point (less the height of a
    // dragged field), one and a half times as wide as its one-line text; added to the end of the box
    // being edited when the drop lands on it. Graphics carried beside the text are inserted instead.
    void makeNewTextObjectFromPasteboard(const QMimeData *data, const QPointF &point);
    // Graphics data (the canvas's own type first, then the libraries') inserted as a batch with its
    // bottom-left corner at point.
    void makeNewGraphicsFromPasteboard(const QMimeData *data, const QPointF &point, bool originatedInShapesMatrix);

    // The system's drag operations: none, copy, generic (a colour onto a graphic), move.
    enum class DragOperation { None = 0, Copy = 1, Generic = 4, Move = 16 };
    static Qt::DropAction dropActionForOperation(DragOperation operation);
    // The hover decision at point (canvas units): highlights the placeholder that would take an image,
    // opens the text box under the pointer for text, and answers the operation.
    DragOperation dragOperationForDraggingInfo(const QMimeData *data, const QPointF &point);
    DragOperation draggingEntered(const QMimeData *data, const QPointF &point);
    DragOperation draggingUpdated(const QMimeData *data, const QPointF &point);
    void draggingExited();
    // The drop at point; draggedImageLocation is the bottom-left corner of the dragged picture (the
    // pointer for a drag from elsewhere, whose picture is not known here).
    bool performDragOperation(const QMimeData *data, const QPointF &point, const QPointF &draggedImageLocation,
                              bool fromLibrary);
    // (0, 0), or for a dragged merge field the offset that centres the field's text on the pointer.
    QPointF draggedImageCorrectionForPoint(const QPointF &dropPoint, const QPointF &draggedImageLocation) const;
    QSizeF fieldTextSize() const { return m_fieldTextSize; }
    // The size of the merge-field text a drag carries, (0, 0) when its text holds no field.
    static QSizeF fieldTextSizeOfDrag(const QMimeData *data);
    // Whether a drop comes from a library grid or the text drawer: by default the window controller
    // answers for the drag's source widget; a test hands in its own answer for constructed events.
    using DropSourceIsLibrary = std::function<bool(const QDropEvent &)>;
    void setDropSourceIsLibrary(DropSourceIsLibrary answer) { m_dropSourceIsLibrary = std::move(answer); }
    // Where a placeholder drop goes; null keeps the stand-in (a new picture centred on the drop point).
    void setPlaceholderReplacer(ASPlaceholderReplacer *replacer) { m_placeholderReplacer = replacer; }

    // The drag of the selection out of the canvas: the canvas's graphics type and a TIFF picture, in
    // this order. The graphics that moved stay moved; the receiver gets a copy.
    static std::unique_ptr<QMimeData> dragDataForGraphics(ASDocument *document, const GraphicList &graphics);
    // Runs a drag to its end; by default QDrag::exec. Tests hand in a runner that plays the drag.
    using DragRunner = std::function<Qt::DropAction(std::unique_ptr<QMimeData> data, const QImage &dragImage,
                                                    const QPoint &hotSpot)>;
    void setDragRunner(DragRunner runner) { m_dragRunner = std::move(runner); }
    // The origin of bounds snapped to the first horizontal and first vertical guide (rectangle strings)
    // when an edge or the middle lies within 4 points of it; nearest of the three wins.
    static QPointF originSnappedToGuides(const QRectF &bounds, const QStringList &horizontal, const QStringList &vertical);

    // ---- Scrolling and rulers ----
    void viewDidScroll(const Notification &notification);
    void toggleRuler(QObject *sender);
    void updateRulers();
    bool rulersInited() const { return m_gvFlags.initedRulers; }
    // As the rulers' client the canvas keeps them free of markers it would have to track.
    bool rulerViewShouldMoveMarker() const { return true; }
    double rulerViewWillMoveMarker(double location) const { return location; }
    void rulerViewDidMoveMarker() {}
    bool rulerViewShouldRemoveMarker() const { return false; }
    // The scroll view the canvas sits in, or null.
    ScrollView *enclosingScrollView() const;

    // ---- In-place editing ----
    ASGraphic *editingGraphic() const override { return m_editingGraphic; }
    QWidget *editorView() const override { return m_editorView; }
    // Records both without owning them; null and null record that nothing is being edited.
    void setEditingGraphic(ASGraphic *graphic, QWidget *editorView) override;
    QWidget *editorParent() override { return this; }

    // Registers endEditing() as the undo of this step ("Start Editing") and asks the graphic to start
    // editing in this view.
    virtual void startEditingGraphic(ASGraphic *graphic, QMouseEvent *event, bool selectContents);
    // When a graphic is being edited: registers starting again as the undo ("End Editing"), asks the
    // graphic to end editing in this view and clears both fields. Nothing otherwise.
    virtual void endEditing();


    // ---- Undoable text attributes (ASGraphicViewTextAttributes.cpp) ----
    // Sets the font over a range of a text on this canvas's page (none removes it) and registers on
    // the page's undo manager the same call with the font the range started with as its inverse. The
    // inspector changes a text run by run, so one undo step gives every run its own font back. An
    // empty range, or one outside the text, changes nothing.
    void setFontForText(TextStorage *text, const TextRange &range, const QFont *font);
    // The same for the foreground colour, or the background colour when background is set; an
    // invalid colour removes it.
    void setColorForText(TextStorage *text, const TextRange &range, const QColor &color, bool background);

    // ---- Text on the canvas (ASGraphicViewText.cpp) ----
    // Editors that keep merge fields whole (ASTextView).
    TextView *makeTextEditor(const QRectF &frame, const QSizeF &containerSize) override;
    TextView *makeTextEditor(const QRectF &frame, TextContainer *container) override;
    // Gives the first unlocked selected graphic the text "Text" (the user's font at 12 points, black)
    // and edits it with the word selected, so typing replaces it; nothing without such a graphic.
    void addTextToShape(QObject *sender);
    // Whether addTextToShape has a graphic to act on.
    bool canAddTextToShape() const;
    // Text typed on the canvas with no editor open goes nowhere: a beep.
    void insertText(const QString &text);
    // A key press that types text, with no editor open, goes to insertText; true when it did.
    bool typeKeyOnCanvas(const QKeyEvent *event);

    // ---- What graphics are told ----
    // Page points to this widget's pixels (the zoom); an editor placed over a graphic uses it.
    QTransform pageToViewTransform() const override;
    // Whether a drawing goes to the screen (rather than into a preview or other picture).
    virtual bool drawsToScreen(const QPainter *painter) const;
    // What the graphics drawn through this canvas into the painter are told: the screen, a preview or
    // output, the zoom, and this canvas as the host of in-place editing.
    ASDrawContext drawContext(const QPainter *painter);
    // The same for a canvas that may be absent: without one the drawing is output drawing.
    static ASDrawContext drawContextFor(ASGraphicView *view, const QPainter *painter)
    {
        return view ? view->drawContext(painter) : ASDrawContext::output();
    }

    // ---- Curve status panel, cursor rectangles, command validation, contextual menu ----
    // (ASGraphicViewBezier.cpp, ASGraphicViewCursors.cpp, ASGraphicViewValidation.cpp,
    // ASGraphicViewContextMenu.cpp)

    // The frame (canvas units) of the status panel shown while a curve is drawn: a window of
    // windowSize screen points at the zoom, centred across the visible rectangle, at its bottom when
    // the curve's top (curveTop) lies in its upper half, else at its top.
    static QRectF bezierStatusWindowFrame(const QRectF &visible, const QSizeF &windowSize, double zoom, double curveTop);

    // What a press would do, shown by the pointer: the rectangles are rebuilt (resetCursorRects) the
    // next time they are asked for after invalidateCursorRects, and the cursor under the pointer is set
    // again on the next pass of the event loop, so a modifier key switches it without a mouse move.
    // Invalidated by selection, page, zoom, scroll, text-mode, editing, space-bar and Command changes.
    virtual void invalidateCursorRects();
    // Adds the rectangles for the canvas's state to the set, which holds none and clips to the
    // visible rectangle.
    void resetCursorRects();
    const CursorRectSet &cursorRects();
    // The cursor the canvas shows at a point (canvas units): null where no rectangle lies.
    const QCursor *cursorAtPoint(const QPointF &point);

    // The state the menu rules read, taken once per validation pass.
    struct CommandState {
        qsizetype unlocked = 0;            // N: the unlocked selected graphics
        bool someLocked = false;           // a selected graphic, locked ones included, is locked
        bool groupEnabled = false;         // groupCommandEnabled
        bool ungroupEnabled = false;       // ungroupCommandEnabled
        bool groupMemberSelected = false;  // an unlocked selected graphic is a group member
        int cropUncrop = 0;                // cropUncropCommandType
        int cropWithShape = 0;             // cropWithShapeCommandType
        bool allImagesOrCrops = false;     // every unlocked selected graphic is a picture or an image crop
        bool lineSelected = false;         // an unlocked selected graphic is a line, closed curves aside
        bool firstIsPlaceholder = false;   // the first unlocked selected graphic is a placeholder
        bool trimToPage = false;
        bool cropping = false;             // a crop is under way: no new crop, uncrop or mask
        bool maskToolsOffered = false;     // the main inspector has the mask tools Mask Image opens
        bool canAddText = false;           // canAddTextToShape
        bool firstIsImage = false;         // exactly one unlocked selected graphic, and a picture (ASImage)
        // While text is edited in place, the edit commands are the editor's (its selection and the
        // pasteboard decide), as they would be for any focused text.
        bool editingText = false;
        bool editorHasSelection = false;
        bool pasteboardOffersText = false;
    };
    // Cheap to ask again: what it reads of the selected graphics is kept until the selection, a
    // graphic's state, the page's graphics or the selected layer change.
    CommandState commandState() const;
    // A menu item's answer: enabled, and the title and check state to give it (a null title and a
    // state of LeaveState change nothing).
    static constexpr int LeaveState = -1;
    struct MenuValidation {
        bool enabled = true;
        QString title;
        int state = LeaveState;
    };
    // The rule of an action by its name; an action without a rule is enabled.
    static MenuValidation validateCommand(const QString &action, const CommandState &state);
    MenuValidation validateMenuItem(const QString &action) const { return validateCommand(action, commandState()); }
    // The edit commands' answers while text is edited (see performTextEditorAction).
    static MenuValidation validateTextEditorCommand(const QString &action, const CommandState &state);
    void textEditorState(CommandState &state) const;

    // The right-click menu at a point (canvas pixels), or null for none: the main inspector's tools,
    // with the graphics under the point as a submenu when two or more lie there; with nothing
    // selected, the graphics under the point alone.
    std::unique_ptr<QMenu> menuForEvent(const QPointF &pixels);

    // ---- Page observer ----
    // The canvas of the page redraws the rectangle it is told, once, whatever the change; a graphic
    // that left the page is also forgotten as the one edited in place, dragged onto or drawn point by
    // point.
    void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) override;
    void pageRemoved(int page) override;
    void pageMoved(int from, int to) override;

    // Paints the canvas into any painter whose units are the canvas's (the file preview, the benchmarks).
    void drawRect(QPainter *painter, const QRectF &dirty) override;

    // ---- Placeholders: defining them and their settings sheet ----
    // With `on` (the sender showed the first selected graphic as a placeholder) the unlocked selected
    // graphics stop being placeholders, losing the pattern of an empty one; otherwise they become
    // placeholders through the text-placeholder question (a text box first) or the settings sheet.
    // The sender's state says which: an inspector box put back to the state it showed, or a checkable
    // menu item (flipped by its trigger); the main inspector is parked while the question or sheet is
    // up.
    void defineAsPlaceholder(QObject *sender);
    void defineAsPlaceholderFromState(bool on);
    // The question or the sheet for the first selected graphic, filled from it.
    void editPlaceholderSettings(QObject *sender);
    // The end of the text-placeholder question: 1000 "RegularText", 1001 "Text+Image", else nothing.
    void textPlaceholderSheetDidEnd(int returnCode);
    void placeholderSheetDidDismiss(ASPlaceholderSettings *sheet, bool save);
    ASPlaceholderSettings *placeholderSheet() const;
    // The text-placeholder question's return codes.
    enum TextPlaceholderCode { RegularTextCode = 1000, TextAndImageCode = 1001, CancelTextPlaceholderCode = 1002 };
    // An image (or the file at imagePath when image is null) put into placeholder g. A picture
    // placeholder takes it and changes its frame to the picture's proportions around its kept box; a
    // shape, closed curve or text box takes it as a fill that covers its frame (Photo, Paper, no type)
    // or fits inside it (other types), asking first whether to replace a picture it already shows —
    // "Place On Canvas" then puts the picture on the page centred on dropPoint. A straight line or an
    // open curve takes nothing. Answers true when the placeholder was dealt with now, false when it
    // took nothing or the answer comes later. An unreadable or empty picture is refused with a message.
    bool replacePlaceholderGraphic(const GraphicPtr &g, const QImage &image, const QString &imagePath,
                                   const QPointF &dropPoint);
    // The frame a picture placeholder takes for a picture of aspect ratio a (width / height), from its
    // bounds b and the ratio r it had when it became a placeholder.
    static QRectF placeholderFrameForImage(const QRectF &b, double r, double a);
    // The picture's rectangle in a shape placeholder's frame b for aspect ratio a: covering the frame,
    // or fitting inside it.
    static QRectF placeholderImageRect(const QRectF &b, double a, bool cover);
    // The return codes of the replace question.
    enum ReplacePlaceholderCode { ReplacePlaceholderImageCode = 1000, PlaceOnCanvasCode = 1001 };

private:
    // A row of the graphics-under-mouse menu and the graphic it selects (a group member also as the
    // group's sub-selection).
    struct HitMenuEntry {
        QString title;
        GraphicPtr graphic;
        bool groupMember = false;
    };
    QList<HitMenuEntry> menuEntriesUnderPoint(const QPointF &point);

    void drawNotice(QPainter *painter, const QString &text);
    void drawLoadingPreview(QPainter *painter);
    void drawDynamicGuides(QPainter *painter);
    void drawFoldLine(QPainter *painter);
    void forgetEditingGraphicIfGone();
    void forgetEditingBezierGraphicIfGone();
    bool selectedLayerHolds(const ASGraphic *graphic) const;
    void postSelectionNotification(const QString &name);
    void draggingTextFromTextView(const Notification &notification);
    void graphicAddedToFavorites(const Notification &notification);
    void documentDestroyed();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Cursor rectangles and the contextual menu (ASGraphicViewCursors.cpp, ASGraphicViewContextMenu.cpp).
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Drag and drop (ASGraphicViewDragDrop.cpp).
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct PlaceholderReplacement {
        GraphicPtr placeholder;
        QImage image;
        QString imagePath;
        QPointF dropPoint;
    };
    void finishReplacingPlaceholderGraphic(const PlaceholderReplacement &record);
    void replacePlaceholderImageSheetDidEnd(int returnCode, const PlaceholderReplacement &record);
    QPointer<ASPlaceholderSettings> m_placeholderSheet;
    ASInspectorParking m_inspectorParking;  // while a placeholder question or sheet is up

    bool selectionPreamble(const ASGraphic *graphic);
    // The main inspector as a client of the canvas (none before it exists), and with standaloneToo the
    // standalone inspectors after it.
    static QList<ASGraphicViewClient *> inspectorClients(bool standaloneToo);
    // Names the undo step being built after the "UndoStrings" entry key.
    void setUndoActionName(const char *key) const;
    // Marks the graphics, front to back, as one group with the first as its parent, framed by their
    // turned bounds; answers the frame. Nothing is moved on the layer.
    static QRectF markAsGroup(const GraphicList &frontToBack);
    // The run of a grouped graphic on the selected layer: parent index and child count; false when the
    // graphic is not there.
    bool groupRun(const ASGraphic *graphic, qsizetype *parent, qsizetype *count) const;
    GraphicList selectedLayerGraphics() const;
    UndoManager *undoManager() const;
    // The visible part of the page: the visible rectangle met with the page rectangle.
    QRectF visiblePartOfPage() const;
    // The graphic's image files set again for this canvas's document (fill, object mask or the fill's
    // own mask, external mask).
    void setImageFilesAgain(ASGraphic &graphic, const QString &fillPath);
    void registerSelectionUndo(std::function<void()> action);
    QRectF boundsForHit(const ASGraphic *graphic) const;
    void startMoveTracking(const QPointF &pressPixels);
    void endMoveTracking();
    void handDrag(const QPointF &pressPixels);
    void redrawGuideBand(const QRectF &band);
    QPointF eventPointToCanvas(const QPointF &pixels) const;
    void clickCountedMouseDown(QMouseEvent *event, int clickCount);
    void trackDragged(const QPointF &pixels, Qt::KeyboardModifiers modifiers);
    void trackReleased(const QPointF &pixels, Qt::KeyboardModifiers modifiers);
    // What the gesture under way does with the moves it is fed.
    enum class TrackMode { Click, Moving, Rubberband, HandScroll, Swallow, Knob, ControlPoint, ModifierPoint, BezierTool, CropDrag };
    bool mergeFieldUnderPoint(const GraphicPtr &graphic, const QPointF &point);
    void knobStep(const QPointF &pixels, Qt::KeyboardModifiers modifiers);
    void endKnobTracking();
    void beginPointDrag(TrackMode mode, ASCurvedLine *curve, qint64 index, bool firstModifier, const QPointF &pressPixels);
    void pointStep(const QPointF &pixels, Qt::KeyboardModifiers modifiers);
    void endPointTracking();
    void bezierToolStep(const QPointF &pixels);
    void endBezierToolTracking();
    // The arrange commands' shared steps.
    enum class Edge { Left, Right, Top, Bottom, HorizontalCenter, VerticalCenter };
    void alignEdges(Edge edge, const char *undoName);
    void makeSameSize(bool width, const char *undoName);
    void restack(const GraphicList &order, qsizetype index, const char *undoName);
    qsizetype indexInSelectedLayer(const ASGraphic *graphic) const;
    // A knob drag's state, for the length of the drag.
    struct KnobDrag {
        GraphicPtr graphic;
        GraphicList members;  // the graphic and, for a group parent, its children
        KnobNumber knob = 0;
        QRectF preResizeBounds;
        double step = 1.0;
        bool rulersShown = false;
        bool temporaryGroup = false;
        bool rotatedGroup = false;
        bool rotating = false;
        double initialAngle = NoInitialAngle;
        bool previousOption = false;
    };
    // A drag of a curve's control point or handle, or of the bezier tool's new handle.
    struct PointDrag {
        GraphicPtr curve;
        qint64 index = -1;
        bool firstModifier = false;
        QPointF pressPoint;
        bool moved = false;
    };

private:

    struct GraphicViewFlags {
        bool rubberbandIsDeselecting = false;
        bool initedRulers = false;
        bool snapsToGrid = false;
        bool showsGridAbove = false;
        bool showsGridBelow = false;
        bool knobsHidden = false;
    };

    // ---- Command state kept between validations (ASGraphicViewValidation.cpp)
    // The part of the command state read from the selected graphics, and what it was read from.
    struct SelectionCommandState {
        CommandState commands;
        qsizetype firstUnlocked = -1;  // where the first unlocked graphic is in the selection
        bool valid = false;
        quint64 selectionRevision = 0;
        quint64 graphicRevision = 0;
        quint64 pageRevision = 0;
        const ASDocument *document = nullptr;
        int layer = -1;
        int layers = 0;
    };
    SelectionCommandState selectionCommandState() const;
    mutable SelectionCommandState m_selectionCommandState;
    quint64 m_selectionRevision = 0;  // moves on with every change of the selection
    quint64 m_pageRevision = 0;       // moves on with every change the page's observers hear of
    int m_selectionNoticesHeld = 0;   // above 0 while a command posts one pair of selection notices itself

    // Fields in the order of the canvas's design; later interaction fills the ones not yet used.
    ASCanvasHost *m_windowController = nullptr;  // not owned
    GraphicList m_selectedGraphics;
    QRectF m_rubberbandRect;
    std::unique_ptr<QSet<const ASGraphic *>> m_rubberbandGraphics;
    ASGraphic *m_editingGraphic = nullptr;  // not owned; forgotten when it leaves the document
    QPointer<QWidget> m_editorView;
    qint64 m_pasteboardChangeCount = -1;
    qint64 m_pasteCascadeNumber = 0;
    QPointF m_pasteCascadeDelta{10.0, 10.0};
    QColor m_gridColor;
    QTimer *m_unhideKnobsTimer = nullptr;
    GraphicViewFlags m_gvFlags;
    bool m_trimToPage = false;
    QRectF m_verticalRulerLineRect;
    QRectF m_horizontalRulerLineRect;
    std::array<QCursor, CursorCount> m_cursors;
    QPointF m_lastPoint;
    QPointF m_origPoint;
    QPointF m_dropPoint;
    bool m_constrainedH = false;
    bool m_constrainedV = false;
    QPointF m_selOriginOffset;
    QRectF m_selBounds;
    QRectF m_selShadowBounds;
    bool m_dragOriginatedInThisView = false;
    QStringList m_horizontalDynamicGuides;
    QStringList m_verticalDynamicGuides;
    QTimer *m_hideDynamicGuidesTimer = nullptr;
    qint64 m_multitextPageNum = 0;
    bool m_draggingTextFromTextView = false;
    QSizeF m_fieldTextSize{0.0, 0.0};
    ASGraphic *m_dragImageTarget = nullptr;  // not owned
    QRectF m_visiblePageRect;
    qint64 m_numSubpages = 1;
    qint64 m_numColumns = 1;
    bool m_commandKeyDown = false;
    bool m_draggingGraphic = false;
    ASCurvedLine *m_editingBezierGraphic = nullptr;  // not owned
    bool m_pageIsHidden = false;
    QString m_hiddenPageMessage;
    QImage m_pagePreviewImage;
    QImage m_loadingPageImage;
    bool m_triggerBezierToolCursor = false;
    QPointF m_hitGraphicsMenuPoint;
    bool m_spaceKeyIsDown = false;
    GraphicList m_graphicsToRegroup;
    // The press that may become a drag of the selection (its position in pixels and its modifiers).
    bool m_hasDownEvent = false;
    QPointF m_downEventPixels;
    QPointF m_currentEventPixels;
    QPointF m_currentEventGlobal;  // the same event on the screen, which scrolling does not change
    Qt::KeyboardModifiers m_currentModifiers;
    std::unique_ptr<MouseTracker> m_tracker;
    TrackMode m_trackMode = TrackMode::Click;
    QPointF m_handPressPixels;
    QPointF m_handVisibleOrigin;
    QPoint m_handLastDelta;
    std::unique_ptr<ASPageGraphicIndex> m_hitIndex;
    std::unique_ptr<KnobDrag> m_knobDrag;
    std::unique_ptr<PointDrag> m_pointDrag;
    // The crop-mode drag: the graphic, its origin and the pointer (canvas units) at the press.
    GraphicPtr m_cropDragGraphic;
    QPointF m_cropDragOrigin;
    QPointF m_cropDragStart;
    std::weak_ptr<ASGraphic> m_targetTextObject;
    QVariantMap m_fieldMenuRolloverDict;
    QPointer<QMenu> m_textTypeMenuButton;
    std::weak_ptr<ASGraphic> m_imageGraphicForCrop;
    std::weak_ptr<ASGraphic> m_shapeGraphicForCrop;
    qint64 m_origShapeGraphicForCropFillType = 0;
    bool m_croppingWithShapeOrText = false;
    bool m_recropping = false;
    // Crop mode (ASGraphicViewCrop.cpp): the picture's frame before it was fitted to a lettered
    // placeholder, the group members to regroup after the crop, the tile option, and whether this
    // canvas holds the mode's undo group open.
    QRectF m_origPlaceholderImageBounds;
    bool m_hasOrigPlaceholderImageBounds = false;
    GraphicList m_postCropGroupedGraphics;
    bool m_tileCroppedImage = false;
    bool m_cropUndoGroupOpen = false;
    void openCropUndoGroup();
    void closeCropUndoGroup();
    void closePostCropGroup();
    void tellInspectorCropTools(bool force, bool showConstrainTools);

    // Cursor rectangles: the set, whether it is up to date, and whether the cursor under the pointer
    // is to be set again on the next pass of the event loop.
    std::unique_ptr<CursorRectSet> m_cursorRects;
    bool m_cursorRectsValid = false;
    bool m_cursorUpdatePosted = false;
    void updateCursorUnderPointer();
    void setCursorForPixels(const QPointF &pixels);
    void showBezierStatusWindow();

    // Drag and drop: who answers "from a library", where placeholder drops go, how a drag runs, and
    // whether the drag of the selection has been handed over to the system.
    DropSourceIsLibrary m_dropSourceIsLibrary;
    ASPlaceholderReplacer *m_placeholderReplacer = nullptr;  // not owned
    DragRunner m_dragRunner;
    bool m_dragHandedOver = false;
    Qt::KeyboardModifiers m_downEventModifiers;
    // Drag and drop helpers (ASGraphicViewDragDrop.cpp).
    void duplicateSelectionForDrag();
    void handOverDragOfSelection();
    void snapSelectionToGuides();
    void endEditingForDrop(bool makeFirstResponder);
    QStringList pastedImageFolders() const;
    bool dropSourceIsLibrary(const QDropEvent &event) const;
    // Whether a move of the selection at pixels has left the part of the canvas in view, with a drag
    // the system can take over (a runner handed in, or the button really held).
    bool pointerLeftCanvas(const QPointF &pixels) const;

    // The document whose pages are observed, and the page shadow drawn from a kept picture.
    QPointer<ASDocument> m_observedDocument;
    std::unique_ptr<ASPageShadowPicture> m_pageShadow;
    // The graphics as last drawn on screen; a small redraw composites them instead of drawing again.
    std::unique_ptr<ASGraphicPictureCache> m_pictures;
    void drawGraphic(QPainter *painter, ASGraphic &graphic, const ASDrawContext &context, bool selected,
                     const QRectF &reach);
};
