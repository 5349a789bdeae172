// The image keys of a picture graphic's property-list form, written after the base keys and read after
// the base reader has finished.
#include "ASImage.h"

#include "StoredValues.h"
#include "StringForms.h"

namespace {

using StoredValues::stringOf;
using StoredValues::dataOf;
using StoredValues::integerOf;

namespace Key {
const QString ImageType = QStringLiteral("ImageType");
const QString LazyImagePath = QStringLiteral("LazyImagePathKey");
// Older pages kept the picture and its mask under these names; they are read, never written.
const QString LegacyImageFilePath = QStringLiteral("ImageFilePath");
const QString LegacyImageMaskPath = QStringLiteral("ImageMaskPath");
const QString LegacyImage = QStringLiteral("Image");
const QString LegacyExternalImageMask = QStringLiteral("ExternalImageMask");
}  // namespace Key

}  // namespace

PlistDictionary ASImage::propertyListRepresentation() const
{
    PlistDictionary d = ASGraphic::propertyListRepresentation();
    d.insert(Key::ImageType, formatInt(m_specialImageType));
    if (!m_lazyImagePath.isNull())
        d.insert(Key::LazyImagePath, m_lazyImagePath);
    return d;
}

void ASImage::loadPropertyListRepresentation(const QVariantMap &dictionary)
{
    ASGraphic::loadPropertyListRepresentation(dictionary);

    const auto find = [&dictionary](const QString &key) -> const QVariant * {
        const auto it = dictionary.constFind(key);
        return it == dictionary.cend() ? nullptr : &*it;
    };
    const QVariant *value = nullptr;

    // Paths are only recorded, as the base reader does: the page's loader resolves them in its package.
    if ((value = find(Key::LegacyImageFilePath))) {
        const QString path = stringOf(*value);
        if (!path.isEmpty())
            setImageFilePath(path, false, false, FillImage);
    }
    if ((value = find(Key::LegacyImageMaskPath))) {
        const QString path = stringOf(*value);
        if (!path.isEmpty())
            setImageFilePath(path, false, false, ExternalMaskImage);
    }
    if ((value = find(Key::LegacyImage))) {
        QByteArray vector;
        const QImage image = imageFromData(dataOf(*value), &vector);
        if (!image.isNull())
            setImage(image, FillImage);
        if (!vector.isEmpty())
            setFillImageSourceData(vector);
    }
    if ((value = find(Key::LegacyExternalImageMask))) {
        const QImage mask = imageFromData(dataOf(*value));
        if (!mask.isNull())
            setImage(mask, ExternalMaskImage);
    }

    if ((value = find(Key::ImageType)))
        setSpecialImageType(integerOf(*value));
    if ((value = find(Key::LazyImagePath))) {
        const QString path = stringOf(*value);
        if (!path.isNull())
            setLazyImagePath(path);
    }
    clearCachedImage();
}
