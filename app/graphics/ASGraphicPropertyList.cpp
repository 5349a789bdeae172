// The property-list form of a graphic: the writer, the reader and the image data they carry.
//
// The writer sets the keys in a fixed order; the reader applies them in an order of its own, because
// several setters change other settings (a stroke colour switches the stroke on, a negative width
// switches it off, marking a placeholder records the proportions of the bounds) and the stored values
// must win over those side effects.
#include "ASGraphic.h"

#include "ASEffectDictionary.h"

#include "ASApplicationContext.h"
#include "Archiver.h"
#include "PdfPicture.h"
#include "PropertyList.h"
#include "StoredValues.h"
#include "StringForms.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

using StoredValues::stringOf;
using StoredValues::dataOf;
using StoredValues::isStorableCoordinate;
using StoredValues::pointValueOf;
using StoredValues::rectValueOf;

// Key names, made once: a page with hundreds of graphics writes and reads each of them hundreds of times.
namespace Key {
const QString Class = QStringLiteral("Class");
const QString Bounds = QStringLiteral("Bounds");
const QString FillType = QStringLiteral("FillType");
const QString DrawsStroke = QStringLiteral("DrawsStroke");
const QString FillColor = QStringLiteral("FillColor");
const QString FillColor2 = QStringLiteral("FillColor2");
const QString StrokeColor = QStringLiteral("StrokeColor");
const QString StrokeLineWidth = QStringLiteral("StrokeLineWidth");
const QString Rotation = QStringLiteral("Rotation");
const QString FlippedHorizontally = QStringLiteral("FlippedHorizontally");
const QString FlippedVertically = QStringLiteral("FlippedVertically");
const QString GroupRotation = QStringLiteral("GroupRotation");
const QString LineDashCount = QStringLiteral("LineDashCount");
const QString LineDashPattern = QStringLiteral("LineDashPattern");
const QString ShadowOn = QStringLiteral("ShadowOn");
const QString ShadowHeight = QStringLiteral("ShadowHeight");
const QString ShadowRadius = QStringLiteral("ShadowRadius");
const QString ShadowAzimuth = QStringLiteral("ShadowAzimuth");
const QString ShadowAlpha = QStringLiteral("ShadowAlpha");
const QString ShadowColor = QStringLiteral("ShadowColor");
const QString GraphicAlpha = QStringLiteral("GraphicAlpha");
const QString FillImageFilePath = QStringLiteral("FillImageFilePath");
const QString FillImage = QStringLiteral("FillImage");
const QString ObjectMaskFilePath = QStringLiteral("ObjectMaskFilePath");
const QString ObjectMask = QStringLiteral("ObjectMask");
const QString ImageMaskFilePath = QStringLiteral("ImageMaskFilePath");
const QString ImageMask = QStringLiteral("ImageMask");
const QString MaskImage = QStringLiteral("MaskImage");
const QString OrigCropImageBounds = QStringLiteral("OrigCropImageBounds");
const QString OrigCropGraphicBounds = QStringLiteral("OrigCropGraphicBounds");
const QString FillImageScaling = QStringLiteral("FillImageScaling");
const QString FillImageTransparency = QStringLiteral("FillImageTransparency");
const QString FillImageRotation = QStringLiteral("FillImageRotation");
const QString FillImageFlippedHorizontally = QStringLiteral("FillImageFlippedHorizontally");
const QString FillImageFlippedVertically = QStringLiteral("FillImageFlippedVertically");
const QString OrigShapeRotation = QStringLiteral("OrigShapeRotation");
const QString OrigShapeFlippedHorizontally = QStringLiteral("OrigShapeFlippedHorizontally");
const QString OrigShapeFlippedVertically = QStringLiteral("OrigShapeFlippedVertically");
const QString GradientAngle = QStringLiteral("GradientAngle");
const QString GradientCenter = QStringLiteral("GradientCenter");
const QString GradientCenterSize = QStringLiteral("GradientCenterSize");
const QString Locked = QStringLiteral("Locked");
const QString IsGrouped = QStringLiteral("IsGrouped");
const QString GroupedChildrenCount = QStringLiteral("GroupedChildrenCount");
const QString GroupBounds = QStringLiteral("GroupBounds");
const QString ConstrainProportions = QStringLiteral("ConstrainProportions");
const QString IsPlaceholder = QStringLiteral("IsPlaceholder");
const QString DrawsPlaceholderText = QStringLiteral("DrawsPlaceholderText");
const QString PlaceholderSizeRatio = QStringLiteral("PlaceholderSizeRatio");
const QString PlaceholderType = QStringLiteral("PlaceholderType");
const QString PlaceholderLabel = QStringLiteral("PlaceholderLabel");
const QString PlaceholderLabelPosition = QStringLiteral("PlaceholderLabelPosition");
const QString PlaceholderLabelIsVertical = QStringLiteral("PlaceholderLabelIsVertical");
const QString HidePlaceholderOutline = QStringLiteral("HidePlaceholderOutline");
const QString PlaceholderColor = QStringLiteral("PlaceholderColor");
const QString PlaceholderPatternIndex = QStringLiteral("PlaceholderPatternIndex");
const QString PlaceholderLabelColor = QStringLiteral("PlaceholderLabelColor");
const QString TintOn = QStringLiteral("TintOn");
const QString TintColor = QStringLiteral("TintColor");
const QString TintSaturation = QStringLiteral("TintSaturation");
const QString Brightness = QStringLiteral("Brightness");
const QString Contrast = QStringLiteral("Contrast");
const QString Hue = QStringLiteral("Hue");
const QString Saturation = QStringLiteral("Saturation");
const QString Sharpness = QStringLiteral("Sharpness");
const QString Exposure = QStringLiteral("Exposure");
const QString EffectsArray = QStringLiteral("EffectsArray");
const QString ColorMaskType = QStringLiteral("ASColorMaskType");
const QString ColorMaskSize = QStringLiteral("ASColorMaskSize");
const QString ColorMaskSoftness = QStringLiteral("ASColorMaskSoftness");
const QString ColorMaskOpacity = QStringLiteral("ASColorMaskOpacity");
const QString ColorMaskOffset = QStringLiteral("ASColorMaskOffset");
const QString ColorMaskAngle = QStringLiteral("ASColorMaskAngle");
// Inside an EffectDictionary.
const QString Effect = QStringLiteral("effect");
const QString ColorData = QStringLiteral("colorData");
const std::array<QString, 6> Modifiers = {QStringLiteral("modifier0"), QStringLiteral("modifier1"),
                                          QStringLiteral("modifier2"), QStringLiteral("modifier3"),
                                          QStringLiteral("modifier4"), QStringLiteral("modifier5")};
const std::array<QString, 4> Locations = {QStringLiteral("location0"), QStringLiteral("location1"),
                                          QStringLiteral("location2"), QStringLiteral("location3")};
}  // namespace Key

constexpr qint64 TintEffectKind = 3;

// Stored pictures are untrusted: refuse any whose pixels could not be painted or would exhaust memory,
// before they are decoded.
constexpr int MaxImageSide = 32767;
constexpr qint64 MaxImageBytes = qint64(1) << 30;
constexpr int MaxDecodeMegabytes = int(MaxImageBytes >> 20);

// ---- Reading values of each kind ----

// Two- and six-decimal numbers come back at single precision: "2.35" reads 2.3499999046325684. A number
// beyond single precision reads as infinity there, and "nan" as itself; no setting can use either, so
// they read as 0, as other damaged numbers do.
double floatOf(const QVariant &value)
{
    const double number = double(floatValue(value));
    return std::isfinite(number) ? number : 0.0;
}

// A length in points (a stroke width): refused, as a coordinate is, beyond any page.
std::optional<double> lengthOf(const QVariant &value)
{
    const double number = double(floatValue(value));
    return isStorableCoordinate(number) ? std::optional<double>(number) : std::nullopt;
}

bool flagOf(const QVariant &value)
{
    return flagValue(stringOf(value));
}


// Towards zero, with what no integer holds kept at the nearest end (and NaN as 0) rather than left
// undefined.
qint64 truncated(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double limit = 9.0e18;
    return qint64(std::clamp(value, -limit, limit));
}

QVariantMap mapOf(const QVariant &value, bool *isMap)
{
    *isMap = true;
    switch (value.metaType().id()) {
    case QMetaType::QVariantMap:
        return value.toMap();
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        QVariantMap map;
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    default:
        if (value.metaType() == QMetaType::fromType<PlistDictionary>())
            return value.value<PlistDictionary>().toMap();
        *isMap = false;
        return {};
    }
}

// ---- Image data ----

bool isEpsData(const QByteArray &data)
{
    // PostScript text, or the binary header that wraps EPS with a preview.
    static const QByteArray binaryEps = QByteArray::fromHex("c5d0d3c6");
    return data.startsWith("%!PS") || data.startsWith(binaryEps);
}

bool isPdfData(const QByteArray &data)
{
    // PDF readers accept the header anywhere in the first kilobyte.
    return QByteArrayView(data).first(std::min<qsizetype>(data.size(), 1024)).indexOf("%PDF-") >= 0;
}

QByteArray encodedImage(const QImage &image, const char *format, int compression)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QImageWriter writer(&buffer, format);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image)) {
        qWarning("ASGraphic: could not encode an image as %s: %s", format, qPrintable(writer.errorString()));
        return {};
    }
    return bytes;
}

// Qt's TIFF writer takes compression 1 as LZW.
QByteArray lzwTiffData(const QImage &image)
{
    return encodedImage(image, "tiff", 1);
}

QByteArray pngData(const QImage &image)
{
    return encodedImage(image, "png", -1);
}

QImage renderedPdf(const QByteArray &data)
{
    const PdfPicture picture = PdfPicture::fromData(data);
    if (picture.isNull())
        return {};
    const QSizeF points = picture.pageSize(0);
    if (!(points.width() > 0.0) || !(points.height() > 0.0))
        return {};
    // Prepared at the screen resolution, sized in points like any picture; the bytes stay with the
    // graphic for other resolutions.
    const double dpi = std::clamp(ASApplicationContext::current().ASImageDisplayDPI, 72.0, 1200.0);
    QImage image = picture.render(0, dpi / 72.0);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(double(image.width()) / points.width());
    return image;
}

}  // namespace

QImage ASGraphic::imageFromData(const QByteArray &data, QByteArray *vectorData)
{
    if (vectorData)
        vectorData->clear();
    if (data.isEmpty())
        return {};
    if (isEpsData(data)) {
        if (vectorData)
            *vectorData = data;
        return {};
    }

    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAllocationLimit(MaxDecodeMegabytes);
    if (reader.format().isEmpty() || data.startsWith("%PDF-")) {
        if (!isPdfData(data))
            return {};
        QImage image = renderedPdf(data);
        if (!image.isNull() && vectorData)
            *vectorData = data;
        return image;
    }
    const QSize size = reader.size();
    if (size.isValid() &&
        (size.width() > MaxImageSide || size.height() > MaxImageSide ||
         qint64(size.width()) * size.height() * 4 > MaxImageBytes))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

void ASGraphic::setFillImageSourceData(const QByteArray &data)
{
    m_fillImageSourceData = data;
    m_fillImageSourceKey = (m_origImage.isNull() ? m_image : m_origImage).cacheKey();
}

QByteArray ASGraphic::fillImageSourceData() const
{
    // The picture written as "FillImage" is the unmasked copy when there is one.
    const QImage &written = m_origImage.isNull() ? m_image : m_origImage;
    return written.cacheKey() == m_fillImageSourceKey ? m_fillImageSourceData : QByteArray();
}

// ---- Writing ----

PlistDictionary ASGraphic::propertyListRepresentation() const
{
    PlistDictionary d;
    const QPointF origin = m_visiblePageOrigin;

    d.insert(Key::Class, className());
    d.insert(Key::Bounds, stringFromRect(m_bounds.translated(-origin)));
    d.insert(Key::FillType, formatInt(fillType()));
    d.insert(Key::DrawsStroke, flagString(drawsStroke()));
    // The colours as stored: the graphic alpha is a setting of its own.
    if (m_fillColor.isValid())
        d.insert(Key::FillColor, Archiver::archiveColor(m_fillColor));
    if (m_fillColor1.isValid())
        d.insert(Key::FillColor2, Archiver::archiveColor(m_fillColor1));
    if (m_strokeColor.isValid())
        d.insert(Key::StrokeColor, Archiver::archiveColor(m_strokeColor));
    d.insert(Key::StrokeLineWidth, format2f(m_lineWidth));
    d.insert(Key::Rotation, format2f(m_rotationDegrees));
    d.insert(Key::FlippedHorizontally, flagString(m_flippedHorizontally));
    d.insert(Key::FlippedVertically, flagString(m_flippedVertically));
    d.insert(Key::GroupRotation, format2f(m_groupRotationDegrees));
    d.insert(Key::LineDashCount, formatInt(m_lineDashCount));
    d.insert(Key::LineDashPattern, stringFromRect(QRectF(m_lineDashPattern[0], m_lineDashPattern[1],
                                                         m_lineDashPattern[2], m_lineDashPattern[3])));
    d.insert(Key::ShadowOn, flagString(m_shadowType == 1));
    d.insert(Key::ShadowHeight, formatInt(m_shadowHeight));
    d.insert(Key::ShadowRadius, formatInt(m_shadowRadius));
    d.insert(Key::ShadowAzimuth, formatInt(m_shadowAzimuth));
    d.insert(Key::ShadowAlpha, format2f(m_shadowAlpha));
    d.insert(Key::ShadowColor, Archiver::archiveColor(m_shadowColor));
    d.insert(Key::GraphicAlpha, format2f(m_graphicAlpha));

    // A picture with a file is written as its path; one held only in memory as data.
    if (!m_imageFilePath.isEmpty()) {
        d.insert(Key::FillImageFilePath, m_imageFilePath);
    } else {
        const QByteArray vector = fillImageSourceData();
        if (!vector.isEmpty()) {
            d.insert(Key::FillImage, vector);
        } else {
            const QByteArray tiff = lzwTiffData(m_origImage.isNull() ? m_image : m_origImage);
            if (!tiff.isEmpty())
                d.insert(Key::FillImage, tiff);
        }
    }
    if (!m_objectMaskFilePath.isEmpty()) {
        d.insert(Key::ObjectMaskFilePath, m_objectMaskFilePath);
    } else if (!m_objectMask.isNull()) {
        const QByteArray tiff = lzwTiffData(m_objectMask);
        if (!tiff.isEmpty())
            d.insert(Key::ObjectMask, tiff);
    }
    if (!m_externalMaskFilePath.isEmpty()) {
        d.insert(Key::ImageMaskFilePath, m_externalMaskFilePath);
    } else if (!m_externalMask.isNull()) {
        const QByteArray tiff = lzwTiffData(m_externalMask);
        if (!tiff.isEmpty())
            d.insert(Key::ImageMask, tiff);
    }
    if (!m_maskImage.isNull()) {
        const QByteArray png = pngData(m_maskImage);
        if (!png.isEmpty())
            d.insert(Key::MaskImage, png);
    }

    d.insert(Key::OrigCropImageBounds, stringFromRect(m_origCropImageBounds));
    d.insert(Key::OrigCropGraphicBounds, stringFromRect(m_origCropGraphicBounds));
    d.insert(Key::FillImageScaling, formatInt(m_fillImageScaling));
    d.insert(Key::FillImageTransparency, format2f(m_fillImageTransparency));
    d.insert(Key::FillImageRotation, format2f(m_fillImageRotation));
    d.insert(Key::FillImageFlippedHorizontally, flagString(m_fillImageFlippedHorizontally));
    d.insert(Key::FillImageFlippedVertically, flagString(m_fillImageFlippedVertically));
    d.insert(Key::OrigShapeRotation, format2f(m_origShapeRotation));
    d.insert(Key::OrigShapeFlippedHorizontally, flagString(m_origShapeFlippedHorizontally));
    d.insert(Key::OrigShapeFlippedVertically, flagString(m_origShapeFlippedVertically));
    d.insert(Key::GradientAngle, format2f(m_gradientAngle));
    d.insert(Key::GradientCenter, format2f(m_gradientCenter));
    d.insert(Key::GradientCenterSize, format2f(gradientCenterSize()));
    d.insert(Key::Locked, flagString(m_locked));
    d.insert(Key::IsGrouped, flagString(m_isGrouped));
    d.insert(Key::GroupedChildrenCount, formatInt(m_groupedChildrenCount));
    // Only a member of a group keeps its group bounds in page coordinates.
    d.insert(Key::GroupBounds, stringFromRect(m_isGrouped ? m_groupBounds.translated(-origin) : m_groupBounds));
    d.insert(Key::ConstrainProportions, flagString(m_constrainProportions));
    d.insert(Key::IsPlaceholder, flagString(m_isPlaceholder));
    d.insert(Key::DrawsPlaceholderText, flagString(m_drawPlaceholderText));
    d.insert(Key::PlaceholderSizeRatio, format6f(m_placeholderSizeRatio));
    if (!m_placeholderTypeString.isNull())
        d.insert(Key::PlaceholderType, m_placeholderTypeString);
    if (!m_placeholderLabel.isNull())
        d.insert(Key::PlaceholderLabel, m_placeholderLabel);
    d.insert(Key::PlaceholderLabelPosition, formatInt(m_placeholderLabelPosition));
    d.insert(Key::PlaceholderLabelIsVertical, flagString(m_placeholderLabelIsVertical));
    d.insert(Key::HidePlaceholderOutline, flagString(m_hidePlaceholderOutline));
    d.insert(Key::PlaceholderColor, Archiver::archiveColor(m_placeholderColor));
    // The one number kept as a number object; the text form turns it into a decimal string.
    d.insert(Key::PlaceholderPatternIndex, QVariant::fromValue<qint64>(m_placeholderPatternIndex));
    d.insert(Key::PlaceholderLabelColor, Archiver::archiveColor(m_placeholderLabelColor));
    d.insert(Key::Brightness, format6f(m_brightness));
    d.insert(Key::Contrast, format6f(m_contrast));
    d.insert(Key::Hue, format6f(m_hue));
    d.insert(Key::Saturation, format6f(m_saturation));
    d.insert(Key::Sharpness, format6f(m_sharpness));
    d.insert(Key::Exposure, format6f(m_exposure));

    QVariantList effects;
    effects.reserve(m_effects.size());
    for (const QVariantMap &effect : m_effects)
        effects.append(effect);
    d.insert(Key::EffectsArray, effects);

    d.insert(Key::ColorMaskType, formatInt(m_colorMaskType));
    d.insert(Key::ColorMaskSize, formatInt(m_colorMaskSize));
    d.insert(Key::ColorMaskSoftness, formatInt(m_colorMaskSoftness));
    d.insert(Key::ColorMaskOpacity, formatInt(m_colorMaskOpacity));
    d.insert(Key::ColorMaskOffset, formatInt(m_colorMaskOffset));
    d.insert(Key::ColorMaskAngle, formatInt(m_colorMaskAngle));
    return d;
}

QString ASGraphic::description() const
{
    // The old-style text form is ASCII.
    return QString::fromLatin1(PropertyList::writeOldStyle(QVariant::fromValue(propertyListRepresentation())));
}

// ---- Reading ----

void ASGraphic::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    const auto find = [&dictionary](const QString &key) -> const QVariant * {
        const auto it = dictionary.constFind(key);
        return it == dictionary.cend() ? nullptr : &*it;
    };
    // An archived colour that does not read back counts as absent: the setting keeps its default
    // instead of turning into "no colour".
    const auto colorAt = [&find](const QString &key) -> QColor {
        const QVariant *value = find(key);
        return value ? Archiver::unarchiveColor(dataOf(*value)) : QColor();
    };
    const QVariant *value = nullptr;

    // 1. Bounds, colours and stroke; an explicit "DrawsStroke" wins over what the stroke colour and a
    // negative width decided.
    if ((value = find(Key::Bounds)))
        if (const std::optional<QRectF> rect = rectValueOf(*value))
            setBounds(*rect);
    if (const QColor color = colorAt(Key::FillColor); color.isValid())
        setFillColor(color);
    if (const QColor color = colorAt(Key::FillColor2); color.isValid())
        setFillColor1(color);
    if ((value = find(Key::FillType)))
        setFillType(intValue(*value));
    if (const QColor color = colorAt(Key::StrokeColor); color.isValid())
        setStrokeColor(color);
    if ((value = find(Key::StrokeLineWidth)))
        if (const std::optional<double> width = lengthOf(*value))
            setStrokeLineWidth(*width);
    if ((value = find(Key::DrawsStroke)))
        setDrawsStroke(flagOf(*value));
    if ((value = find(Key::Rotation)))
        setRotation(floatOf(*value));
    if ((value = find(Key::FlippedHorizontally)))
        setFlippedHorizontally(flagOf(*value));
    if ((value = find(Key::FlippedVertically)))
        setFlippedVertically(flagOf(*value));
    if ((value = find(Key::GroupRotation)))
        setGroupRotation(floatOf(*value));
    // Drawing reads this many of the four dash entries, so the count stays within them.
    if ((value = find(Key::LineDashCount)))
        m_lineDashCount = std::clamp<qint64>(intValue(*value), 0, 4);
    if ((value = find(Key::LineDashPattern))) {
        if (const std::optional<QRectF> pattern = rectValueOf(*value))
            setLineDash({pattern->x(), pattern->y(), pattern->width(), pattern->height()}, m_lineDashCount);
    }

    // 2. The shadow: all six at once, and only when one of the five numbers is not 0.
    {
        const qint64 type = (value = find(Key::ShadowOn)) && flagOf(*value) ? 1 : 0;
        const qint64 height = (value = find(Key::ShadowHeight)) ? intValue(*value) : 0;
        const qint64 radius = (value = find(Key::ShadowRadius)) ? intValue(*value) : 0;
        qint64 azimuth = (value = find(Key::ShadowAzimuth)) ? intValue(*value) : 0;
        // The setter takes one turn off an angle of a turn or more, as the inspector's wheel needs; a
        // stored angle of several turns would lose one more on every save, so it is reduced here.
        if (azimuth >= 360)
            azimuth %= 360;
        const double alpha = (value = find(Key::ShadowAlpha)) ? floatOf(*value) : 0.0;
        QColor color = colorAt(Key::ShadowColor);
        if (!color.isValid())
            color = QColor(Qt::black);
        if (type != 0 || height != 0 || radius != 0 || azimuth != 0 || alpha != 0.0)
            setShadowInfo(type, height, radius, azimuth, alpha, color);
    }

    // 3. A stored opacity of 0 is taken for a value that was never set.
    if ((value = find(Key::GraphicAlpha))) {
        const double alpha = floatOf(*value);
        if (alpha != 0.0)
            setGraphicAlpha(alpha);
    }

    // 4. Images. Paths are only recorded: nothing is read from a stored path here, so a dictionary
    // from a page or the pasteboard cannot make the program open a file of its choosing.
    bool fillFromData = false;
    if ((value = find(Key::FillImageFilePath))) {
        const QString path = stringOf(*value);
        if (!path.isEmpty())
            setImageFilePath(path, false, false, FillImage);
    }
    if ((value = find(Key::FillImage))) {
        QByteArray vector;
        const QImage image = imageFromData(dataOf(*value), &vector);
        if (!image.isNull()) {
            setImage(image, FillImage);
            fillFromData = true;
        }
        if (!vector.isEmpty())
            setFillImageSourceData(vector);
    }
    if ((value = find(Key::ObjectMaskFilePath))) {
        const QString path = stringOf(*value);
        if (!path.isEmpty())
            setImageFilePath(path, false, false, ObjectMaskImage);
    }
    if ((value = find(Key::ObjectMask))) {
        const QImage mask = imageFromData(dataOf(*value));
        if (!mask.isNull()) {
            // A fill image written as data already carries its object mask; applying the mask again
            // would square its alpha at every save and reopen.
            if (fillFromData)
                m_objectMask = mask;
            else
                setImage(mask, ObjectMaskImage);
        }
    }
    if ((value = find(Key::ImageMaskFilePath))) {
        const QString path = stringOf(*value);
        if (!path.isEmpty())
            setImageFilePath(path, false, false, ExternalMaskImage);
    }
    if ((value = find(Key::ImageMask))) {
        const QImage mask = imageFromData(dataOf(*value));
        if (!mask.isNull()) {
            // The external mask keeps an unmasked copy of the picture, which is what gets written; the
            // vector bytes belong to that copy now.
            const bool hadVectorSource = !fillImageSourceData().isEmpty();
            setImage(mask, ExternalMaskImage);
            if (hadVectorSource && !m_origImage.isNull())
                m_fillImageSourceKey = m_origImage.cacheKey();
        }
    }
    if ((value = find(Key::MaskImage))) {
        const QImage mask = imageFromData(dataOf(*value));
        if (!mask.isNull())
            setMaskImage(mask);
    }
    // The two crop rectangles only mean something together: a damaged one drops both.
    {
        const QVariant *image = find(Key::OrigCropImageBounds);
        const QVariant *shape = find(Key::OrigCropGraphicBounds);
        const std::optional<QRectF> imageRect = image ? rectValueOf(*image) : std::optional<QRectF>(QRectF());
        const std::optional<QRectF> shapeRect = shape ? rectValueOf(*shape) : std::optional<QRectF>(QRectF());
        if (imageRect && shapeRect) {
            if (image)
                m_origCropImageBounds = *imageRect;
            if (shape)
                m_origCropGraphicBounds = *shapeRect;
        }
    }

    // 5. Image-fill settings; the recorded shape rotation and flips default to the picture's own.
    if ((value = find(Key::FillImageScaling)))
        setFillImageScaling(truncated(floatOf(*value)));
    if ((value = find(Key::FillImageTransparency)))
        setFillImageTransparency(floatOf(*value));
    {
        const double rotation = (value = find(Key::FillImageRotation)) ? floatOf(*value) : 0.0;
        const bool flippedH = (value = find(Key::FillImageFlippedHorizontally)) && flagOf(*value);
        const bool flippedV = (value = find(Key::FillImageFlippedVertically)) && flagOf(*value);
        setFillImageRotation(rotation, flippedH, flippedV);
        const double shapeRotation = (value = find(Key::OrigShapeRotation)) ? floatOf(*value) : rotation;
        const bool shapeH = (value = find(Key::OrigShapeFlippedHorizontally)) ? flagOf(*value) : flippedH;
        const bool shapeV = (value = find(Key::OrigShapeFlippedVertically)) ? flagOf(*value) : flippedV;
        setOrigShapeRotation(shapeRotation, shapeH, shapeV);
    }

    // 6. Gradient, grouping and placeholder settings. The stored size ratio comes after
    // "IsPlaceholder", which records a ratio of its own.
    if ((value = find(Key::GradientAngle)))
        setGradientAngle(floatOf(*value));
    if ((value = find(Key::GradientCenter)))
        setGradientCenter(floatOf(*value));
    if ((value = find(Key::GradientCenterSize)))
        setGradientCenterSize(floatOf(*value));
    if ((value = find(Key::Locked)))
        setLocked(flagOf(*value));
    if ((value = find(Key::IsGrouped)))
        setIsGrouped(flagOf(*value));
    if ((value = find(Key::GroupedChildrenCount)))
        setGroupedChildrenCount(intValue(*value));
    if ((value = find(Key::GroupBounds)))
        if (const std::optional<QRectF> rect = rectValueOf(*value))
            setGroupBounds(*rect);
    if ((value = find(Key::ConstrainProportions)))
        setConstrainProportions(flagOf(*value));
    if ((value = find(Key::IsPlaceholder)))
        setIsPlaceholder(flagOf(*value));
    if ((value = find(Key::DrawsPlaceholderText)))
        setDrawPlaceholderText(flagOf(*value));
    if ((value = find(Key::PlaceholderSizeRatio)))
        setPlaceholderSizeRatio(floatOf(*value));
    if ((value = find(Key::PlaceholderLabel)) && value->metaType().id() == QMetaType::QString)
        setPlaceholderLabel(value->toString());
    if ((value = find(Key::PlaceholderLabelPosition)))
        setPlaceholderLabelPosition(intValue(*value));
    if ((value = find(Key::PlaceholderLabelIsVertical)))
        setPlaceholderLabelIsVertical(flagOf(*value));
    if ((value = find(Key::PlaceholderType)) && value->metaType().id() == QMetaType::QString)
        setPlaceholderTypeString(value->toString());
    if ((value = find(Key::HidePlaceholderOutline)))
        setHidePlaceholderOutline(flagOf(*value));
    if (const QColor color = colorAt(Key::PlaceholderColor); color.isValid())
        setPlaceholderColor(color);
    // A number object in memory, a decimal string once the page has been through its text form.
    if ((value = find(Key::PlaceholderPatternIndex)))
        setPlaceholderPatternIndex(intValue(*value));
    if (const QColor color = colorAt(Key::PlaceholderLabelColor); color.isValid())
        setPlaceholderLabelColor(color);

    // 7. Older pages kept one tint setting; it is a tint effect now. The saturation is read at single
    // precision before it is scaled, so 0.29 gives 28.
    if ((value = find(Key::TintOn)) && flagOf(*value)) {
        const double saturation = (value = find(Key::TintSaturation)) ? floatOf(*value) : 0.0;
        const QPointF centre(0.5, 0.5);
        addEffect(TintEffectKind, truncated(saturation * 100.0), 0, 0, 0, 0, 0, centre, centre, centre, centre,
                  colorAt(Key::TintColor), false);
    }

    // 8. Adjustments, saturation before hue.
    if ((value = find(Key::Brightness)))
        setBrightness(floatOf(*value));
    if ((value = find(Key::Contrast)))
        setContrast(floatOf(*value));
    if ((value = find(Key::Saturation)))
        setSaturation(floatOf(*value));
    if ((value = find(Key::Hue)))
        setHue(floatOf(*value));
    if ((value = find(Key::Sharpness)))
        setSharpness(floatOf(*value));
    if ((value = find(Key::Exposure)))
        setExposure(floatOf(*value));

    // 9. Effects, added again in their order; what an entry lacks reads as 0 or the image centre.
    if ((value = find(Key::EffectsArray)) && value->metaType().id() == QMetaType::QVariantList) {
        const QVariantList entries = value->toList();
        for (const QVariant &entry : entries) {
            bool isMap = false;
            const QVariantMap effect = mapOf(entry, &isMap);
            if (!isMap)
                continue;
            const auto field = [&effect](const QString &key) -> const QVariant * {
                const auto it = effect.constFind(key);
                return it == effect.cend() ? nullptr : &*it;
            };
            // A number that is no effect kind renders nothing and is not kept.
            const QVariant *kind = field(Key::Effect);
            if (!kind || !EffectDictionary::isKnownKind(intValue(*kind)))
                continue;
            std::array<qint64, 6> modifiers{};
            for (size_t i = 0; i < modifiers.size(); ++i)
                if (const QVariant *m = field(Key::Modifiers[i]))
                    modifiers[i] = intValue(*m);
            std::array<QPointF, 4> locations;
            for (size_t i = 0; i < locations.size(); ++i) {
                const QVariant *l = field(Key::Locations[i]);
                // A damaged location takes the kind's default, which addEffect puts in for this x.
                locations[i] = l ? pointValueOf(*l).value_or(QPointF(4294967295.0, 0.0)) : QPointF(0.5, 0.5);
            }
            // Effect colours use the program's one archiver, like every other stored colour.
            const QVariant *colorData = field(Key::ColorData);
            const QColor color = colorData ? Archiver::unarchiveColor(dataOf(*colorData)) : QColor();
            addEffect(intValue(*kind), modifiers[0], modifiers[1], modifiers[2], modifiers[3],
                      modifiers[4], modifiers[5], locations[0], locations[1], locations[2], locations[3], color,
                      false);
        }
    }

    // 10. The colour mask as stored; its overlay is made when it is first drawn.
    if ((value = find(Key::ColorMaskType)))
        m_colorMaskType = intValue(*value);
    if ((value = find(Key::ColorMaskSize)))
        m_colorMaskSize = intValue(*value);
    if ((value = find(Key::ColorMaskSoftness)))
        m_colorMaskSoftness = intValue(*value);
    if ((value = find(Key::ColorMaskOpacity)))
        m_colorMaskOpacity = intValue(*value);
    if ((value = find(Key::ColorMaskOffset)))
        m_colorMaskOffset = intValue(*value);
    if ((value = find(Key::ColorMaskAngle)))
        m_colorMaskAngle = intValue(*value);

    // 11. The first drawing renders afresh.
    clearCachedImage();
}
