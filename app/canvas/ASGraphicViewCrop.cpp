// Crop and mask mode on the canvas: entering it (a temporary rectangle or the user's shape or text box
// as the frame), adjusting the picture inside the frame, finishing it into an image crop, cancelling
// it, uncropping an image crop back into a picture, cropping one again, and opening the mask tools.
//
// Undo. The mode holds one explicit undo group open from its entry to its end, so every change made
// in between, over however many events, is part of one step: finishing names it "Crop", cancelling
// names nothing. A recrop opens that group before it uncrops, so uncrop and crop undo together.
// Anything else that would work on the undo stack while the group is open finishes the crop first
// (finishCropInProgress), or the undo manager would close and undo the mode's group under a canvas
// and an inspector that still crop.
//
// Order on the layer. The frame stands directly in front of the picture for the length of the mode
// (the document's moveGraphic counts its target before the removal), and the picture an uncrop makes
// goes directly behind its frame.
#include "ASGraphicView.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASGraphic.h"
#include "ASGraphicViewClient.h"
#include "ASImage.h"
#include "ASInspectorHost.h"
#include "ASRectangle.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "UndoManager.h"

#include <cmath>
#include <utility>

namespace {

const QString PhotoType = QStringLiteral("Photo");
const QString PaperType = QStringLiteral("Paper");
const QString AlphabetType = QStringLiteral("Alphabet");
const QString UndoStringsTable = QStringLiteral("UndoStrings");

// A placeholder of one letter (or another type the type menu indents under "Alphabet"): the picture
// is fitted to it on entry.
bool isLetteredPlaceholder(const ASGraphic &frame)
{
    const QString type = frame.placeholderTypeString();
    return frame.isPlaceholder() && !type.isEmpty() && type != PhotoType && type != PaperType && type != AlphabetType;
}

double positiveDegrees(double degrees)
{
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// The image-kind settings of one graphic handed to another: the file when there is one (read again,
// at full size), else the picture itself; the fill image always, the masks only when there are any.
// A file that cannot be read again leaves the picture the source holds rather than nothing.
void copyImageOfType(const ASGraphic &from, ASGraphic &to, qint64 type)
{
    const QString path = from.imageFilePathOfType(type);
    const QImage image = from.imageOfType(type);
    if (!path.isEmpty()) {
        to.setImageFilePath(path, true, false, type);
        if (to.imageOfType(type).isNull() && !image.isNull())
            to.setImage(image, type);
        return;
    }
    if (type == ASGraphic::FillImage || !image.isNull())
        to.setImage(image, type);
}

void copyAdjustments(const ASGraphic &from, ASGraphic &to)
{
    to.setBrightness(from.brightness());
    to.setContrast(from.contrast());
    to.setHue(from.hue());
    to.setSaturation(from.saturation());
    to.setSharpness(from.sharpness());
    to.setExposure(from.exposure());
    to.copyImageEffectsFromGraphic(from);
}

}  // namespace

// ---- Geometry

QRectF ASGraphicView::quarterTurnedRect(const QRectF &frame)
{
    return QRectF(frame.x() + (frame.width() - frame.height()) / 2.0, frame.y() + (frame.height() - frame.width()) / 2.0,
                  frame.height(), frame.width());
}

bool ASGraphicView::placeholderTurnsImage(const QSizeF &frame, const QSizeF &image)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return false;
    const bool elongated = frame.width() / frame.height() > 1.3 || frame.height() / frame.width() > 1.3;
    const bool frameWide = frame.width() > frame.height();
    const bool imageWide = image.width() > image.height();
    return elongated && frameWide != imageWide;
}

QRectF ASGraphicView::frameForRatio(const QRectF &image, double ratio)
{
    const double x = image.x();
    const double y = image.y();
    const double w = image.width();
    const double h = image.height();
    // The ratio is read in the picture's orientation: a portrait picture takes it upright.
    if (h > w)
        ratio = 1.0 / ratio;
    if (w / ratio > h)
        return QRectF(x + (w - ratio * h) / 2.0, y, ratio * h, h);
    return QRectF(x, y + (h - w / ratio) / 2.0, w, w / ratio);
}

// ---- The mode's undo group and the inspector

void ASGraphicView::openCropUndoGroup()
{
    if (m_cropUndoGroupOpen)
        return;
    if (UndoManager *undo = undoManager()) {
        undo->beginUndoGrouping();
        m_cropUndoGroupOpen = true;
    }
}

void ASGraphicView::closeCropUndoGroup()
{
    UndoManager *undo = undoManager();
    if (m_cropUndoGroupOpen && undo && undo->groupingLevel() > 0)
        undo->endUndoGrouping();
    m_cropUndoGroupOpen = false;
}

void ASGraphicView::closePostCropGroup()
{
    if (m_postCropGroupedGraphics.isEmpty())
        return;
    const GraphicList members = std::exchange(m_postCropGroupedGraphics, {});
    clearSelection();
    for (const GraphicPtr &g : members)
        selectGraphic(g);
    group(nullptr);
    setUndoActionName("Crop");
    if (UndoManager *undo = undoManager(); undo && undo->groupingLevel() > 0)
        undo->endUndoGrouping();
}

void ASGraphicView::tellInspectorCropTools(bool force, bool showConstrainTools)
{
    if (ASInspectorHost *inspector = ASApplicationContext::current().ASSmartInspector)
        inspector->forceSelectCropTools(force, showConstrainTools);
}

// ---- Entering

void ASGraphicView::cropUncrop(QObject *)
{
    switch (cropUncropCommandType()) {
    case 1:
        crop(false);
        break;
    case 2:
        uncrop(false);
        break;
    default:
        break;
    }
}

void ASGraphicView::crop(bool onImageFrame)
{
    ASDocument *doc = document();
    const GraphicList unlocked = selectedGraphics(false);
    if (!doc || isCropping() || cropUncropCommandType() != 1)
        return;
    const GraphicPtr image = unlocked.first();
    const qsizetype imageIndex = indexInSelectedLayer(image.get());
    if (imageIndex < 0)
        return;
    openCropUndoGroup();
    auto frame = std::make_shared<ASRectangle>();
    setImageGraphicForCrop(image, frame, 0, false);
    frame->setDrawsStroke(false);
    frame->setFillType(0);
    const QRectF b = image->bounds();
    if (onImageFrame) {
        frame->setBounds(b);
        frame->setRotation(image->rotation());
    } else {
        const QSizeF size(b.width() / 1.5, b.height() / 1.5);
        frame->setBounds(QRectF(b.center() - QPointF(size.width() / 2.0, size.height() / 2.0), size));
    }
    frame->setVisiblePageOrigin(m_visiblePageRect.topLeft());
    // Directly in front of the picture: inserted at its index, the picture moves one back.
    doc->insertGraphic(frame, int(imageIndex), doc->selectedLayerIndex(), int(m_multitextPageNum));
    NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, frame.get());
    cropImage(image, frame, false);
}

void ASGraphicView::cropWithShape(QObject *)
{
    if (isCropping() || cropWithShapeCommandType() <= 0)
        return;
    const GraphicList unlocked = selectedGraphics(false);
    const bool firstIsImage = dynamic_cast<ASImage *>(unlocked.at(0).get()) != nullptr;
    const GraphicPtr image = firstIsImage ? unlocked.at(0) : unlocked.at(1);
    const GraphicPtr frame = firstIsImage ? unlocked.at(1) : unlocked.at(0);
    openCropUndoGroup();

    const QString type = frame->placeholderTypeString();
    m_hasOrigPlaceholderImageBounds = false;
    if (isLetteredPlaceholder(*frame)) {
        image->setConstrainProportions(false);
        m_origPlaceholderImageBounds = image->bounds();
        m_hasOrigPlaceholderImageBounds = true;
        invalidateGraphic(image.get());
        const QRectF f = frame->bounds();
        if (placeholderTurnsImage(f.size(), image->bounds().size())) {
            image->setRotation(frame->rotation() - 90.0);
            image->setBounds(quarterTurnedRect(f));
        } else {
            image->setBounds(f);
        }
    }
    if (type == AlphabetType)
        image->setConstrainProportions(true);
    else if (type == PaperType)
        image->setConstrainProportions(false);
    cropImage(image, frame, true);
}

void ASGraphicView::cropImage(const GraphicPtr &image, const GraphicPtr &shape, bool usingShapeOrText)
{
    ASDocument *doc = document();
    if (!doc || !image || !shape)
        return;
    openCropUndoGroup();
    setImageGraphicForCrop(image, shape, shape->fillType(), usingShapeOrText);
    shape->setFillType(0);
    const qsizetype imageIndex = indexInSelectedLayer(image.get());
    const qsizetype shapeIndex = indexInSelectedLayer(shape.get());
    if (imageIndex >= 0 && shapeIndex >= 0 && shapeIndex != imageIndex - 1)
        doc->moveGraphic(shape, int(imageIndex), doc->selectedLayerIndex(), int(m_multitextPageNum));
    if (auto *picture = dynamic_cast<ASImage *>(image.get()))
        picture->setTemporaryCropGraphic(shape);
    invalidateGraphic(image.get());
    invalidateGraphic(shape.get());
    selectGraphic(m_recropping ? image : shape);
    deselectGraphic(shape.get());
    tellInspectorCropTools(true, !m_recropping);
}

// ---- Adjusting

void ASGraphicView::zoomCroppedImageToWidth(double width)
{
    const GraphicPtr image = croppingImage();
    if (!image || !std::isfinite(width) || width <= 0)
        return;
    const QRectF b = image->bounds();
    if (b.width() <= 0)
        return;
    const double height = width * b.height() / b.width();
    invalidateGraphic(image.get());
    image->setBounds(QRectF(b.x() - (width - b.width()) / 2.0, b.y() - (height - b.height()) / 2.0, width, height));
    invalidateGraphic(image.get());
}

void ASGraphicView::rotateCroppedImageByDegrees(double degrees)
{
    const GraphicPtr image = croppingImage();
    if (!image || !std::isfinite(degrees))
        return;
    invalidateGraphic(image.get());
    image->setRotation(std::trunc(degrees));
    invalidateGraphic(image.get());
}

void ASGraphicView::constrainCropImageProportions(bool flag)
{
    const GraphicPtr image = croppingImage();
    if (!image)
        return;
    image->setConstrainProportions(flag);
    const GraphicPtr frame = croppingShape();
    if (flag && frame && m_hasOrigPlaceholderImageBounds && isLetteredPlaceholder(*frame) && !frame->isTextBox()) {
        invalidateGraphic(image.get());
        image->setBounds(m_origPlaceholderImageBounds);
        invalidateGraphic(image.get());
    }
}

void ASGraphicView::constrainCropProportionsToRatio(double ratio)
{
    const GraphicPtr image = croppingImage();
    const GraphicPtr frame = croppingShape();
    if (!image || !frame)
        return;
    if (ratio == 0) {
        frame->setConstrainProportions(false);
        return;
    }
    // No usable ratio (a custom one of 0 or below, or not a number) leaves the frame as it is.
    if (!std::isfinite(ratio) || ratio < 0 || image->bounds().isEmpty())
        return;
    invalidateGraphic(frame.get());
    frame->setBounds(frameForRatio(image->bounds(), ratio));
    frame->setConstrainProportions(true);
    invalidateGraphic(frame.get());
    invalidateGraphic(image.get());
}

void ASGraphicView::tileCroppedImage(bool flag)
{
    m_tileCroppedImage = flag;
    const GraphicPtr image = croppingImage();
    const GraphicPtr frame = croppingShape();
    if (!flag || !image || !frame)
        return;
    const QRectF i = image->bounds();
    const QRectF f = frame->bounds();
    if (i.width() > f.width() && i.height() > f.height()) {
        invalidateGraphic(frame.get());
        frame->setBounds(i);
        invalidateGraphic(frame.get());
    }
}

// ---- Leaving

bool ASGraphicView::finishCropInProgress()
{
    if (!isCropping())
        return false;
    finishCroppingImage();
    return true;
}

void ASGraphicView::finishCroppingImage()
{
    const GraphicPtr image = croppingImage();
    if (!image)
        return;
    const GraphicPtr frame = croppingShape();
    ASDocument *doc = document();
    if (!frame || !doc) {
        // The frame is gone: nothing to commit into; the mode ends as a cancel would end it.
        cancelCrop();
        return;
    }
    const int layer = doc->selectedLayerIndex();
    const int page = int(m_multitextPageNum);

    frame->setCropImageBounds(image->bounds(), frame->bounds());
    copyAdjustments(*image, *frame);
    for (qint64 type : {ASGraphic::FillImage, ASGraphic::ObjectMaskImage, ASGraphic::ExternalMaskImage})
        copyImageOfType(*image, *frame, type);
    frame->setFillImageScaling(m_tileCroppedImage ? 1 : 2);
    m_tileCroppedImage = false;
    frame->setConstrainProportions(image->constrainProportions());
    frame->setFillImageTransparency(image->graphicAlpha());
    frame->setFillImageRotation(positiveDegrees(image->rotation()), image->flippedHorizontally(), image->flippedVertically());
    frame->setOrigShapeRotation(positiveDegrees(frame->rotation()), frame->flippedHorizontally(), frame->flippedVertically());
    frame->setFillType(m_origShapeGraphicForCropFillType);
    if (image->isPlaceholder()) {
        frame->setIsPlaceholder(true);
        if (image->drawsPlaceholderText())
            frame->setDrawPlaceholderText(true);
        frame->setPlaceholderSizeRatio(image->placeholderSizeRatio());
        frame->setPlaceholderColor(image->placeholderColor());
        frame->setPlaceholderPatternIndex(image->placeholderPatternIndex());
        frame->setPlaceholderLabelColor(image->placeholderLabelColor());
    }

    NotificationCenter::defaultCenter().postNotification(DeleteGraphicNotification, image.get());
    image->setDownsampleFillImage(false);
    if (graphicIsSelected(image.get()))
        deselectGraphic(image.get());
    doc->removeGraphic(image, layer, page);

    setImageGraphicForCrop(nullptr, nullptr, 0, false);
    tellInspectorCropTools(false, false);
    deselectGraphic(frame.get());
    selectGraphic(frame);
    if (image->hidePlaceholderOutline())
        frame->setDrawsStroke(false);
    invalidateGraphic(frame.get());

    setUndoActionName("Crop");
    closeCropUndoGroup();
    m_recropping = false;
    closePostCropGroup();
    if (!m_graphicsToRegroup.isEmpty())
        regroupGraphics(std::exchange(m_graphicsToRegroup, {}));
}

void ASGraphicView::cancelCrop()
{
    if (m_recropping) {
        // A recrop cancelled gives back the crop it started from: finish it, then take that step back
        // (and the one below when finishing left another name on top).
        finishCroppingImage();
        if (UndoManager *undo = undoManager()) {
            const QString name = undo->undoActionName();
            undo->undo();
            if (name != LocalizedString(QStringLiteral("Crop"), UndoStringsTable))
                undo->undo();
        }
        return;
    }
    const GraphicPtr image = croppingImage();
    if (!image)
        return;
    const GraphicPtr frame = croppingShape();
    ASDocument *doc = document();
    tellInspectorCropTools(false, false);
    if (frame && doc) {
        const bool bare = !frame->isTextBox() && !frame->drawsStroke() && m_origShapeGraphicForCropFillType == 0;
        if (!m_croppingWithShapeOrText || bare) {
            NotificationCenter::defaultCenter().postNotification(DeleteGraphicNotification, frame.get());
            if (graphicIsSelected(frame.get()))
                deselectGraphic(frame.get());
            doc->removeGraphic(frame, doc->selectedLayerIndex(), int(m_multitextPageNum));
        } else {
            frame->setFillType(m_origShapeGraphicForCropFillType);
            selectGraphic(frame);
        }
    }
    if (auto *picture = dynamic_cast<ASImage *>(image.get()))
        picture->setTemporaryCropGraphic(nullptr);
    invalidateGraphic(image.get());
    selectGraphic(image);
    setImageGraphicForCrop(nullptr, nullptr, 0, false);
    closeCropUndoGroup();
    m_recropping = false;
    m_tileCroppedImage = false;
    closePostCropGroup();
}

void ASGraphicView::uncrop(bool recropping)
{
    ASDocument *doc = document();
    const GraphicList unlocked = selectedGraphics(false);
    if (!doc || isCropping() || unlocked.isEmpty() || !unlocked.first()->isImageCrop())
        return;
    const GraphicPtr frame = unlocked.first();
    const int layer = doc->selectedLayerIndex();
    const int page = int(m_multitextPageNum);
    qsizetype frameIndex = indexInSelectedLayer(frame.get());
    if (frameIndex < 0)
        return;
    UndoManager *undo = undoManager();
    if (undo)
        undo->beginUndoGrouping();

    auto image = std::make_shared<ASImage>();
    image->setDocument(doc);
    // The picture keeps its size and its offset from the frame as they were at the crop, applied to
    // the frame's present place; a crop without rectangles puts it on the frame.
    QRectF imageRect;
    QRectF shapeRect;
    frame->getCropImageBounds(&imageRect, &shapeRect);
    const QRectF f = frame->bounds();
    QRectF bounds = f;
    if (!imageRect.isEmpty())
        bounds = QRectF(f.x() - (shapeRect.x() - imageRect.x()), f.y() - (shapeRect.y() - imageRect.y()), imageRect.width(),
                        imageRect.height());

    for (qint64 type : {ASGraphic::FillImage, ASGraphic::ObjectMaskImage, ASGraphic::ExternalMaskImage}) {
        copyImageOfType(*frame, *image, type);
        if (!frame->imageFilePathOfType(type).isEmpty())
            frame->setImageFilePath(QString(), true, false, type);  // undoably
    }
    copyAdjustments(*frame, *image);
    frame->setImage(QImage(), ASGraphic::FillImage);

    double fillRotation = 0;
    bool fillH = false;
    bool fillV = false;
    frame->getFillImageRotation(&fillRotation, &fillH, &fillV);
    double origRotation = 0;
    bool origH = false;
    bool origV = false;
    frame->getOrigShapeRotation(&origRotation, &origH, &origV);
    image->setRotation(frame->rotation() + fillRotation - origRotation);
    image->setFlippedHorizontally(fillH != (frame->flippedHorizontally() != origH));
    image->setFlippedVertically(fillV != (frame->flippedVertically() != origV));
    image->setGraphicAlpha(frame->fillImageTransparency());
    if (frame->isPlaceholder()) {
        image->setIsPlaceholder(true);
        if (frame->drawsPlaceholderText())
            image->setDrawPlaceholderText(true);
        image->setPlaceholderSizeRatio(frame->placeholderSizeRatio());
        image->setHidePlaceholderOutline(frame->hidePlaceholderOutline());
        image->setPlaceholderColor(frame->placeholderColor());
        image->setPlaceholderPatternIndex(frame->placeholderPatternIndex());
        image->setPlaceholderLabelColor(frame->placeholderLabelColor());
    }

    qsizetype index = frameIndex + 1;
    const bool bareFrame = !frame->isTextBox() && !frame->drawsStroke() && frame->fillType() == 0;
    if (!recropping && bareFrame) {
        NotificationCenter::defaultCenter().postNotification(DeleteGraphicNotification, frame.get());
        deselectGraphic(frame.get());
        doc->removeGraphic(frame, layer, page);
        index = frameIndex;
    }
    image->setBounds(bounds);
    image->setVisiblePageOrigin(m_visiblePageRect.topLeft());
    doc->insertGraphic(image, int(index), layer, page);
    NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, image.get());
    selectGraphic(image);

    if (undo) {
        setUndoActionName("Uncrop");
        undo->endUndoGrouping();
    }
}

bool ASGraphicView::recrop()
{
    const GraphicList unlocked = selectedGraphics(false);
    if (isCropping() || unlocked.size() != 1 || !unlocked.first()->isImageCrop()) {
        closePostCropGroup();
        return false;
    }
    m_recropping = true;
    // The mode's group opens first, so the uncrop belongs to the crop that follows.
    openCropUndoGroup();
    uncrop(true);
    cropWithShape(nullptr);
    if (isCropping())
        return true;
    m_recropping = false;
    setUndoActionName("Uncrop");
    closeCropUndoGroup();
    closePostCropGroup();
    return false;
}

void ASGraphicView::maskImage(QObject *)
{
    ASInspectorHost *inspector = ASApplicationContext::current().ASSmartInspector;
    if (!inspector)
        return;
    inspector->forceSelectMaskTools(true);
    for (ASGraphicViewClient *client : inspectorClients(false))
        client->updateFromGraphicView(this);
}
