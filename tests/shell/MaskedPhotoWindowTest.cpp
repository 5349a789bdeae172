// A photo with an external mask on the open page, in the real window: a change of the design area's
// image quality reads every picture again, and the mask stays on it; after File ▸ Save, File ▸ Export…
// as PNG shows the mask in the pixels; a new start gives the picture back with the same alpha.
#include "ASExportAccessoryView.h"
#include "ASImage.h"
#include "ASZoomScrollView.h"
#include "Alert.h"
#include "ExportFormatDictionary.h"
#include "PopUpImageButton.h"
#include "RealWindowFixture.h"
#include "SavePanel.h"

#include <QFileInfo>
#include <QImage>
#include <QMenuBar>

namespace {

using eventloop::runEventsFor;
using fixture::runEventsUntil;

class MaskedPhotoWindowTest : public RealWindowTest
{
protected:
    QString writePicture(const QString &name, const QColor &colour, const QSize &size) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = homePath() + QLatin1Char('/') + name;
        EXPECT_TRUE(image.save(file));
        return file;
    }

    QImage exportPng(const QString &name)
    {
        ScriptedSavePanels panels;
        panels.answer({[](SavePanel &panel) {
                           auto *accessory = qobject_cast<ASExportAccessoryView *>(panel.accessoryView.data());
                           ASSERT_NE(accessory, nullptr);
                           accessory->selectFormatTag(ExportFormatDictionary::Png);
                           accessory->selectResolutionTag(72);
                       },
                       homePath() + QLatin1Char('/') + name, false});
        QAction *item = nullptr;
        for (QAction *action : window()->menuBar()->findChildren<QAction *>())
            if (action->objectName() == QLatin1String("exportPageAction:"))
                item = action;
        EXPECT_NE(item, nullptr);
        if (item)
            item->trigger();
        const QString file = homePath() + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(runEventsUntil([&file] { return QFileInfo(file).size() > 0; })) << file.toStdString();
        runEventsFor(30);
        return QImage(file).convertToFormat(QImage::Format_RGB32);
    }

    GraphicPtr thePhoto() const
    {
        for (const GraphicList &layer : controller()->document()->graphicsOnPage(0))
            for (const GraphicPtr &g : layer)
                if (!g->imageFilePathOfType(ASGraphic::ExternalMaskImage).isEmpty())
                    return g;
        return nullptr;
    }

    static int alphaAtCentre(const ASGraphic &g)
    {
        const QImage picture = g.imageOfType(ASGraphic::FillImage).convertToFormat(QImage::Format_ARGB32);
        return picture.isNull() ? -1 : qAlpha(picture.pixel(picture.width() / 2, picture.height() / 2));
    }
};

TEST_F(MaskedPhotoWindowTest, AnExternalMaskStaysThroughImageQualityExportSaveAndANewStart)
{
    launch();
    ASDocument *document = controller()->document();
    ASSERT_NE(document, nullptr);
    // A dark blue photo, large enough to be held reduced, with a mask of grey 128 over it.
    auto photo = std::make_shared<ASImage>();
    // Placed as the page's other graphics are, relative to the page origin the canvas gave them.
    QPointF origin;
    for (const GraphicList &layer : document->graphicsOnPage(0))
        for (const GraphicPtr &g : layer)
            origin = g->visiblePageOrigin();
    photo->setVisiblePageOrigin(origin);
    photo->setBounds(QRectF(origin + QPointF(100, 100), QSizeF(200, 150)));
    document->insertGraphic(photo, 0, document->layerCount() - 1, 0);
    photo->setImageFilePath(writePicture(QStringLiteral("photo.png"), QColor(0, 0, 160), QSize(800, 600)), true, false,
                            ASGraphic::FillImage);
    photo->setImageFilePath(writePicture(QStringLiteral("mask.png"), QColor(128, 128, 128), QSize(80, 60)), true, false,
                            ASGraphic::ExternalMaskImage);
    runPendingEvents();
    ASSERT_NEAR(alphaAtCentre(*photo), 128, 2);

    // Another image quality from the design area's pop-up; its note is answered.
    {
        ScriptedAlerts alerts;
        alerts.answer(0);
        PopUpImageButton *popup = controller()->editController()->zoomScrollView()->dpiPopupButton();
        ASSERT_NE(popup, nullptr);
        ASSERT_GT(popup->count(), 2);
        const int item = popup->currentIndex() == 0 ? 1 : 0;
        popup->setCurrentIndex(item);
        Q_EMIT popup->activated(item);
        runEventsFor(30);
    }
    EXPECT_NEAR(alphaAtCentre(*photo), 128, 2) << "the mask is on the picture read again";

    // Saved with File ▸ Save's shortcut, so the export that follows need not ask.
    QTest::keyClick(window(), Qt::Key_S, Qt::ControlModifier);
    runPendingEvents();
    ASSERT_FALSE(controller()->document()->isDocumentEdited());

    // Exported: the photo's blue shows at half strength over what lies under it on the page.
    const QImage exported = exportPng(QStringLiteral("masked"));
    ASSERT_FALSE(exported.isNull());
    const QRectF onPage = pageBounds(*photo);
    const QColor centre = exported.pixelColor(onPage.center().toPoint());
    const QColor under = exported.pixelColor((onPage.topLeft() - QPointF(5, 5)).toPoint());
    EXPECT_NEAR(centre.red(), under.red() / 2, 8) << "half of the page shows through";
    EXPECT_NEAR(centre.green(), under.green() / 2, 8);
    EXPECT_NEAR(centre.blue(), under.blue() / 2 + 80, 8);
    EXPECT_NEAR(alphaAtCentre(*photo), 128, 2) << "the export left the mask on";

    restart();
    const GraphicPtr reopened = thePhoto();
    ASSERT_NE(reopened, nullptr);
    EXPECT_NEAR(alphaAtCentre(*reopened), 128, 2) << "masked once after a new start";
}

}  // namespace
