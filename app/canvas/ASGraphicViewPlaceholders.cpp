// Placeholders on the canvas: turning the selection into smart-template placeholders and back, the
// question that tells the two kinds of text placeholder apart, and the settings sheet. While the
// question or the sheet is up, the main inspector steps aside so that nothing the sheet does reaches
// it; it comes back, brought up to date, when they end (or the canvas goes).
#include "ASGraphicView.h"

#include "ASApplicationContext.h"
#include "ASGraphic.h"
#include "ASGraphicViewClient.h"
#include "ASInspectorClients.h"
#include "ASPlaceholderSettings.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "UndoGroupGuard.h"

#include <QAbstractButton>
#include <QAction>

namespace {

const QString kDialogStrings = QStringLiteral("DialogStrings");

// The state the sender showed before the click: the menu item's or the inspector box's check mark,
// which the click has already flipped by the time a checkable control tells.
bool senderWasOn(const QObject *sender)
{
    if (const auto *action = qobject_cast<const QAction *>(sender))
        return action->isCheckable() && !action->isChecked();
    if (const auto *button = qobject_cast<const QAbstractButton *>(sender))
        return button->isCheckable() && !button->isChecked();
    return false;
}

} // namespace

ASPlaceholderSettings *ASGraphicView::placeholderSheet() const
{
    return m_placeholderSheet.data();
}

void ASGraphicView::parkInspector()
{
    if (m_inspectorParked)
        return;
    ASInspectorClients &clients = ASInspectorClients::current();
    m_origInspector = clients.main;
    m_origInspectorHost = ASApplicationContext::current().ASSmartInspector;
    if (m_origInspector)
        m_origInspector->orderOutForGesture();
    clients.main = nullptr;
    ASApplicationContext::current().ASSmartInspector = nullptr;
    m_inspectorParked = true;
}

void ASGraphicView::restoreInspector()
{
    if (!m_inspectorParked)
        return;
    m_inspectorParked = false;
    ASInspectorClients::current().main = m_origInspector;
    ASApplicationContext::current().ASSmartInspector = m_origInspectorHost;
    ASGraphicViewClient *inspector = m_origInspector;
    m_origInspector = nullptr;
    m_origInspectorHost = nullptr;
    if (inspector)
        inspector->updateFromGraphicView(this);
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
    parkInspector();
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
    parkInspector();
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
    restoreInspector();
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
    restoreInspector();
    if (sheet)
        sheet->deleteLater();
    m_placeholderSheet = nullptr;
    setNeedsDisplay();
}
