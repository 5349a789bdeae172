// Creation, copying, the document link, change propagation and rendering a graphic on its own.
#include "ASGraphic.h"

#include "ASDocumentHost.h"
#include "ASApplicationContext.h"
#include "ASGraphicRevision.h"
#include "ASInspectorHost.h"
#include "NotificationCenter.h"
#include "UndoManager.h"

#include <QPainter>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

const QString ASGraphic::DidChangeNotification = QStringLiteral("ASGraphicDidChange");
const QString ASGraphic::UpdateUtilityWindowsForSelectionNotification = QStringLiteral("ASUpdateUtilityWindowsForSelection");
const QString ASGraphic::StopBoundsManipulationNotification = QStringLiteral("ASStopBoundsManipulationNotification");

namespace {

// The platform's named dark grey: one third white.
QColor namedDarkGray()
{
    return QColor::fromRgbF(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
}

// Shadow settings are whole points; a scaled value that does not fit stays at the nearest end.
qint64 truncatedSetting(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.0e18;
    return qint64(std::clamp(value, -limit, limit));
}

// A stand-alone image larger than this is refused: it could not be painted and would exhaust memory.
constexpr int MaxImageSide = 32767;
constexpr qint64 MaxImageBytes = qint64(1) << 30;

}  // namespace

ASGraphic::ASGraphic()
{
    // The defaults are stored directly: a graphic under construction has no document to tell, and
    // handing observers a half-made object would let them reach parts that do not exist yet.
    m_document = nullptr;
    m_bounds = QRectF(0, 0, 1, 1);
    m_fillColor = QColor(Qt::black);
    m_fillColor1 = QColor(Qt::white);
    m_placeholderColor = QColor(Qt::white);
    m_placeholderLabelColor = namedDarkGray();
    m_gFlags.fillType = 0;
    m_strokeColor = QColor(Qt::black);
    m_gFlags.drawsStroke = 1;
    m_lineWidth = 1.0;
    m_origBounds = QRectF();
    m_origGroupBounds = QRectF();
    m_gFlags.manipulatingBounds = 0;
    m_rotationDegrees = 0.0;
    m_groupRotationDegrees = 0.0;
    m_lineDashPattern = {0.0, 0.0, 0.0, 0.0};
    m_lineDashCount = 0;
    m_graphicAlpha = 1.0;
    m_shadowType = 0;
    m_shadowHeight = 3;
    m_shadowRadius = 3;
    m_shadowAzimuth = 90;
    m_shadowAlpha = 0.25;
    m_shadowColor = QColor(Qt::black);
    m_gradientAngle = 0.0;
    m_gradientCenter = 1.0;
    m_gradientCenterSize = 0.0;
    m_locked = false;
    m_isGrouped = false;
    m_groupedChildrenCount = 0;
    m_constrainProportions = false;
    m_fillImageScaling = 2;
    m_fillImageTransparency = 1.0;
    m_gradientFill.reset();
    m_effects.clear();
    m_effectFilters.clear();
    m_downsampleFillImage = true;
}

ASGraphic::~ASGraphic() = default;

GraphicPtr ASGraphic::newGraphicOfSameClass() const
{
    return std::make_shared<ASGraphic>();
}

GraphicPtr ASGraphic::copy() const
{
    GraphicPtr graphic = newGraphicOfSameClass();
    // A subclass that forgot to answer its own class would silently copy into a plain graphic.
    [[maybe_unused]] const ASGraphic &made = *graphic;
    Q_ASSERT(typeid(made) == typeid(*this));

    graphic->setBounds(bounds());
    graphic->setFillColor(m_fillColor);
    graphic->setFillColor1(m_fillColor1);
    graphic->setFillType(fillType());
    graphic->setStrokeColor(m_strokeColor);
    graphic->setDrawsStroke(drawsStroke());
    graphic->setStrokeLineWidth(strokeLineWidth());
    graphic->setGraphicAlpha(graphicAlpha());
    graphic->setLineDash(m_lineDashPattern, m_lineDashCount);
    graphic->setRotation(rotation());
    graphic->setGroupRotation(groupRotation());
    graphic->setShadowInfo(m_shadowType, m_shadowHeight, m_shadowRadius, m_shadowAzimuth, m_shadowAlpha, m_shadowColor);
    graphic->setCropImageBounds(m_origCropImageBounds, m_origCropGraphicBounds);
    for (qint64 type = FillImage; type <= ExternalMaskImage; ++type) {
        if (imageFilePathOfType(type).isEmpty())
            graphic->setImage(imageOfType(type), type);
    }
    // Setting the masks again applies them to a fill image that already carries them. Take the
    // source's pixels and its unmasked copy as they are, so the copy looks like the original and a
    // later change of its external mask starts from the unmasked picture.
    if (m_imageFilePath.isEmpty()) {
        graphic->m_image = m_image;
        graphic->m_origImage = m_origImage;
        graphic->m_unmaskedFillImage = m_unmaskedFillImage;
        graphic->clearCachedImage();
    }
    graphic->setFillImageScaling(m_fillImageScaling);
    graphic->setFillImageTransparency(m_fillImageTransparency);
    graphic->setFlippedHorizontally(m_flippedHorizontally);
    graphic->setFlippedVertically(m_flippedVertically);
    graphic->setFillImageRotation(m_fillImageRotation, m_fillImageFlippedHorizontally, m_fillImageFlippedVertically);
    graphic->setOrigShapeRotation(m_origShapeRotation, m_origShapeFlippedHorizontally, m_origShapeFlippedVertically);
    graphic->setGradientAngle(gradientAngle());
    graphic->setGradientCenter(gradientCenter());
    graphic->setGradientCenterSize(gradientCenterSize());
    graphic->setLocked(m_locked);
    graphic->setIsGrouped(m_isGrouped);
    graphic->setGroupedChildrenCount(m_groupedChildrenCount);
    graphic->setGroupBounds(m_groupBounds);
    graphic->setConstrainProportions(m_constrainProportions);
    graphic->setIsPlaceholder(m_isPlaceholder);
    graphic->setDrawPlaceholderText(m_drawPlaceholderText);
    graphic->setPlaceholderSizeRatio(m_placeholderSizeRatio);
    graphic->setPlaceholderLabelIsVertical(m_placeholderLabelIsVertical);
    graphic->setPlaceholderLabel(m_placeholderLabel);
    graphic->setPlaceholderLabelPosition(m_placeholderLabelPosition);
    graphic->setPlaceholderTypeString(m_placeholderTypeString);
    graphic->setHidePlaceholderOutline(m_hidePlaceholderOutline);
    graphic->setPlaceholderColor(m_placeholderColor);
    graphic->setPlaceholderPatternIndex(m_placeholderPatternIndex);
    graphic->setPlaceholderLabelColor(m_placeholderLabelColor);
    graphic->setBrightness(m_brightness);
    graphic->setContrast(m_contrast);
    graphic->setHue(m_hue);
    graphic->setSaturation(m_saturation);
    graphic->setSharpness(m_sharpness);
    graphic->setExposure(m_exposure);
    graphic->setMaskImage(m_maskImage);
    graphic->copyImageEffectsFromGraphic(*this);
    graphic->setColorMaskType(m_colorMaskType, m_colorMaskSize, m_colorMaskSoftness, m_colorMaskOpacity,
                              m_colorMaskOffset, m_colorMaskAngle);
    return graphic;
}

void ASGraphic::copyImageFilePathsFromGraphic(const ASGraphic &other)
{
    for (qint64 type = FillImage; type <= ExternalMaskImage; ++type) {
        const QString path = other.imageFilePathOfType(type);
        if (path.isEmpty())
            continue;
        setImageFilePath(path, true, false, type);
        if (type == FillImage)
            downsampleFillImage(false);
    }
}

UndoManager *ASGraphic::undoManager() const
{
    return m_document ? m_document->undoManager() : nullptr;
}

void ASGraphic::registerUndo(std::function<void(ASGraphic &)> inverse)
{
    // Every undoable change of a graphic's state passes here, announced or not.
    ASGraphicRevision::advance();
    UndoManager *manager = undoManager();
    if (!manager)
        return;
    // The undo stack keeps the graphic alive, as it must after the graphic left its page.
    GraphicPtr self = weak_from_this().lock();
    if (!self) {
        qWarning("ASGraphic: a graphic on a page must be held by a GraphicPtr; no undo recorded");
        return;
    }
    manager->registerUndo(static_cast<const ASGraphic *>(this),
                          [self, inverse = std::move(inverse)]() { inverse(*self); });
}

void ASGraphic::didChange(ASGraphicChange change)
{
    forgetHitOutline();
    if (m_document)
        m_document->invalidateGraphic(this, change);
    NotificationCenter::defaultCenter().postNotification(DidChangeNotification, static_cast<const ASGraphic *>(this));
}

void ASGraphic::refreshGraphic(bool clearCache)
{
    forgetHitOutline();
    if (clearCache)
        clearCachedImage();
    if (m_document)
        m_document->invalidateGraphic(this, clearCache ? ASGraphicChange::Content : ASGraphicChange::Look);
}

QImage ASGraphic::copyToImageWithScale(double scale, double alphaScaleFactor, bool flipVertically, bool isTextBox)
{
    const QRectF graphicBounds = bounds();
    const QRectF shadowBounds = shadowDrawingBoundsWithHandles(true);

    setBoundsNoOtherChanges(QRectF((shadowBounds.width() - graphicBounds.width()) * 0.5 * scale,
                                   (shadowBounds.height() - graphicBounds.height()) * 0.5 * scale,
                                   graphicBounds.width() * scale, graphicBounds.height() * scale));
    if (drawsStroke())
        setStrokeLineWidth(strokeLineWidth() * scale);
    scaleOtherSettingsByFactor(scale);

    qint64 shadowHeight = 0, shadowRadius = 0, shadowAzimuth = 0;
    double shadowAlpha = 0.0;
    const qint64 type = shadowInfo(&shadowHeight, &shadowRadius, &shadowAzimuth, &shadowAlpha);
    setShadowInfo(type, truncatedSetting(double(shadowHeight) * scale), truncatedSetting(double(shadowRadius) * scale),
                  shadowAzimuth, shadowAlpha, QColor());

    if (alphaScaleFactor != 1.0) {
        setGraphicAlpha(graphicAlpha() * alphaScaleFactor);
        setFillImageTransparency(fillImageTransparency() * alphaScaleFactor);
    }
    if (flipVertically) {
        this->flipVertically();
        if (rotation() != 0.0 || groupRotation() != 0.0) {
            setRotation(-rotation());
            setGroupRotation(-groupRotation());
        }
    }

    const double imageWidth = shadowBounds.width() * scale;
    const double imageHeight = shadowBounds.height() * scale;
    if (!(imageWidth > 0.0) || !(imageHeight > 0.0) || imageWidth > MaxImageSide || imageHeight > MaxImageSide)
        return QImage();
    const int pixelsWide = std::max(1, int(std::ceil(imageWidth)));
    const int pixelsHigh = std::max(1, int(std::ceil(imageHeight)));
    if (qint64(pixelsWide) * pixelsHigh * 4 > MaxImageBytes)
        return QImage();

    QImage image(pixelsWide, pixelsHigh, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only text boxes get a y-down image; everything else is drawn into y-up coordinates, which is why
    // callers ask for the vertical flip of the graphic itself.
    if (!isTextBox) {
        painter.translate(0.0, imageHeight);
        painter.scale(1.0, -1.0);
    }
    drawInView(&painter, ASDrawContext::output(), false);
    painter.end();
    return image;
}

KnobNumber ASGraphic::moveModifierKnob(KnobNumber, const QPointF &, bool)
{
    return 0;
}

void ASGraphic::makeNaturalSize()
{
    const QRectF current = bounds();
    if (current.width() == current.height())
        return;
    const double side = std::min(current.width(), current.height());
    setBounds(QRectF(current.x(), current.y(), side, side));
}

quint64 ASGraphic::knobMask() const
{
    switch (effectLocationKnobTypeInForce()) {
    case 1:
        return 0x8FF;   // resize knobs and the centre effect knob
    case 2:
        return 0x78FF;  // resize knobs and the four perspective corners
    default:
        return 0xFF;
    }
}

bool ASGraphic::isEditable() const
{
    return isImageCrop() && m_fillImageScaling != 1;
}

void ASGraphic::startEditingWithEvent(QMouseEvent *, ASEditingHost *, bool)
{
    // Double-clicking a croppable image brings up the inspector's crop tools.
    if (isImageCrop())
        if (ASInspectorHost *inspector = ASApplicationContext::current().ASSmartInspector)
            inspector->forceSelectCropTools(true, false);
}

bool ASGraphic::isImageCrop() const
{
    return !m_image.isNull() || !m_imageFilePath.isEmpty();
}

void ASGraphic::setEffectLocationKnobType(qint64 type, qint64 effectIndex)
{
    const qint64 oldType = m_effectLocationKnobType;
    const qint64 oldIndex = m_effectIndexForEffectKnob;
    registerUndo([oldType, oldIndex](ASGraphic &g) { g.setEffectLocationKnobType(oldType, oldIndex); });
    m_effectLocationKnobType = type;
    m_effectIndexForEffectKnob = effectIndex;
}
