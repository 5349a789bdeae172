#pragma once
// Shared pieces of the graphic tests: a graphic subclass that paints something and lets a test see its
// caches, a recorder of the notifications a graphic posts, a snapshot of every attribute a setter can
// touch, and a fixture that puts one graphic on a page of a stand-in document so setters record undo.
#include "ASGraphic.h"
#include "FakeDocumentHost.h"
#include "NotificationCenter.h"
#include "TempHome.h"
#include "UndoManager.h"

#include <QPainter>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

// Paints its bounds in opaque red, so rendering into an image shows where the graphic landed, and
// exposes the caches that setters are meant to keep or drop.
class ProbeGraphic : public ASGraphic
{
public:
    QString className() const override { return QStringLiteral("ProbeGraphic"); }

    void drawInView(QPainter *painter, const ASDrawContext &, bool) override
    {
        ++drawCount;
        drawnBounds = bounds();
        drawnTransform = painter->worldTransform();
        painter->fillRect(bounds(), Qt::red);
    }

    // Gives the graphic a rendered picture and a colour-mask overlay, as drawing would.
    void primeCaches()
    {
        m_cachedImage = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        m_cachedImage.fill(Qt::blue);
        m_colorMaskImage = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
        m_colorMaskImage.fill(QColor(255, 255, 255, 128));
    }
    bool hasCachedImage() const { return !m_cachedImage.isNull(); }
    bool hasColorMaskImage() const { return !m_colorMaskImage.isNull(); }
    QImage colorMaskOverlay() const { return m_colorMaskImage; }

    int drawCount = 0;
    QRectF drawnBounds;
    QTransform drawnTransform;

protected:
    GraphicPtr newGraphicOfSameClass() const override { return std::make_shared<ProbeGraphic>(); }
};

// Records, in order, the names of the notifications posted with one graphic as sender.
class GraphicNotificationLog
{
public:
    explicit GraphicNotificationLog(const ASGraphic *graphic)
    {
        m_token = NotificationCenter::defaultCenter().addObserver(this, QString(), graphic,
                                                                 [this](const Notification &n) { m_names << n.name(); });
    }
    ~GraphicNotificationLog() { NotificationCenter::defaultCenter().removeObserver(m_token); }
    GraphicNotificationLog(const GraphicNotificationLog &) = delete;
    GraphicNotificationLog &operator=(const GraphicNotificationLog &) = delete;

    QStringList names() const { return m_names; }
    int count(const QString &name) const { return int(m_names.count(name)); }
    void clear() { m_names.clear(); }

private:
    NotificationCenter::Token m_token = 0;
    QStringList m_names;
};

// Every attribute a setter of the base class can touch, read through the public accessors.
inline QVariantMap graphicSnapshot(const ASGraphic &g)
{
    auto list4 = [](const std::array<double, 4> &a) { return QVariantList{a[0], a[1], a[2], a[3]}; };
    qint64 height = 0, radius = 0, azimuth = 0;
    double alpha = 0;
    QColor shadowColor;
    const qint64 shadowType = g.shadowInfo(&height, &radius, &azimuth, &alpha, &shadowColor);
    qint64 cmType = 0, cmSize = 0, cmSoftness = 0, cmOpacity = 0, cmOffset = 0, cmAngle = 0;
    g.colorMaskType(&cmType, &cmSize, &cmSoftness, &cmOpacity, &cmOffset, &cmAngle);
    QRectF cropImage, cropShape;
    g.getCropImageBounds(&cropImage, &cropShape);
    double fillRotation = 0, shapeRotation = 0;
    bool fillH = false, fillV = false, shapeH = false, shapeV = false;
    g.getFillImageRotation(&fillRotation, &fillH, &fillV);
    g.getOrigShapeRotation(&shapeRotation, &shapeH, &shapeV);
    return QVariantMap{
        {"bounds", g.bounds()}, {"groupBounds", g.groupBounds()}, {"rotation", g.rotation()},
        {"groupRotation", g.groupRotation()}, {"flippedH", g.flippedHorizontally()},
        {"flippedV", g.flippedVertically()}, {"fillType", g.fillType()}, {"fillColor", g.fillColor()},
        {"fillColor1", g.fillColor1()}, {"drawsStroke", g.drawsStroke()}, {"strokeColor", g.strokeColor()},
        {"lineWidth", g.strokeLineWidth()}, {"dash", list4(g.getLineDashPattern())},
        {"dashCount", g.lineDashCount()}, {"alpha", g.graphicAlpha()}, {"shadowType", shadowType},
        {"shadowHeight", height}, {"shadowRadius", radius}, {"shadowAzimuth", azimuth}, {"shadowAlpha", alpha},
        {"shadowColor", shadowColor}, {"gradientAngle", g.gradientAngle()}, {"gradientCenter", g.gradientCenter()},
        {"gradientCenterSize", g.gradientCenterSize()}, {"locked", g.locked()}, {"grouped", g.isGrouped()},
        {"children", g.groupedChildrenCount()}, {"constrain", g.constrainProportions()},
        {"isPlaceholder", g.isPlaceholder()}, {"drawsText", g.drawsPlaceholderText()},
        {"sizeRatio", g.placeholderSizeRatio()}, {"label", g.placeholderLabel()},
        {"labelIsNull", g.placeholderLabel().isNull()}, {"labelPosition", g.placeholderLabelPosition()},
        {"labelVertical", g.placeholderLabelIsVertical()}, {"typeString", g.placeholderTypeString()},
        {"hideOutline", g.hidePlaceholderOutline()}, {"placeholderColor", g.placeholderColor()},
        {"pattern", g.placeholderPatternIndex()}, {"labelColor", g.placeholderLabelColor()},
        {"knobType", g.effectLocationKnobType()}, {"knobIndex", g.effectIndexForEffectKnob()},
        {"cropImage", cropImage}, {"cropShape", cropShape}, {"scaling", g.fillImageScaling()},
        {"transparency", g.fillImageTransparency()}, {"fillRotation", fillRotation}, {"fillH", fillH},
        {"fillV", fillV}, {"shapeRotation", shapeRotation}, {"shapeH", shapeH}, {"shapeV", shapeV},
        {"brightness", g.brightness()}, {"contrast", g.contrast()}, {"hue", g.hue()},
        {"saturation", g.saturation()}, {"sharpness", g.sharpness()}, {"exposure", g.exposure()},
        {"colorMask", QVariantList{cmType, cmSize, cmSoftness, cmOpacity, cmOffset, cmAngle}},
        {"effects", g.numEffects()}, {"maskImage", g.maskImage().cacheKey()},
    };
}

// The keys whose values differ between two snapshots, for readable failure messages.
inline QStringList changedKeys(const QVariantMap &before, const QVariantMap &after)
{
    QStringList keys;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            keys << it.key();
    return keys;
}

// A fresh document to put graphics on, its undo registrations counted one by one (no grouping by
// event), so a test can count the steps each setter records.
class DocumentPageTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        document = std::make_unique<FakeDocumentHost>();
        undo = document->undoManager();
        ASSERT_NE(undo, nullptr);
    }
    void TearDown() override
    {
        document.reset();
        TempHomeTest::TearDown();
    }

    // Puts graphic on page 0 of the document.
    void placeOnPage(const GraphicPtr &graphic) { document->place(graphic); }

    std::unique_ptr<FakeDocumentHost> document;
    UndoManager *undo = nullptr;
};

// One graphic on page 0 of a fresh document.
class GraphicOnPageTest : public DocumentPageTest
{
protected:
    void SetUp() override
    {
        DocumentPageTest::SetUp();
        if (HasFatalFailure())
            return;
        graphic = std::make_shared<ProbeGraphic>();
        graphic->setBounds(QRectF(10, 20, 100, 50));
        placeOnPage(graphic);
        ASSERT_EQ(graphic->document(), document.get());
    }
    void TearDown() override
    {
        graphic.reset();
        DocumentPageTest::TearDown();
    }

    std::shared_ptr<ProbeGraphic> graphic;
};
