#pragma once
// Shared pieces of the property-list tests: the base keys in write order, the trip through the text
// form that pages are stored in, and small image helpers.
#include "ASGraphic.h"
#include "Archiver.h"
#include "PlistDictionary.h"
#include "PropertyList.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

// Every key of the base class, in the order the writer sets them (conditional ones included).
inline const QStringList &baseKeysInWriteOrder()
{
    static const QStringList keys = {
        "Class", "Bounds", "FillType", "DrawsStroke", "FillColor", "FillColor2", "StrokeColor",
        "StrokeLineWidth", "Rotation", "FlippedHorizontally", "FlippedVertically", "GroupRotation",
        "LineDashCount", "LineDashPattern", "ShadowOn", "ShadowHeight", "ShadowRadius", "ShadowAzimuth",
        "ShadowAlpha", "ShadowColor", "GraphicAlpha", "FillImageFilePath", "FillImage", "ObjectMaskFilePath",
        "ObjectMask", "ImageMaskFilePath", "ImageMask", "MaskImage", "OrigCropImageBounds",
        "OrigCropGraphicBounds", "FillImageScaling", "FillImageTransparency", "FillImageRotation",
        "FillImageFlippedHorizontally", "FillImageFlippedVertically", "OrigShapeRotation",
        "OrigShapeFlippedHorizontally", "OrigShapeFlippedVertically", "GradientAngle", "GradientCenter",
        "GradientCenterSize", "Locked", "IsGrouped", "GroupedChildrenCount", "GroupBounds",
        "ConstrainProportions", "IsPlaceholder", "DrawsPlaceholderText", "PlaceholderSizeRatio",
        "PlaceholderType", "PlaceholderLabel", "PlaceholderLabelPosition", "PlaceholderLabelIsVertical",
        "HidePlaceholderOutline", "PlaceholderColor", "PlaceholderPatternIndex", "PlaceholderLabelColor",
        "Brightness", "Contrast", "Hue", "Saturation", "Sharpness", "Exposure", "EffectsArray",
        "ASColorMaskType", "ASColorMaskSize", "ASColorMaskSoftness", "ASColorMaskOpacity", "ASColorMaskOffset",
        "ASColorMaskAngle",
    };
    return keys;
}

// The base keys without those named, in write order.
inline QStringList baseKeysWithout(const QStringList &absent)
{
    QStringList keys;
    for (const QString &key : baseKeysInWriteOrder())
        if (!absent.contains(key))
            keys << key;
    return keys;
}

// The dictionary as a page stores it and reads it back: old-style text, then parsed again.
inline QByteArray textForm(const PlistDictionary &dictionary)
{
    PropertyList::Error error;
    const QByteArray text = PropertyList::writeOldStyle(QVariant::fromValue(dictionary), &error);
    EXPECT_FALSE(error.isError()) << error.toString().toStdString();
    return text;
}

inline QVariantMap throughText(const PlistDictionary &dictionary)
{
    PropertyList::Error error;
    const QVariant read = PropertyList::readOldStyle(textForm(dictionary), &error);
    EXPECT_FALSE(error.isError()) << error.toString().toStdString();
    return read.toMap();
}

// A dictionary naming the base class, with the given keys.
inline QVariantMap baseDictionary(const QVariantMap &keys = {})
{
    QVariantMap dictionary = keys;
    dictionary.insert(QStringLiteral("Class"), QStringLiteral("ASGraphic"));
    return dictionary;
}

inline GraphicPtr loadGraphic(const QVariantMap &dictionary)
{
    return ASGraphic::graphicWithPropertyListRepresentation(dictionary);
}

inline QByteArray archived(const QColor &color)
{
    return Archiver::archiveColor(color);
}

inline QImage filledImage(QSize size, QColor color, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

// A picture whose pixels differ from place to place, so a mirrored or shifted copy does not compare equal.
inline QImage gradientImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 255 / std::max(1, size.width() - 1), y * 255 / std::max(1, size.height() - 1), 64, 255));
    return image;
}

// Pixels compared in one format, whatever format each image came back in.
inline bool samePixels(const QImage &a, const QImage &b)
{
    return a.convertToFormat(QImage::Format_ARGB32_Premultiplied) == b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
