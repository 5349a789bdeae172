// Placeholders on the canvas: turning the selection into smart-template placeholders and back, the
// question that tells the two kinds of text placeholder apart, and the settings sheet. While the
// question or the sheet is up, the main inspector steps aside so that nothing the sheet does reaches
// it; it comes back, brought up to date, when they end (or the canvas goes).
#include "ASGraphicView.h"

#include "ASGraphic.h"
#include "ASGraphicViewClient.h"
#include "ASImage.h"
#include "ASLine.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "NotificationCenter.h"
#include "ASPlaceholderSettings.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "UndoGroupGuard.h"
#include "UndoManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace {

const QString kDialogStrings = QStringLiteral("DialogStrings");

// The sender's state as the graphic's present placeholder state. An inspector box is put back to the
// state it showed before it tells; a checkable menu item has already flipped when it is triggered.
bool senderWasOn(const QObject *sender)
{
    if (const auto *action = qobject_cast<const QAction *>(sender))
        return action->isCheckable() && !action->isChecked();
    if (const auto *button = qobject_cast<const QAbstractButton *>(sender))
        return button->isChecked();
    return false;
}

} // namespace

ASPlaceholderSettings *ASGraphicView::placeholderSheet() const
{
    return m_placeholderSheet.data();
}

void ASGraphicView::defineAsPlaceholder(QObject *sender)
{
    defineAsPlaceholderFromState(senderWasOn(sender));
}

void ASGraphicView::defineAsPlaceholderFromState(bool on)
{
    const GraphicList graphics = selectedGraphics(false);
    if (graphics.isEmpty() || m_placeholderSheet)
        return;
    if (on) {
        UndoGroupGuard step(undoManager());
        for (const GraphicPtr &g : graphics) {
            // An empty placeholder shows its pattern as its fill; that goes with it.
            if (g->drawsPlaceholderText()) {
                g->setImageFile(QString(), ASGraphic::FillImage);
                g->setImage(QImage(), ASGraphic::FillImage);
            }
            g->setIsPlaceholder(false);
            g->setDrawPlaceholderText(false);
        }
        setUndoActionName("Define as Image Placeholder");
        return;
    }
    m_inspectorParking.park();
    if (graphics.first()->isTextBox()) {
        Alert alert;
        alert.messageText = LocalizedString(QStringLiteral("What kind of text placeholder do you want?"), kDialogStrings);
        alert.informativeText = LocalizedString(
            QStringLiteral("A REGULAR TEXT placeholder is a text box where users can enter their own text.\r\rA TEXT+IMAGE "
                           "placeholder is a text box onto which an image can be dropped. The image will then be cropped "
                           "to the outlines of the characters in the text."),
            kDialogStrings);
        alert.buttons = {LocalizedString(QStringLiteral("Regular Text"), kDialogStrings),
                         LocalizedString(QStringLiteral("Text+Image"), kDialogStrings),
                         LocalizedString(QStringLiteral("Cancel"), kDialogStrings)};
        QPointer<ASGraphicView> self(this);
        alert.beginSheet(window(), [self](Alert::Answer answer) {
            if (self)
                self->textPlaceholderSheetDidEnd(RegularTextCode + answer.button);
        });
        return;
    }
    auto *sheet = new ASPlaceholderSettings(false, window());
    m_placeholderSheet = sheet;
    QPointer<ASGraphicView> self(this);
    sheet->setDelegate([self](ASPlaceholderSettings *s, bool save) {
        if (self)
            self->placeholderSheetDidDismiss(s, save);
    });
    sheet->beginSheet();
}

void ASGraphicView::editPlaceholderSettings(QObject *)
{
    const GraphicList graphics = selectedGraphics(false);
    if (graphics.isEmpty() || m_placeholderSheet)
        return;
    const GraphicPtr g = graphics.first();
    if (g->isTextBox()) {
        defineAsPlaceholderFromState(false);
        return;
    }
    m_inspectorParking.park();
    auto *sheet = new ASPlaceholderSettings(false, window());
    m_placeholderSheet = sheet;
    QPointer<ASGraphicView> self(this);
    sheet->setDelegate([self](ASPlaceholderSettings *s, bool save) {
        if (self)
            self->placeholderSheetDidDismiss(s, save);
    });
    sheet->beginSheet();
    // Shown first, then filled from the graphic, so the values go straight into the controls.
    sheet->setTypeString(g->placeholderTypeString());
    sheet->setPromptString(g->placeholderLabel());
    const int position = int(g->placeholderLabelPosition());
    sheet->setPromptLocation(g->placeholderLabelIsVertical() ? ASPlaceholderSettings::sheetPositionForVerticalLabel(position)
                                                             : position);
    sheet->setPromptIsVertical(g->placeholderLabelIsVertical());
    sheet->setColor(g->placeholderColor().isValid() ? g->placeholderColor() : QColor(Qt::white));
    sheet->setPatternIndex(int(g->placeholderPatternIndex()));
    sheet->setLabelColor(g->placeholderLabelColor().isValid() ? g->placeholderLabelColor() : QColor(Qt::black));
    sheet->setHideOutline(g->hidePlaceholderOutline());
}

void ASGraphicView::textPlaceholderSheetDidEnd(int returnCode)
{
    QString type;
    if (returnCode == RegularTextCode)
        type = QStringLiteral("RegularText");
    else if (returnCode == TextAndImageCode)
        type = QStringLiteral("Text+Image");
    if (!type.isEmpty()) {
        UndoGroupGuard step(undoManager());
        for (const GraphicPtr &g : selectedGraphics(false))
            if (g->isTextBox()) {
                g->setIsPlaceholder(true);
                g->setPlaceholderTypeString(type);
            }
    }
    m_inspectorParking.restore(this);
}

void ASGraphicView::placeholderSheetDidDismiss(ASPlaceholderSettings *sheet, bool save)
{
    if (save && sheet) {
        const QString prompt = sheet->promptString();
        const bool vertical = sheet->promptIsVertical();
        int position = sheet->promptLocation();
        if (vertical)
            position = ASPlaceholderSettings::storedPositionForVerticalLabel(position);
        const int pattern = sheet->patternIndex();
        UndoGroupGuard step(undoManager());
        for (const GraphicPtr &g : selectedGraphics(false)) {
            g->setIsPlaceholder(true);
            g->setPlaceholderTypeString(sheet->typeString());
            g->setImageFile(QString(), ASGraphic::FillImage);
            if (pattern <= 0) {
                g->setImage(QImage(), ASGraphic::FillImage);
            } else {
                g->setFillImageScaling(1);
                g->setImage(NamedImage::image(QStringLiteral("PlaceholderPattern%1").arg(pattern)), ASGraphic::FillImage);
            }
            g->setPlaceholderColor(sheet->color());
            g->setPlaceholderLabel(prompt);
            g->setPlaceholderLabelColor(sheet->labelColor());
            g->setPlaceholderPatternIndex(pattern);
            g->setPlaceholderLabelPosition(position);
            g->setPlaceholderLabelIsVertical(vertical);
            g->setDrawPlaceholderText(true);
            // An outline that would not show gets a dashed one, so the empty placeholder can be seen.
            if (!g->drawsStroke() || sheet->hideOutline()) {
                g->setDrawsStroke(true);
                g->setStrokeLineWidth(1.0);
                g->setStrokeColor(Qt::black);
                g->setLineDash({5.0, 5.0, 0.0, 0.0}, 2);
            }
            g->setHidePlaceholderOutline(sheet->hideOutline());
        }
        setUndoActionName("Define as Image Placeholder");
    }
    m_inspectorParking.restore(this);
    if (sheet)
        sheet->deleteLater();
    m_placeholderSheet = nullptr;
    setNeedsDisplay();
}

// ---- Putting a picture into a placeholder

QRectF ASGraphicView::placeholderFrameForImage(const QRectF &b, double r, double a)
{
    if (!(a > 0.0) || !std::isfinite(a))
        return b;
    // The smallest box of the placeholder's own proportions around its bounds.
    double w0 = b.width(), h0 = b.height();
    if (r > 0.0 && std::isfinite(r)) {
        if (r * b.height() > b.width())
            w0 = r * b.height();
        else
            h0 = b.width() / r;
    }
    if (w0 / a > h0) {
        const double w = h0 * a;
        return QRectF(b.x() + (b.width() - w) / 2.0, b.y(), w, b.height());
    }
    const double h = w0 / a;
    return QRectF(b.x(), b.y() + (b.height() - h) / 2.0, b.width(), h);
}

QRectF ASGraphicView::placeholderImageRect(const QRectF &b, double a, bool cover)
{
    const double hw = b.height() * a;  // the picture's width at the frame's height
    const bool byHeight = cover ? hw > b.width() : hw < b.width();
    if (byHeight)
        return QRectF(b.x() - (hw - b.width()) / 2.0, b.y(), hw, b.height());
    const double h = b.width() / a;
    return QRectF(b.x(), b.y() - (h - b.height()) / 2.0, b.width(), h);
}

namespace {

// The picture handed over, read from its file when none is given; null when there is none to use.
QImage pictureOf(const QImage &image, const QString &path)
{
    if (!image.isNull())
        return image;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

bool ASGraphicView::replacePlaceholderGraphic(const GraphicPtr &g, const QImage &image, const QString &imagePath,
                                              const QPointF &dropPoint)
{
    if (!g)
        return false;
    // A line that encloses nothing has nowhere to show a picture.
    if (auto *curve = dynamic_cast<const ASCurvedLine *>(g.get()); curve ? !curve->closedPath() : dynamic_cast<const ASLine *>(g.get()) != nullptr)
        return false;
    const QImage picture = pictureOf(image, imagePath);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        Alert alert;
        alert.style = Alert::Warning;
        alert.plainText = true;
        alert.messageText = LocalizedString(QStringLiteral("The picture could not be placed in the placeholder."), kDialogStrings);
        alert.informativeText = imagePath.isEmpty() ? LocalizedString(QStringLiteral("The picture is empty."), kDialogStrings)
                                                    : QFileInfo(imagePath).fileName();
        alert.beginSheet(window(), [](Alert::Answer) {});
        return false;
    }

    if (dynamic_cast<ASImage *>(g.get())) {
        UndoGroupGuard step(undoManager());
        // Loaded once at full size for its true proportions; reduced once the frame is final.
        g->setDownsampleFillImage(false);
        if (g->hidePlaceholderOutline())
            g->setDrawsStroke(false);
        if (!image.isNull())
            g->setImage(image, ASGraphic::FillImage);
        else
            g->setImageFilePath(imagePath, true, true, ASGraphic::FillImage);
        const double a = double(picture.width()) / double(picture.height());
        g->setBounds(placeholderFrameForImage(g->bounds(), g->placeholderSizeRatio(), a));
        g->setDownsampleFillImage(true);
        g->downsampleFillImage(false);
        g->setDrawPlaceholderText(false);
        setUndoActionName("Replace Placeholder Image");
        setNeedsDisplay();
        return true;
    }

    const PlaceholderReplacement record{g, image, imagePath, dropPoint};
    g->setDownsampleFillImage(false);
    if (g->drawsPlaceholderText() || (g->isTextBox() && g->imageOfType(ASGraphic::FillImage).isNull())) {
        finishReplacingPlaceholderGraphic(record);
        return true;
    }
    Alert alert;
    alert.messageText = LocalizedString(QStringLiteral("Do you want to replace the current placeholder image?"), kDialogStrings);
    alert.informativeText = LocalizedString(
        QStringLiteral("If you choose not to replace the current placeholder image, this image will be placed on the canvas."),
        kDialogStrings);
    alert.buttons = {LocalizedString(QStringLiteral("Replace Placeholder Image"), kDialogStrings),
                     LocalizedString(QStringLiteral("Place On Canvas"), kDialogStrings)};
    QPointer<ASGraphicView> self(this);
    alert.beginSheet(window(), [self, record](Alert::Answer answer) {
        if (self)
            self->replacePlaceholderImageSheetDidEnd(ReplacePlaceholderImageCode + answer.button, record);
    });
    return false;
}

void ASGraphicView::finishReplacingPlaceholderGraphic(const PlaceholderReplacement &record)
{
    const GraphicPtr &g = record.placeholder;
    // Only a placeholder that was an image crop already is cropped anew; a shape that takes its first
    // picture becomes one here and keeps the covering or fitting crop given to it.
    const bool wasImageCrop = g->isImageCrop();
    {
        UndoGroupGuard step(undoManager());
        if (!record.image.isNull())
            g->setImage(record.image, ASGraphic::FillImage);
        else
            g->setImageFilePath(record.imagePath, true, true, ASGraphic::FillImage);
        const QImage fill = g->imageOfType(ASGraphic::FillImage);
        if (!fill.isNull() && fill.height() > 0) {
            const double a = double(fill.width()) / double(fill.height());
            const QString type = g->placeholderTypeString();
            const bool cover = type.isEmpty() || type == QLatin1String("Photo") || type == QLatin1String("Paper");
            const QRectF b = g->bounds();
            g->setCropImageBounds(placeholderImageRect(b, a, cover), b);
        }
        if (!g->imageOfType(ASGraphic::ExternalMaskImage).isNull())
            g->applyMask(g->imageOfType(ASGraphic::ExternalMaskImage), false);
        g->setDownsampleFillImage(true);
        g->downsampleFillImage(false);
        g->setDrawPlaceholderText(false);
        setUndoActionName("Replace Placeholder Image");
        setNeedsDisplay();
    }
    // Crop mode keeps an undo group of its own open across events, so it starts outside the step above.
    // An image crop placeholder is cropped anew around its new picture, in crop mode. A grouped one
    // leaves its group for that in a step of its own, which finishing the crop closes and regroups.
    if (wasImageCrop && g->isImageCrop()) {
        if (g->isGrouped()) {
            if (UndoManager *undo = undoManager())
                undo->beginUndoGrouping();
            clearSelection();
            selectGraphic(g);
            ungroup(nullptr);
            setPostCropGroupedGraphics(selectedGraphics());
            clearSelection();
            selectGraphic(g);
        } else {
            clearSelection();
            selectGraphic(g);
        }
        recrop();
    }
}

void ASGraphicView::replacePlaceholderImageSheetDidEnd(int returnCode, const PlaceholderReplacement &record)
{
    if (returnCode == ReplacePlaceholderImageCode) {
        finishReplacingPlaceholderGraphic(record);
        return;
    }
    record.placeholder->setDownsampleFillImage(true);
    UndoGroupGuard step(undoManager());
    if (record.image.isNull()) {
        makeNewImageFromContentsOfFile(record.imagePath, record.dropPoint, QSizeF(0, 0));
    } else {
        ASDocument *doc = document();
        if (!doc)
            return;
        auto picture = std::make_shared<ASImage>();
        QRectF frame(QPointF(0, 0), QSizeF(record.image.size()));
        frame.moveCenter(record.dropPoint);
        picture->setBounds(frame);
        picture->setImage(record.image, ASGraphic::FillImage);
        picture->setVisiblePageOrigin(visiblePageRect().topLeft());
        doc->insertGraphic(picture, 0, int(doc->selectedLayerIndex()), int(multitextPageNum()));
        NotificationCenter::defaultCenter().postNotification(InsertGraphicNotification, picture.get());
        clearSelection();
        selectGraphic(picture);
    }
    setUndoActionName("Insert");
}
