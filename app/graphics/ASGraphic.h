#pragma once
// The base of every object that can stand on a page. The rest of the program holds graphics only
// through this class: it keeps the geometry (bounds, flips, rotation, group rotation), the look (fill,
// stroke, dash, opacity, shadow, gradient, placeholder settings), the image fill with its masks,
// adjustments and effects, and the link to the page document that owns it.
//
// Change propagation: a user-visible setter compares, registers its inverse on the document's undo
// manager, stores, drops what depends on the value and calls didChange() with what it changed, which
// invalidates the graphic in its document (whose page observers are told once, with the kind of change
// and the rectangle) and posts DidChangeNotification synchronously, from this one place. A graphic with
// no document (new, copied, loading, library items) registers nothing and invalidates nothing but
// still posts.
//
// Zoom, resolution and the purpose of a drawing are not kept here: each drawing, hit-test and knob
// query is told them (ASDrawContext, or the view's zoom as an argument). What is kept is a cache of
// the fill rendered for the zoom it was last drawn at (see Renditions below).
//
// Notifications from a graphic carry the ASGraphic base address as sender; observers read it with
// Notification::objectAs<ASGraphic>().
//
// Graphics live in std::shared_ptr (GraphicPtr): undo closures hold the graphic they act on, the way a
// document's undo stack keeps removed graphics alive. A graphic that is not shared-owned registers no undo.
#include "ASDrawContext.h"
#include "ASGraphicChange.h"
#include "BezierPath.h"
#include "GraphicPtr.h"
#include "PainterStateGuard.h"
#include "PlistDictionary.h"
#include "Shadow.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVariantMap>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class ASDocumentHost;
class ASEditingHost;
class ASGradientFill;
class ASImageFilter;
class ImageBuffer;
class ImageFilter;
class QMouseEvent;
class QPainter;
class UndoManager;

// KnobNumber: 0 none, 1–8 resize knobs, 9 and 10 shape modifiers, 12–15 effect locations.
using KnobNumber = qint64;

class ASGraphic : public std::enable_shared_from_this<ASGraphic>
{
public:
    // Posted with the graphic as sender.
    static const QString DidChangeNotification;                 // "ASGraphicDidChange"
    static const QString StopBoundsManipulationNotification;    // "ASStopBoundsManipulationNotification"
    // Posted by the effect edits that ask for it, and by the shell when the inspectors are to follow
    // the selection again; the edit area brings the inspectors up to date.
    static const QString UpdateUtilityWindowsForSelectionNotification;  // "ASUpdateUtilityWindowsForSelection"

    // GraphicImageType
    enum ImageType : qint64 { FillImage = 0, ObjectMaskImage = 1, ExternalMaskImage = 2 };

    // The bit field of flags kept beside the attributes.
    struct GraphicFlags {
        unsigned fillType : 3 = 0;
        unsigned drawsStroke : 1 = 0;
        unsigned manipulatingBounds : 1 = 0;
    };

    // ---- Operations that subclasses replace, in declaration order ----

    ASGraphic();
    virtual ~ASGraphic();
    ASGraphic(const ASGraphic &) = delete;
    ASGraphic &operator=(const ASGraphic &) = delete;

    // A new graphic of the receiver's class with the receiver's settings, through the setters; the copy
    // has no document and no image file paths (callers follow with copyImageFilePathsFromGraphic).
    // Subclasses call this first and then copy their own fields.
    virtual GraphicPtr copy() const;

    virtual bool isTextBox() const { return false; }
    virtual bool isShape() const { return false; }
    virtual bool isShapeWithText() const { return false; }

    virtual void setBounds(const QRectF &bounds);

    // Renders the graphic on its own into a new image scaled by `scale`. Changes the receiver and does
    // not restore it: meant for graphics that stand on no page (library items, drag images).
    virtual QImage copyToImageWithScale(double scale, double alphaScaleFactor, bool flipVertically, bool isTextBox);

    virtual void scaleOtherSettingsByFactor(double) {}
    virtual void flipHorizontally();
    virtual void flipVertically();
    virtual KnobNumber moveModifierKnob(KnobNumber knob, const QPointF &point, bool constrainProportions);
    virtual void makeNaturalSize();
    virtual bool canDrawStroke() const { return true; }
    virtual bool canDrawFill() const { return true; }
    virtual bool hasNaturalSize() const { return true; }
    virtual bool shouldCreateHiResImageWhenPrinting() const { return fillType() >= 2; }

    virtual QRectF drawingBounds() const;
    virtual QRectF shadowDrawingBoundsWithHandles(bool withHandles) const;

    // The outline in page coordinates before rotation and flips, carrying its line width and dash; an
    // empty path when the graphic has none.
    virtual BezierPath bezierPath() const { return {}; }
    virtual BezierPath bezierPathForStrokeWidth(double) const { return {}; }
    // The outline that hit-testing uses: shapes answer their own (their bezierPathForStrokeWidth with
    // the stroke width in use); any other graphic its bezierPath.
    virtual BezierPath shapeBezierPath() const { return bezierPath(); }

    virtual void setGraphicAlpha(double alpha);

    virtual qint64 arrow1Type() const { return 0; }
    virtual qint64 arrow2Type() const { return 0; }
    virtual void drawArrowsInView(QPainter *, const ASDrawContext &, bool /*drawShadow*/) {}

    // Paints the graphic into the painter in page coordinates, for the target the context names.
    virtual void drawInView(QPainter *painter, const ASDrawContext &context, bool isSelected);

    virtual quint64 knobMask() const;
    virtual QPointF modifierKnob1Point() const { return {}; }
    virtual QPointF modifierKnob2Point() const { return {}; }
    // The selection knobs of the graphic, or for one drawing the outline that marks it as a drop target.
    virtual void drawHandlesInView(QPainter *painter, const ASDrawContext &context);
    // Whether the point (page coordinates) hits the graphic; a selected graphic is also hit on its
    // knobs, whose hit squares keep their size on screen at the view's zoom. Overrides repeat the
    // default zoom of 1.
    virtual bool hitTest(const QPointF &point, bool isSelected, double zoom = 1.0) const;

    virtual bool isEditable() const;
    virtual void startEditingWithEvent(QMouseEvent *event, ASEditingHost *view, bool selectContents);
    virtual void endEditingInView(ASEditingHost *) {}

    virtual QRectF rotatedBounds() const { return rotatedDrawingBounds(); }
    virtual QRectF rotatedDrawingBounds() const;
    virtual bool scaledForPrinting() const { return false; }

    // An image-filled shape can be cropped in place; image graphics answer NO.
    virtual bool isImageCrop() const;

    // The class name written in the property list and answered as the scripting graphic type.
    virtual QString className() const { return QStringLiteral("ASGraphic"); }

    // ---- Creation and copying ----

    void copyImageFilePathsFromGraphic(const ASGraphic &other);

    // ---- Identity ----

    QString graphicType() const { return className(); }

    // ---- Document link ----

    void setDocument(ASDocumentHost *document) { m_document = document; }
    ASDocumentHost *document() const { return m_document; }
    UndoManager *undoManager() const;
    // The index of the page the graphic stands on, kept by its document; -1 when on no page.
    int pageIndex() const { return m_pageIndex; }
    void setPageIndex(int page) { m_pageIndex = page; }

    // ---- Change propagation ----

    void didChange(ASGraphicChange change = ASGraphicChange::Look);
    // Redraws without announcing a change: the cached pictures dropped first when asked (a change of
    // what the graphic shows), no notification, no undo.
    void refreshGraphic(bool clearCache);

    // ---- Geometry ----

    QRectF bounds() const { return m_bounds; }
    void setBoundsNoOtherChanges(const QRectF &bounds);
    static QRectF roundRectToIntegerBoundaries(const QRectF &rect);
    void moveBy(const QPointF &offset);
    void startBoundsManipulation();
    void stopBoundsManipulation();
    bool manipulatingBounds() const { return m_gFlags.manipulatingBounds; }
    QRectF origBounds() const { return m_origBounds; }
    QRectF origGroupBounds() const { return m_origGroupBounds; }

    void setVisiblePageOrigin(const QPointF &origin) { m_visiblePageOrigin = origin; }
    QPointF visiblePageOrigin() const { return m_visiblePageOrigin; }

    void setFlippedHorizontally(bool flag);
    void setFlippedVertically(bool flag);
    bool flippedHorizontally() const { return m_flippedHorizontally; }
    bool flippedVertically() const { return m_flippedVertically; }
    // The resize knob that takes the place of knob (0–8) when the graphic is mirrored.
    static KnobNumber flipKnob(KnobNumber knob, bool horizontal);

    void setRotation(double degrees);
    void setGroupRotation(double degrees);
    double rotation() const { return m_rotationDegrees; }
    double groupRotation() const { return m_groupRotationDegrees; }

    QRectF groupRotatedDrawingBounds() const;
    QRectF groupDrawingBounds() const;

    QPointF rotatedPoint(const QPointF &point, bool groupOnly) const;
    QPointF rotatedPoint(const QPointF &point, const QRectF &bounds, bool groupOnly) const;
    QPointF unrotatedPoint(const QPointF &point, bool groupOnly) const;
    QPointF unrotatedPoint(const QPointF &point, const QRectF &bounds, bool groupOnly) const;
    // The rectangle as a path, turned by rotation + group rotation about center (the rectangle's centre
    // when none is given).
    BezierPath rotatedPathFromRect(const QRectF &rect, const QPointF *center = nullptr) const;

    // The flips-then-rotation transform about the rectangle's centre; nothing when there is nothing to do.
    static std::optional<QTransform> transformForBounds(const QRectF &rect, bool vFlip, bool hFlip, double rotation);
    // Saves the painter's state and applies that transform; answers the guard that restores it when it
    // goes out of scope, empty when nothing was applied (and nothing saved).
    static PainterStateGuard applyTransformForBounds(QPainter *painter, const QRectF &rect, bool vFlip, bool hFlip,
                                                     double rotation);

    // Resolution of an image drawn at a size in points; 72 when it cannot be known.
    static double dpiOfImage(const QImage &image, const QSizeF &drawingSize);

    // ---- Grouping, lock and proportions ----

    void setIsGrouped(bool grouped);
    bool isGrouped() const { return m_isGrouped; }
    void setGroupedChildrenCount(qint64 count);
    qint64 groupedChildrenCount() const { return m_groupedChildrenCount; }
    void setGroupBounds(const QRectF &groupBounds);
    QRectF groupBounds() const { return m_groupBounds; }
    void setLocked(bool locked);
    bool locked() const { return m_locked; }
    void setConstrainProportions(bool constrain);
    bool constrainProportions() const { return m_constrainProportions; }

    // ---- Scripting properties (points, top-left corner with the visible-page origin included) ----

    double xPosition() const { return m_bounds.x(); }
    double yPosition() const { return m_bounds.y(); }
    double width() const { return m_bounds.width(); }
    double height() const { return m_bounds.height(); }
    void setXPosition(double x);
    void setYPosition(double y);
    void setWidth(double width);
    void setHeight(double height);

    // ---- Fill ----

    void setFillType(qint64 fillType);
    qint64 fillType() const { return m_gFlags.fillType; }
    void setFillColor(const QColor &color);
    void setFillColor1(const QColor &color);
    // The stored colours with their alpha multiplied by the graphic alpha; invalid when none is stored.
    QColor fillColor() const;
    QColor fillColor1() const;

    // ---- Stroke ----

    void setDrawsStroke(bool flag);
    bool drawsStroke() const { return m_gFlags.drawsStroke; }
    void setStrokeColor(const QColor &color);
    QColor strokeColor() const;
    void setStrokeLineWidth(double width);
    double strokeLineWidth() const { return m_lineWidth; }
    // Dash entries are in units of the line width; count 0 is a solid line.
    void setLineDash(const std::array<double, 4> &pattern, qint64 count);
    std::array<double, 4> getLineDashPattern() const { return m_lineDashPattern; }
    std::array<double, 4> getLineDashPatternForDrawing() const;
    qint64 lineDashCount() const { return m_lineDashCount; }

    // ---- Opacity ----

    double graphicAlpha() const { return m_graphicAlpha; }

    // ---- Shadow ----

    // −1 (−1.0 for alpha, an invalid colour) leaves that setting as it is.
    void setShadowInfo(qint64 type, qint64 height, qint64 radius, qint64 azimuth, double alpha, const QColor &color);
    // Answers the type; fills every out-parameter that is given.
    qint64 shadowInfo(qint64 *height, qint64 *radius, qint64 *azimuth, double *alpha, QColor *color = nullptr) const;
    qint64 shadowType() const { return m_shadowType; }
    // The drawable shadow, built from the settings at zoom 1; null until a shadow is first switched on.
    // Its offset points y-up, as the platform's shadows do.
    const Shadow *shadow() const { return m_shadow ? &*m_shadow : nullptr; }
    // The shadow as it is cast for a drawing at `zoom`: offset and blur radius are device pixels, so
    // they grow with the zoom and the shadow keeps its size relative to the graphic.
    Shadow shadowAtZoom(double zoom) const;
    // A shadowed fill or stroke is drawn inside a ShadowScope (ShadowScope.h), which starts and stops
    // the shadow below at the zoom of the drawing.

    // ---- Gradient ----

    void setGradientAngle(double angle);
    void setGradientCenter(double center);
    void setGradientCenterSize(double size);
    double gradientAngle() const { return m_gradientAngle; }
    double gradientCenter() const { return m_gradientCenter; }
    double gradientCenterSize() const;
    ASGradientFill *gradientFill() const { return m_gradientFill.get(); }

    // ---- Placeholder ----

    void setIsPlaceholder(bool flag);
    bool isPlaceholder() const { return m_isPlaceholder; }
    void setDrawPlaceholderText(bool flag);
    bool drawsPlaceholderText() const { return m_drawPlaceholderText; }
    void setPlaceholderSizeRatio(double ratio) { m_placeholderSizeRatio = ratio; }
    double placeholderSizeRatio() const { return m_placeholderSizeRatio; }
    void setPlaceholderLabel(const QString &label);
    QString placeholderLabel() const { return m_placeholderLabel; }
    void setPlaceholderLabelPosition(qint64 position);
    qint64 placeholderLabelPosition() const { return m_placeholderLabelPosition; }
    void setPlaceholderLabelIsVertical(bool flag);
    bool placeholderLabelIsVertical() const { return m_placeholderLabelIsVertical; }
    void setPlaceholderTypeString(const QString &type);
    QString placeholderTypeString() const { return m_placeholderTypeString; }
    void setHidePlaceholderOutline(bool flag);
    bool hidePlaceholderOutline() const { return m_hidePlaceholderOutline; }
    // Placeholder colours are used as stored, without the graphic alpha.
    void setPlaceholderColor(const QColor &color);
    QColor placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderPatternIndex(qint64 index);
    qint64 placeholderPatternIndex() const { return m_placeholderPatternIndex; }
    void setPlaceholderLabelColor(const QColor &color);
    QColor placeholderLabelColor() const { return m_placeholderLabelColor; }

    // ---- Canvas hooks ----

    void setIsDragTarget(bool flag) { m_isDragTarget = flag; }
    bool isDragTarget() const { return m_isDragTarget; }
    void setEffectLocationKnobType(qint64 type, qint64 effectIndex);
    qint64 effectLocationKnobType() const { return m_effectLocationKnobType; }
    qint64 effectIndexForEffectKnob() const { return m_effectIndexForEffectKnob; }

    // ---- Drawing ----

    // The placeholder prompt, for a placeholder that shows one; drawInView calls it only when drawing
    // into a view.
    void drawPlaceholderText(QPainter *painter);
    // The image fill composed at the graphic's size, transparent outside the outline, for a drawing at
    // `zoom`; null without a fill image.
    QImage fillImage(double zoom = 1.0);
    // The colour-mask overlay as it is drawn over the fill; null without one.
    QImage colorMaskImage();
    // The gradient painter, made from the current settings on first use. Its colours are taken afresh
    // each time, so a change of the graphic's opacity reaches a gradient made earlier.
    ASGradientFill *gradientFillForDrawing();

    // ---- Knobs and hit-testing ----

    // The knob whose hit square holds the point (0 for none), for a view at `zoom`: the squares keep
    // their size on screen. Modifier and effect-location knobs are tested before the resize knobs, so
    // they win where they overlap.
    KnobNumber knobUnderPoint(const QPointF &point, double zoom = 1.0) const;
    // Where a knob (1–10, 12–15) sits, turned with the graphic; on the group bounds for a group parent.
    QPointF knobPoint(KnobNumber knob) const;
    // One knob image at an already turned point; the images keep their screen size at the context's zoom.
    void drawHandleAtPoint(QPainter *painter, const QPointF &point, const ASDrawContext &context) const;
    void drawModifierHandleAtPoint(QPainter *painter, const QPointF &point, const ASDrawContext &context) const;
    void drawEffectLocationHandleAtPoint(QPainter *painter, const QPointF &point, qint64 knobIndex,
                                         const ASDrawContext &context) const;
    // Location 0–3 of the effect whose knobs are shown, in unrotated page coordinates: where the
    // effect is drawn, so a knob stays over what it moves.
    QPointF effectLocationKnobPointForIndex(qint64 index) const;
    // Whether the rendered picture an effect works on is shown mirrored across (first) and up and
    // down (second) on the page, by the graphic's flips or the fill's, as its scaling mode draws it.
    std::pair<bool, bool> effectPictureMirrors() const;

    // ---- Image fill and image files ----

    QImage imageOfType(qint64 type) const;
    QString imageFilePathOfType(qint64 type) const;
    QImage cachedImageOfType(qint64 type) const { return type == FillImage ? m_cachedImage : QImage(); }
    void setImage(const QImage &image, qint64 type);
    void setImageFile(const QString &path, qint64 type);
    void setImageFilePath(const QString &path, bool copyImageFile, bool locateMask, qint64 type);
    void locateMaskForFile(const QString &imagePath);
    // Turns the three image paths into files of the document: the file of that name in the package when
    // there is one, else that name in the written auto-recover copy. Only a path's last component is
    // used, so a stored path never leads outside the two; without a document nothing changes.
    void createFullImagePaths();
    void saveOriginalImage();
    void restoreOriginalImage();
    QImage origImage() const { return m_origImage; }
    // The fill image as it was set or reduced, before any mask went onto it: what a reduced copy of
    // the picture is stored as, so that opening the page masks it once.
    QImage unmaskedFillImage() const { return m_unmaskedFillImage.isNull() ? m_image : m_unmaskedFillImage; }
    // Lays the object mask and then the external mask onto the unmasked fill image again, as after
    // the picture was read anew.
    void applyMasksToFillImage();
    void clearCachedImage();

    // Renders the fill image into the cache unless it holds a rendering that serves `zoom` (one made
    // at that zoom, one made for print, or the picture itself where nothing needed rendering): at its
    // own size x zoom in scaling modes 0 and 1, at the size at which its cropped part fills the graphic
    // x zoom in the others; for print at the source's full resolution. Crop rectangles that were never
    // set become the whole picture first.
    virtual void recacheImage(bool aboutToPrint, double zoom = 1.0);
    // The picture renderings for the screen at `pixels` are made from: a reduced copy of the fill
    // image kept for them, or the fill image itself (a picture that is not at least twice the size in
    // both directions, a vector picture, a rendering for print or inside an off-screen drawing's
    // rendition). The copy is the largest halving, quartering, … of the picture that still covers
    // `pixels` (or the next larger one, when it is kept), made with area averaging, so that a resize
    // or a zoom renders from a few hundred thousand pixels, not from the photo's millions. The
    // halvings made are kept as a chain while the picture stays the same: a level asked for again is
    // there already, a smaller one is made from the next larger one kept (a quarter of its work), and
    // only a level larger than any kept is made from the whole picture. Levels more than two above
    // the one asked for are let go, so the chain holds at most a third more than its largest level
    // and spans the crop panel's fourfold zoom; a new picture drops it.
    QImage screenRenderingSource(const QSizeF &pixels);
    // The reduced copy screen renderings are made from now; null while they are made from the fill
    // image itself.
    QImage keptScreenSource() const;
    // The rendered fill image and its filter-space form, rendered first when needed.
    virtual QImage transformedImage(bool aboutToPrint, double zoom = 1.0);
    QImage transformedCImage(bool aboutToPrint, double zoom = 1.0);
    // The size of the whole fill image at which the part under the shape fills the graphic's bounds, at
    // `zoom`; the bounds size x zoom when the crop rectangles are unset.
    QSizeF croppedImageSizeForZoomFactor(double zoom) const;
    // `image` scaled with the Lanczos-3 filter to `width` x `height` pixels, its extent moved to the
    // origin; null when it cannot be made (a null image, a size that is not above 0).
    static ImageBuffer scaleImage(const ImageBuffer &image, double width, double height);

    void getCropImageBounds(QRectF *imageBounds, QRectF *shapeBounds) const;
    void setCropImageBounds(const QRectF &imageBounds, const QRectF &shapeBounds);

    void setFillImageScaling(qint64 scaling);
    qint64 fillImageScaling() const { return m_fillImageScaling; }
    void setFillImageTransparency(double transparency);
    double fillImageTransparency() const { return m_fillImageTransparency; }
    void setFillImageRotation(double rotation, bool flippedHorizontally, bool flippedVertically);
    void getFillImageRotation(double *rotation, bool *flippedHorizontally, bool *flippedVertically) const;
    void setOrigShapeRotation(double rotation, bool flippedHorizontally, bool flippedVertically);
    void getOrigShapeRotation(double *rotation, bool *flippedHorizontally, bool *flippedVertically) const;

    void setDownsampleFillImage(bool flag) { m_downsampleFillImage = flag; }
    bool downsampleFillImageEnabled() const { return m_downsampleFillImage; }
    void downsampleFillImage(bool reload);
    void setImageWasDownsampled(bool flag) { m_imageWasDownsampled = flag; }
    bool imageWasDownsampled() const { return m_imageWasDownsampled; }
    void setDownSampledImageWasResampled(bool flag) { m_downSampledImageWasResampled = flag; }
    bool downSampledImageWasResampled() const { return m_downSampledImageWasResampled; }
    bool downSampledImageBoundsWereChanged() const { return m_downSampledImageBoundsWereChanged; }

    // ---- Masks and colour mask ----

    // Rewrites the fill image with the mask's brightness as alpha (colour premultiplied).
    void applyMask(const QImage &mask, bool isObjectMask);
    // The picture with the mask's brightness as its alpha, as applyMask makes it; the graphic is unchanged.
    QImage maskedImage(const QImage &picture, const QImage &mask, bool isObjectMask) const;
    void setMaskImage(const QImage &maskImage);
    QImage maskImage() const { return m_maskImage; }
    qint64 colorMaskType() const { return m_colorMaskType; }
    void colorMaskType(qint64 *type, qint64 *size, qint64 *softness, qint64 *opacity, qint64 *offset,
                       qint64 *angle) const;
    void setColorMaskType(qint64 type, qint64 size, qint64 softness, qint64 opacity, qint64 offset, qint64 angle);
    void updateColorMask();

    // ---- Image adjustments (0 is neutral) ----

    void setBrightness(double value);
    void setContrast(double value);
    void setHue(double value);
    void setSaturation(double value);
    void setSharpness(double value);
    void setExposure(double value);
    double brightness() const { return m_brightness; }
    double contrast() const { return m_contrast; }
    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double sharpness() const { return m_sharpness; }
    double exposure() const { return m_exposure; }

    // ---- Image effects ----

    // 65535 for a modifier, x 4294967295.0 for a location and an invalid colour stand for the kind's default.
    void addEffect(qint64 kind, qint64 modifier0, qint64 modifier1, qint64 modifier2, qint64 modifier3,
                   qint64 modifier4, qint64 modifier5, const QPointF &location0, const QPointF &location1,
                   const QPointF &location2, const QPointF &location3, const QColor &color, bool notifyHUD);
    void removeEffectAtIndex(qint64 index, bool notifyHUD);
    void copyImageEffectsFromGraphic(const ASGraphic &other);
    qint64 indexOfEffect(qint64 kind) const;   // the last effect of that kind, or -1
    qint64 numEffects() const { return m_effects.size(); }
    // The live dictionary; nullptr past the end.
    QVariantMap *effectDictionaryAtIndex(qint64 index);
    const QVariantMap *effectDictionaryAtIndex(qint64 index) const;

    // ---- Filters, effect editing and the effects renderer ----
    //
    // The filters of the adjustments exist exactly while their adjustment is not neutral (both
    // sharpness filters may exist after a change of sign without passing 0; only the one of the
    // current sign renders). Every effect has a filter list, empty for the tint, kind 23 and numbers
    // that are no kind, so the two lists stay aligned by index.
    const ASImageFilter *colorControlsFilter() const { return m_colorControlsFilter.get(); }
    const ASImageFilter *hueFilter() const { return m_hueFilter.get(); }
    const ASImageFilter *sharpnessFilter() const { return m_sharpnessFilter.get(); }
    const ASImageFilter *blurFilter() const { return m_blurFilter.get(); }
    const ASImageFilter *exposureFilter() const { return m_exposureFilter.get(); }
    // That effect's filters; nullptr past the end.
    const QList<std::shared_ptr<ASImageFilter>> *effectFilterSubarrayAtIndex(qint64 index) const;

    // Undoable edits of one effect; an index past the end changes nothing.
    void setEffectModifier(qint64 value, const QString &key, qint64 effectIndex, bool notifyHUD);
    void setEffectColor(const QColor &color, qint64 effectIndex, bool notifyHUD);
    void setEffectLocation(const QPointF &unitPoint, const QString &key, qint64 effectIndex);

    // The location knobs: the knob type as it takes effect (0 while the knob's effect index names no
    // effect), the start of a drag, and a drag step (knobs 12–15; answers the knob).
    qint64 effectLocationKnobTypeInForce() const;
    void saveOriginalEffectLocations();
    KnobNumber moveEffectKnob(KnobNumber knob, const QPointF &point, bool constrainProportions);
    static QPointF pinPoint(const QPointF &point, const QRectF &rect);

    // The grey mask of a mask effect, y up, over the rectangle (0, 0, size): white where the picture
    // shows. Shapes 0–7 (ellipse, rectangle, circle, square, diamond, rounded rectangle, triangle,
    // right triangle) or the graphic's own mask picture; blurred, reversed and turned by quarter turns.
    ImageBuffer imageForMaskEffectOfSize(const QSize &size, const QRectF &maskRect, double blur, bool reversed,
                                         qint64 rotation, qint64 shape) const;
    // Builds the colour-mask overlay when there is a colour mask and no overlay yet.
    void createColorMask();

    // Renders the source through the adjustments and effects into the cache: for the screen at the
    // final size (cachedCIImage), for print at the source's full resolution (cachedImage, a bitmap).
    // `zoom` is the drawing's, at which a vector source is rasterised first.
    void applyEffectsToImage(const QImage &source, bool isCroppedImage, const QSizeF &finalImageSize,
                             bool aboutToPrint, double zoom = 1.0);
    // A rendered result as a bitmap (y turned down for drawing), the part from the offset on.
    static QImage bitmapImageRepFromCIImage(const ImageBuffer &image, const QPointF &offset);
    QImage cachedCIImage() const { return m_cachedCIImage; }
    QPointF perspectiveDrawingOffset() const { return m_perspectiveDrawingOffset; }
    void setSkipImageEffects(bool flag) { m_skipImageEffects = flag; }
    bool skipImageEffects() const { return m_skipImageEffects; }

    // ---- Renditions ----
    //
    // What the image fill is drawn from and renders into, as one value: the fill picture, what the
    // adjustments and effects made of it, and what that rendering was made for. The graphic keeps the
    // one the screen draws. A drawing off screen (a print, an export, a preview) swaps in its own for
    // its length (ASRenditionStore), so that what it renders at the output's zoom and resolution, and a
    // photo read again at the output's resolution, never take the place of what the screen shows.
    struct Rendition {
        QImage image;            // the fill picture
        QImage cachedImage;
        QImage cachedCIImage;
        QPointF perspectiveDrawingOffset;
        double zoom = 0.0;       // the zoom the cache was rendered at; 0 when it serves every zoom
        bool forPrint = false;   // rendered at the source's full resolution
        // Renders from the fill picture itself, never from a reduced copy for the screen: what every
        // off-screen drawing does, so that prints and exports keep the picture's whole detail.
        bool fullPicture = true;
    };
    // Exchanges the graphic's rendition with `other`.
    void swapRendition(Rendition &other);
    // The fill picture as the screen copy was made from its file, but at `dpi`: null when the picture
    // in memory already has that much detail (it was never reduced, or not below `dpi`) or the file
    // cannot be read again. The object mask is on it, as on the screen copy.
    QImage fillImageAtResolution(double dpi) const;

    // ---- Property-list form (GraphicPropertyList) ----
    //
    // The flat dictionary of one graphic is its only stored and carried form: page contents, graphics
    // pasteboard data and the libraries all hold these dictionaries. Numbers are strings in the C locale
    // ("%d", "%.2f", "%f", read back at single precision), flags "YES"/"NO", rectangles and points in
    // their string forms, colours archived, images as data or as the path of their file; "Bounds" and a
    // grouped graphic's "GroupBounds" are relative to the visible-page origin.
    //
    // Subclasses that have keys of their own override both halves and call the base first: the writer
    // adds its keys after the base keys in the same dictionary, the reader applies its keys after the
    // base reader has finished (so base defaults and keys are in place). The class table holds:
    // ASGraphic, ASImage, ASTextArea, ASShape, ASLine, ASCurvedLine, ASModifiedShape,
    // ASRoundedRect, ASReverseRoundedRect, ASOneRoundCorner, ASTwoRoundCorner, ASTwoRoundCorner2,
    // ASReverseTwoRoundCorner, ASThreeRoundCorner, ASPolygon, ASCross, ASStarPolygon, ASArcEndRect,
    // ASGear, ASWedge, ASIsocelesTrapezoid, ASArrowHead, ASArrow, ASCircle, ASRectangle, ASTriangle,
    // ASRightTriangle, ASSemiCircle, ASStar, ASDiamond, ASCloud, ASFlowDocument, ASSpeechBubble.
    // They are listed in one table, in ASGraphicRegistry.cpp; a new graphic class is added there.

    // The keys in write order, in a new dictionary that keeps that order for the text forms.
    virtual PlistDictionary propertyListRepresentation() const;
    // Applies a dictionary to a graphic just made, with no document. Reads no file: image paths are
    // only recorded; the page's loader resolves them inside its own package.
    virtual void loadPropertyListRepresentation(const QVariantMap &dictionary);
    // A new graphic of the class the dictionary names under "Class" (or that name with "AS" in front),
    // loaded from the dictionary; null for no name or a name that is no graphic class.
    static GraphicPtr graphicWithPropertyListRepresentation(const QVariantMap &dictionary);
    // The dictionary in the old-style text form of property lists.
    QString description() const;

    using GraphicFactory = GraphicPtr (*)();
    // Adds a class to the table (tests register probes); later registrations of a name replace
    // earlier ones.
    static void registerGraphicClass(const QString &className, GraphicFactory factory);
    // The factory registered under exactly that name, or null.
    static GraphicFactory graphicClassNamed(const QString &className);
    struct ClassRegistration {
        ClassRegistration(const QString &className, GraphicFactory factory);
    };

    // A picture made from stored image data (PNG, TIFF, JPEG, PDF, …), null when the data makes none or
    // would be too large to decode. PDF and EPS data are also handed back in vectorData, the form in
    // which they are written again; EPS has no renderer here, so it gives vector data but no picture.
    static QImage imageFromData(const QByteArray &data, QByteArray *vectorData = nullptr);
    // A picture read from an image file, the one reader for picture files of graphics and of the page
    // package: bitmaps (turned upright by their orientation tag) through the image reader, PDF files
    // through the PDF picture, whose bytes are handed back in vectorData as imageFromData does. Null
    // when the file makes no picture, is too large, or cannot be read.
    static QImage readImageFile(const QString &path, QByteArray *vectorData = nullptr);
    // The PDF or EPS bytes the current fill image was made from, written as "FillImage" in place of a
    // bitmap. The bytes belong to the fill image in force when they are set (its unmasked copy when
    // there is one) and are dropped from use as soon as another picture takes its place.
    void setFillImageSourceData(const QByteArray &data);
    QByteArray fillImageSourceData() const;

protected:
    // Registers the inverse of a change on the document's undo manager; nothing without one. The closure
    // receives the graphic (kept alive by the undo stack) and calls the same setter with the old value.
    void registerUndo(std::function<void(ASGraphic &)> inverse);
    // A fresh graphic of the receiver's class with its defaults: what copy() starts from. Every subclass
    // answers its own class.
    virtual GraphicPtr newGraphicOfSameClass() const;
    // Whether the rendered fill image in the cache serves a drawing at `zoom`; and, after rendering,
    // what it was rendered for (a cache that is the picture itself serves every zoom).
    bool cacheServes(double zoom) const;
    void noteCacheRenderedFor(double zoom, bool forPrint);

    // Fields in their declared order.
    double m_rotationDegrees = 0.0;
    double m_groupRotationDegrees = 0.0;
    double m_graphicAlpha = 1.0;
    QColor m_fillColor;
    QColor m_fillColor1;
    QImage m_image;
    QImage m_origImage;
    QImage m_unmaskedFillImage;  // null until a mask has gone onto the fill image; see unmaskedFillImage()
    QImage m_objectMask;
    QImage m_externalMask;
    QImage m_cachedImage;
    QImage m_cachedCIImage;
    double m_cachedImageZoom = 0.0;       // what the cache was rendered for (see Rendition)
    bool m_cachedImageForPrint = false;
    bool m_rendersFromFullPicture = false;  // see Rendition::fullPicture
    // The halvings of the fill image kept for screen renderings by how many times each is halved (see
    // screenRenderingSource), the cache key of the fill image they were made from, and the level
    // renderings are made from now (0: the fill image itself).
    std::map<int, QImage> m_screenLevels;
    qint64 m_screenSourceOf = 0;
    int m_screenSourceLevel = 0;
    QString m_imageFilePath;
    QString m_objectMaskFilePath;
    QString m_externalMaskFilePath;
    QImage m_maskImage;
    QRectF m_origCropImageBounds;
    QRectF m_origCropGraphicBounds;
    QPointF m_visiblePageOrigin;
    std::shared_ptr<ASGradientFill> m_gradientFill;  // made by the first gradient drawing
    ASDocumentHost *m_document = nullptr;            // not owned
    int m_pageIndex = -1;
    QRectF m_bounds;
    QRectF m_origBounds;
    bool m_flippedHorizontally = false;
    bool m_flippedVertically = false;
    double m_lineWidth = 1.0;
    QColor m_strokeColor;
    GraphicFlags m_gFlags;
    std::array<double, 4> m_lineDashPattern{};
    qint64 m_lineDashCount = 0;
    std::optional<Shadow> m_shadow;  // the platform shadow, made when a shadow is first switched on
    qint64 m_shadowType = 0;
    qint64 m_shadowHeight = 3;
    qint64 m_shadowRadius = 3;
    qint64 m_shadowAzimuth = 90;
    double m_shadowAlpha = 0.25;
    QColor m_shadowColor;
    double m_gradientAngle = 0.0;
    double m_gradientCenter = 1.0;
    double m_gradientCenterSize = 0.0;
    bool m_locked = false;
    bool m_isGrouped = false;
    qint64 m_groupedChildrenCount = 0;
    QRectF m_groupBounds;
    QRectF m_origGroupBounds;
    bool m_constrainProportions = false;
    bool m_isDragTarget = false;
    qint64 m_fillImageScaling = 2;
    double m_fillImageTransparency = 1.0;
    double m_fillImageRotation = 0.0;
    bool m_fillImageFlippedHorizontally = false;
    bool m_fillImageFlippedVertically = false;
    double m_origShapeRotation = 0.0;
    bool m_origShapeFlippedHorizontally = false;
    bool m_origShapeFlippedVertically = false;
    double m_brightness = 0.0;
    double m_contrast = 0.0;
    double m_hue = 0.0;
    double m_saturation = 0.0;
    double m_sharpness = 0.0;
    double m_exposure = 0.0;
    std::shared_ptr<ASImageFilter> m_colorControlsFilter;
    std::shared_ptr<ASImageFilter> m_hueFilter;
    std::shared_ptr<ASImageFilter> m_sharpnessFilter;
    std::shared_ptr<ASImageFilter> m_blurFilter;
    std::shared_ptr<ASImageFilter> m_exposureFilter;
    QList<QVariantMap> m_effects;                                 // EffectDictionary, in application order
    QList<QList<std::shared_ptr<ASImageFilter>>> m_effectFilters; // parallel to m_effects
    qint64 m_effectIndexForEffectKnob = 0;
    qint64 m_effectLocationKnobType = 0;
    QPointF m_origEffectLocation0;
    QPointF m_origEffectLocation1;
    QPointF m_origEffectLocation2;
    QPointF m_origEffectLocation3;
    QPointF m_perspectiveDrawingOffset;
    bool m_isPlaceholder = false;
    bool m_drawPlaceholderText = false;
    double m_placeholderSizeRatio = 0.0;
    QString m_placeholderLabel;
    qint64 m_placeholderLabelPosition = 0;
    bool m_placeholderLabelIsVertical = false;
    QString m_placeholderTypeString;
    bool m_hidePlaceholderOutline = false;
    QColor m_placeholderColor;
    qint64 m_placeholderPatternIndex = 0;
    QColor m_placeholderLabelColor;
    qint64 m_colorMaskType = 0;
    qint64 m_colorMaskSize = 0;
    qint64 m_colorMaskSoftness = 0;
    qint64 m_colorMaskOpacity = 0;
    qint64 m_colorMaskOffset = 0;
    qint64 m_colorMaskAngle = 0;
    QImage m_colorMaskImage;
    bool m_imageWasDownsampled = false;
    bool m_downSampledImageWasResampled = false;
    bool m_downSampledImageBoundsWereChanged = false;
    bool m_downsampleFillImage = true;
    bool m_skipImageEffects = false;
    // Vector source of the fill image (property-list form): the bytes and the cache key of the picture
    // made from them. A null picture has key 0, so EPS bytes without a picture stay attached too.
    QByteArray m_fillImageSourceData;
    qint64 m_fillImageSourceKey = 0;

    // What hit-testing built from the outline (ASGraphicKnobs.cpp), kept with the state it was built
    // from, so that a press does not build every graphic's outline again. It is used only while that
    // state is unchanged and no change has been announced since: didChange, refreshGraphic,
    // clearCachedImage and the bounds setters forget it, and so do the setters of subclass state that
    // announce nothing. `detail` holds whatever else a subclass's outline depends on. Hit-testing runs
    // on the main thread only; the cache is not shared between threads.
    struct HitOutline {
        bool valid = false;
        QRectF bounds;
        double rotation = 0.0;
        double groupRotation = 0.0;
        double lineWidth = 0.0;
        bool flippedHorizontally = false;
        bool flippedVertically = false;
        bool drawsStroke = false;
        std::array<double, 8> detail{};
        BezierPath outline;  // as the point is tested against it: mirrored or turned already
        BezierPath extra1;   // outlines tested beside it (a line's arrows)
        BezierPath extra2;
    };
    // The kept outline when it was built from the graphic as it stands, with that detail; else null.
    const HitOutline *keptHitOutline(const std::array<double, 8> &detail = {}) const;
    // Keeps outlines built from the graphic as it stands now and answers them.
    const HitOutline &keepHitOutline(BezierPath outline, BezierPath extra1 = {}, BezierPath extra2 = {},
                                     const std::array<double, 8> &detail = {}) const;
    void forgetHitOutline() const { m_hitOutline.valid = false; }
    // Whether the point lies beyond the circle that holds the rectangle however it is turned about its
    // centre (with a point of room): such a point misses every outline inside the turned rectangle.
    static bool beyondTurnedReach(const QRectF &rect, const QPointF &point);
    mutable HitOutline m_hitOutline;

private:
    friend class ShadowScope;
    // The shadow's bracket: draw with the painter that start answers until stop. With the shadow off
    // the answer is the painter itself and nothing is cast. The shadow is cast at `zoom`.
    QPainter *startShadow(QPainter *painter, const QRectF &drawingBounds, double zoom);
    void stopShadow();

private:
    void setAdjustment(double &field, void (ASGraphic::*setter)(double), double value);
    void updateAdjustmentFilters();
    // The add operation at an index of the list (the end for an add, the old index for an undone removal).
    void insertEffect(qint64 index, qint64 kind, const std::array<qint64, 6> &modifiers,
                      const std::array<QPointF, 4> &locations, const QColor &color, bool notifyHUD);
    void rebuildShadow();
    // Keep an existing gradient fill object in step with the settings: the type and the parameters as
    // the accessors give them, or with the centre size as stored (what a change of the centre hands over).
    void updateGradientFillType();
    void updateGradientFillCenter();
    void updateGradientFillColors(const QColor &start, const QColor &end);
};
