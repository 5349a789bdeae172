#pragma once
// The graphic that shows one picture: a photo, a kit image, a clip-art picture or a paper. The picture
// is the base class's fill image with its masks; this class adds how it is drawn (flips, rotation,
// shadow, a stroke around it, vector output for PDF pictures, scaling of print-resolution copies), the
// special kinds of kit images, a picture file read only when the graphic lands on a page, the fields
// of print-resolution copies and the preview of an interactive crop.
#include "ASGraphic.h"

#include <QString>

class ASImage : public ASGraphic
{
public:
    // specialImageType values.
    enum SpecialImageType : qint64 {
        OrdinaryImage = 0,
        PrintThroughCopyImage = 5,   // always printed through a print-resolution copy at scale 1
        QuickPageImage = 6,          // kit quick page, not yet placed
        QuickPageOnOwnLayerImage = 7,
        QuickPageOnCurrentLayerImage = 8,
        PaperImage = 9,              // kit paper, not yet placed
        PaperAsBackgroundImage = 10,
        PaperAsGraphicImage = 11,
    };

    ASImage();
    ~ASImage() override;

    GraphicPtr copy() const override;
    QString className() const override { return QStringLiteral("ASImage"); }

    bool canDrawFill() const override { return false; }
    // A picture graphic is the picture itself, never a shape cut from one.
    bool isImageCrop() const override { return false; }
    // The picture's own size in points at the same origin (10 x 10 without a picture), unmirrored.
    void makeNaturalSize() override;
    bool shouldCreateHiResImageWhenPrinting() const override;
    bool scaledForPrinting() const override { return m_scaledForPrinting; }
    void setScaledForPrinting(bool flag);

    void drawInView(QPainter *painter, const ASDrawContext &context, bool isSelected) override;
    // The picture itself, without the crop preview.
    void ourDrawInView(QPainter *painter, const ASDrawContext &context, bool isSelected);

    // Renders the picture at bounds size x zoom unless the cache serves that zoom already; the crop
    // rectangles and the fill-image scaling play no part for a picture graphic. The screen's renderings
    // are made from the kept reduced copy (screenRenderingSource), print's from the whole picture.
    void recacheImage(bool aboutToPrint, double zoom = 1.0) override;
    // The rendered picture, rendered first when needed.
    QImage transformedImage(bool aboutToPrint, double zoom = 1.0) override;
    // Drops the own cache and takes a copy of the other graphic's rendered fill image.
    void copyCachedImageFromObject(const ASGraphic &other);

    // Not owned: the graphic a print-resolution copy renders; null once that graphic is gone.
    GraphicPtr sourceGraphicForHiResImage() const { return m_sourceGraphicForHiResImage.lock(); }
    void setSourceGraphicForHiResImage(const GraphicPtr &graphic) { m_sourceGraphicForHiResImage = graphic; }
    qint64 contactIndexForHiResImage() const { return m_contactIndexForHiResImage; }
    void setContactIndexForHiResImage(qint64 index) { m_contactIndexForHiResImage = index; }
    qint64 specialImageType() const { return m_specialImageType; }
    void setSpecialImageType(qint64 type) { m_specialImageType = type; }

    QString lazyImagePath() const { return m_lazyImagePath; }
    void setLazyImagePath(const QString &path) { m_lazyImagePath = path; }

    // The shape that outlines an interactive crop; not owned, so a shape that is gone ends the preview.
    // Undoable, so undoing the start of a crop ends its preview too.
    void setTemporaryCropGraphic(const GraphicPtr &graphic);
    GraphicPtr cropGraphic() const { return m_temporaryCropGraphic.lock(); }

    QString imageFile() const { return QString(QLatin1String("")); }

    // The shadow margin in pixels at the zoom: (shadow height + radius / 2) x zoom for a shadow of
    // type 1, else 0.
    double shadowMargin(double zoom) const;

    PlistDictionary propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &dictionary) override;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

private:
    bool m_scaledForPrinting = false;
    qint64 m_specialImageType = OrdinaryImage;
    std::weak_ptr<ASGraphic> m_sourceGraphicForHiResImage;  // not owned
    qint64 m_contactIndexForHiResImage = -1;
    std::weak_ptr<ASGraphic> m_temporaryCropGraphic;        // not owned
    QString m_lazyImagePath;
};
