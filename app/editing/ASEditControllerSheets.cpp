// The edit area's sheets for the page background (its colour, its image, the selected photo used as
// the background, the background placeholder cleared) and for moving the selection by a typed
// distance, and the graphics drawer opened on a placeholder's double-click.
//
// Each change is one undo step of the page, named before its setters run: the step is an explicit
// group, so the name goes to it and never to the step before.
#include "ASEditController.h"

#include "ASApplicationContext.h"
#include "ASBackgroundColorSheet.h"
#include "ASBackgroundImageSheet.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASEditAreaHost.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASGraphicViewClient.h"
#include "ASImage.h"
#include "ASMoveGraphicsSheet.h"
#include "ASPageView.h"
#include "ASPlaceholderSettings.h"
#include "ASSettings.h"
#include "ASTemporaryFiles.h"
#include "Alert.h"
#include "Beep.h"
#include "ColorWell.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "OpenPanel.h"
#include "RunLoop.h"
#include "UndoGroupGuard.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>
#include <QSlider>

namespace {

const QString kUndoStrings = QStringLiteral("UndoStrings");
const QString kDialogStrings = QStringLiteral("DialogStrings");

// Names the step being built (the explicit group the caller opened).
void nameStep(ASDocument *document, const char *key)
{
    // A null document, or one without an undo manager, leaves the step unnamed. The key is looked
    // up in the UndoStrings table, so callers pass it as plain Latin-1 text and never as a
    // translated name.
    if (UndoManager *undo = document ? document->undoManager() : nullptr)
        undo->setActionName(LocalizedString(QString::fromLatin1(key), kUndoStrings));
}

// One change of the page's background as one named undo step.
template <typename Change>
void inOneStep(ASDocument *page, const char *key, Change &&change)
{
    // The guard lives to the end of the function, so the group is open while the name is set and
    // while the change runs, and whatever the change sets is undone together. The page must not be
    // null: it is dereferenced here, though nameStep alone would accept null.
    UndoGroupGuard step(page->undoManager());
    nameStep(page, key);
    change();
}

// Tells a button by its tag property, not by its identity: 1 counts, while a null sender, or one
// without a tag (which reads as 0), does not. The background sheets close on tag 1; in the move
// sheet the same tag marks the Move button, so there the test means go ahead.
bool isCloseButton(const QObject *sender)
{
    return sender && sender->property("tag").toInt() == 1;
}

// The image files the open panel offers: those the image readers here can read.
QStringList imageNameFilters()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    // PDF and EPS are offered whether or not the readers list them. The patterns are then joined
    // with blanks inside parentheses, the form Qt's file dialogs use, for example "Images (*.png
    // *.jpg *.pdf *.eps)".
    patterns << QStringLiteral("*.pdf") << QStringLiteral("*.eps");
    return {LocalizedString(QStringLiteral("Images"), QStringLiteral("Albumora Strings")) + QStringLiteral(" (")
            + patterns.join(QLatin1Char(' ')) + QLatin1Char(')')};
}

} // namespace

ASBackgroundColorSheet *ASEditController::backgroundColorSheet() const
{
    // Null until backgroundColorSheetAction has first made the sheet.
    return m_backgroundColorSheet.data();
}

ASBackgroundImageSheet *ASEditController::backgroundImageSheet() const
{
    return m_backgroundImageSheet.data();
}

ASMoveGraphicsSheet *ASEditController::moveGraphicsSheet() const
{
    return m_moveGraphicsSheet.data();
}

// ---- Background colour

void ASEditController::updatePageColorFromDocument()
{
    const ASDocument *page = document();
    if (!m_pageView || !page)
        return;
    // The colour shows only when it is both switched on and valid. With a red background and
    // drawing switched off the page view gets white, the same as with no colour set, while the red
    // stays in the document.
    const bool coloured = page->drawBackgroundColor() && page->backgroundColor().isValid();
    m_pageView->setPageColor(coloured ? page->backgroundColor() : QColor(Qt::white));
    m_pageView->update();
}

void ASEditController::backgroundColorSheetAction()
{
    ASDocument *page = document();
    if (!page)
        return;
    // Made on first use and kept in the member for later openings. The controls are therefore
    // loaded from the page at each opening and not at creation, since the page may have changed in
    // between, by undo for instance.
    if (!m_backgroundColorSheet)
        m_backgroundColorSheet = new ASBackgroundColorSheet(editAreaWindow(), [this](QObject *s) { backgroundColorSettingsAction(s); });
    ASBackgroundColorSheet *sheet = m_backgroundColorSheet;
    // An unset colour is shown as white, the same fallback that updatePageColorFromDocument uses.
    sheet->colorWell()->setColor(page->backgroundColor().isValid() ? page->backgroundColor() : QColor(Qt::white));
    sheet->drawCheckbox()->setChecked(page->drawBackgroundColor());
    sheet->printCheckbox()->setChecked(page->printBackgroundColor());
    sheet->open();
}

void ASEditController::backgroundColorSettingsAction(QObject *sender)
{
    ASBackgroundColorSheet *sheet = m_backgroundColorSheet;
    // Closing is dealt with before the page is looked up, so the sheet can still be dismissed when
    // there is no document.
    if (isCloseButton(sender)) {
        if (sheet)
            sheet->close();
        return;
    }
    ASDocument *page = document();
    if (!sheet || !page)
        return;
    // The sender decides which one property is written, so a change of one control is its own undo
    // step and can be undone without touching the other two. A sender that is none of the three
    // opens no step.
    if (sender == sheet->colorWell())
        inOneStep(page, "Background Color", [&] { page->setBackgroundColor(sheet->colorWell()->color()); });
    else if (sender == sheet->drawCheckbox())
        inOneStep(page, "Draw Background Color", [&] { page->setDrawBackgroundColor(sheet->drawCheckbox()->isChecked()); });
    else if (sender == sheet->printCheckbox())
        inOneStep(page, "Print Background Color", [&] { page->setPrintBackgroundColor(sheet->printCheckbox()->isChecked()); });
    // The page view has to be told of a new colour or draw switch. The print switch plays no part
    // in what it shows.
    updatePageColorFromDocument();
}

// ---- Background image

void ASEditController::removeBackgroundPlaceholderForImage(ASDocument *page)
{
    // Callers run this inside their own undo group, so one undo brings back the old image, the
    // placeholder and the colour's draw switch together. The switch is turned off only along with
    // a placeholder; a page that had none keeps its setting.
    if (page->hasBackgroundPlaceholder()) {
        page->setHasBackgroundPlaceholder(false);
        page->setDrawBackgroundColor(false);
    }
}

void ASEditController::chooseBackgroundImageAction()
{
    if (!document())
        return;
    OpenPanel panel;
    panel.allowsMultipleSelection = false;
    panel.canChooseDirectories = false;
    panel.nameFilters = imageNameFilters();
    // The controller may be gone when the panel answers, so the callback holds a QPointer, which
    // is null by then, in place of a bare this. The page is not captured either:
    // setBackgroundImageAndOpenSheet looks it up afresh.
    QPointer<ASEditController> self(this);
    panel.beginSheet(editAreaWindow(), [self](int returnCode, const QStringList &paths) {
        if (!self || returnCode != OpenPanel::OK || paths.isEmpty())
            return;
        self->setBackgroundImageAndOpenSheet(paths.first(), true);
    });
}

void ASEditController::setBackgroundImageAndOpenSheet(const QString &path, bool openSheet)
{
    ASDocument *page = document();
    if (!page)
        return;
    inOneStep(page, "Set Background Image", [&] {
        page->setBackgroundImagePath(path, true);
        removeBackgroundPlaceholderForImage(page);
    });
    page->updateChangeCount(Document::ChangeDone);
    // Removing a placeholder may have switched the drawn colour off, so the page view's colour is
    // refreshed after a change of image too.
    updatePageColorFromDocument();
    if (openSheet) {
        // On the next pass, once the open panel has gone.
        QPointer<ASEditController> self(this);
        RunLoop::performAfterDelay(this, [self] {
            if (self)
                self->backgroundImageSheetAction();
        }, 0);
    }
}

void ASEditController::backgroundImageSheetAction()
{
    ASDocument *page = document();
    if (!page)
        return;
    if (!m_backgroundImageSheet)
        m_backgroundImageSheet = new ASBackgroundImageSheet(editAreaWindow(), [this](QObject *s) { backgroundImageSettingsAction(s); });
    ASBackgroundImageSheet *sheet = m_backgroundImageSheet;
    {
        // Loading the page's value must not look like a pick by the user: with the signals
        // blocked, setCurrentIndex cannot reach the sheet's action and add an undo step.
        const QSignalBlocker quiet(sheet->scalingPopup());
        const qint64 scaling = page->backgroundImageScaling();
        // A stored scaling outside the popup's entries selects none of them. With four entries, 3
        // picks the last, while 4 or -1 leaves the popup without a selection.
        sheet->scalingPopup()->setCurrentIndex(scaling >= 0 && scaling < sheet->scalingPopup()->count() ? int(scaling) : -1);
    }
    // The slider runs the opposite way to the stored transparency, so the value is turned round
    // here and again in backgroundImageSettingsAction. A transparency of 0.25 puts the slider at
    // 0.75, and reading 0.75 back gives 1 - 0.75 = 0.25.
    sheet->setSliderValue(1.0 - page->backgroundImageTransparency());
    sheet->open();
}

void ASEditController::backgroundImageSettingsAction(QObject *sender)
{
    ASBackgroundImageSheet *sheet = m_backgroundImageSheet;
    if (isCloseButton(sender)) {
        if (sheet)
            sheet->close();
        return;
    }
    ASDocument *page = document();
    if (!sheet || !page)
        return;
    // The popup's index is itself the stored scaling, so the order of its entries has to stay in
    // step with the page's scaling values.
    if (sender == sheet->scalingPopup())
        inOneStep(page, "Background Image Scaling", [&] { page->setBackgroundImageScaling(sheet->scalingPopup()->currentIndex()); });
    else if (sender == sheet->transparencySlider())
        inOneStep(page, "Background Image Transparency",
                  [&] { page->setBackgroundImageTransparency(double(1.0f - float(sheet->sliderValue()))); });
    page->updateChangeCount(Document::ChangeDone);
}

void ASEditController::clearBackgroundImageAction()
{
    ASDocument *page = document();
    if (!page)
        return;
    inOneStep(page, "Clear Background Image", [&] {
        // A null path stands for no image. A placeholder is removed through the same helper as
        // when an image is set, and within the same undo step.
        page->setBackgroundImagePath(QString(), true);
        removeBackgroundPlaceholderForImage(page);
    });
    page->updateChangeCount(Document::ChangeDone);
    updatePageColorFromDocument();
}

// The sender chooses between two behaviours. With one, the page keeps its scaling and the image
// sheet opens for adjustments; with a null sender, the scaling is set to BackgroundCovering inside
// the same undo step and no sheet opens.
void ASEditController::useSelectedImageAsBackgroundAction(QObject *sender)
{
    ASGraphicView *canvas = selectedGraphicView();
    ASDocument *page = document();
    if (!canvas || !page)
        return;
    const GraphicList selected = canvas->selectedGraphics(false);
    // Exactly one photo must be selected. The size is tested first, so first() is not reached on
    // an empty list, and the cast then turns away other kinds of graphic.
    if (selected.size() != 1 || !dynamic_cast<ASImage *>(selected.first().get())) {
        Beep();
        return;
    }
    // This refers into the list above, which is const and lives to the end of the function, so the
    // graphic stays valid throughout.
    const GraphicPtr &graphic = selected.first();
    QString path;
    const QImage rendered = graphic->transformedImage(true);
    if (!rendered.isNull()) {
        // A new file each time, under a name no other file has: the page keeps the path it was given.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(80);
        // JPEG has no alpha channel, so the picture is made opaque RGB32 before it is written. The
        // encoding goes to memory first, and a file is made only from a complete picture.
        const bool encoded = buffer.open(QIODevice::WriteOnly) && writer.write(rendered.convertToFormat(QImage::Format_RGB32));
        buffer.close();
        // An empty path is the sign of failure from here on, whether the encoding or the writing
        // of the file went wrong. The encoded flag then tells the two apart for the alert's text.
        path = encoded ? ASTemporaryFiles::writeNewFile(jpeg, QStringLiteral("jpg")) : QString();
        if (path.isEmpty()) {
            // The page's background stays as it was: no step, no change.
            Alert alert;
            alert.style = Alert::Critical;
            alert.plainText = true;
            alert.messageText = LocalizedString(QStringLiteral("The picture could not be made the page background."), kDialogStrings);
            alert.informativeText =
                !encoded ? writer.errorString()
                         : LocalizedString(QStringLiteral("Its copy could not be written to the folder %@."), kDialogStrings)
                               .replace(QLatin1String("%@"),
                                        QDir::toNativeSeparators(ASApplicationContext::current().ASTemporaryFilesPath));
            alert.beginSheet(editAreaWindow(), [](Alert::Answer) {});
            return;
        }
    } else {
        // Nothing could be rendered, so the page is given the path of the graphic's own fill image
        // and no new file is written.
        path = graphic->imageFilePathOfType(ASGraphic::FillImage);
    }
    inOneStep(page, "Set Background Image", [&] {
        page->setBackgroundImagePath(path, true);
        removeBackgroundPlaceholderForImage(page);
        if (!sender)
            page->setBackgroundImageScaling(ASDocument::BackgroundCovering);
    });
    page->updateChangeCount(Document::ChangeDone);
    updatePageColorFromDocument();
    if (sender)
        backgroundImageSheetAction();
}

void ASEditController::clearBackgroundPlaceholderAction()
{
    ASDocument *page = document();
    if (!page)
        return;
    // Goes further than removeBackgroundPlaceholderForImage: it runs whether or not there is a
    // placeholder, and also resets the colour to white and drops the image. The shared group lets
    // one undo bring all four values back.
    inOneStep(page, "Clear Background Placeholder", [&] {
        page->setHasBackgroundPlaceholder(false);
        page->setDrawBackgroundColor(false);
        page->setBackgroundColor(Qt::white);
        page->setBackgroundImagePath(QString(), true);
    });
    page->updateChangeCount(Document::ChangeDone);
    updatePageColorFromDocument();
}

// ---- Background placeholder

ASPlaceholderSettings *ASEditController::backgroundPlaceholderSheet() const
{
    return m_placeholderSheet.data();
}

void ASEditController::defineBackgroundPlaceholderAction()
{
    ASDocument *page = document();
    // One sheet at a time: the member stays set until the dismissal clears it. A second call must
    // not get as far as park(), which the dismissal answers with a single restore().
    if (!page || m_placeholderSheet)
        return;
    // Nothing the sheet does is to reach the main inspector while it is up.
    m_inspectorParking.park();

    auto *sheet = new ASPlaceholderSettings(true, editAreaWindow());
    m_placeholderSheet = sheet;
    // The sheet may report after the controller has been destroyed; the QPointer turns that report
    // into nothing.
    QPointer<ASEditController> self(this);
    sheet->setDelegate([self](ASPlaceholderSettings *s, bool save) {
        if (self)
            self->backgroundPlaceholderSheetDidDismiss(s, save);
    });
    sheet->beginSheet();
    // Without a background placeholder there is nothing to load, and the sheet keeps the values it
    // starts with. Invalid colours are replaced by white for the fill and black for the label.
    if (page->hasBackgroundPlaceholder()) {
        sheet->setPromptString(page->placeholderLabel());
        // A vertical label's position differs between page and sheet, so it is converted here and
        // converted back in backgroundPlaceholderSheetDidDismiss. A horizontal label's position
        // passes unchanged both ways. A change to one conversion needs the matching change to the
        // other.
        const int position = int(page->placeholderLabelPosition());
        sheet->setPromptLocation(page->placeholderLabelIsVertical() ? ASPlaceholderSettings::sheetPositionForVerticalLabel(position)
                                                                    : position);
        sheet->setPromptIsVertical(page->placeholderLabelIsVertical());
        sheet->setColor(page->placeholderColor().isValid() ? page->placeholderColor() : QColor(Qt::white));
        sheet->setPatternIndex(int(page->placeholderPatternIndex()));
        sheet->setLabelColor(page->placeholderLabelColor().isValid() ? page->placeholderLabelColor() : QColor(Qt::black));
    }
}

void ASEditController::backgroundPlaceholderSheetDidDismiss(ASPlaceholderSettings *sheet, bool save)
{
    ASDocument *page = document();
    if (save && sheet && page) {
        const bool vertical = sheet->promptIsVertical();
        int position = sheet->promptLocation();
        if (vertical)
            position = ASPlaceholderSettings::storedPositionForVerticalLabel(position);
        // The group closes at the end of this block, before the change count and the page view are
        // updated below.
        UndoGroupGuard step(page->undoManager());
        page->setHasBackgroundPlaceholder(true);
        page->setPlaceholderColor(sheet->color());
        page->setPlaceholderLabel(sheet->promptString());
        page->setPlaceholderLabelColor(sheet->labelColor());
        page->setPlaceholderPatternIndex(sheet->patternIndex());
        page->setPlaceholderLabelPosition(position);
        page->setPlaceholderLabelIsVertical(vertical);
        // Named after its setters: the group holds them by now.
        nameStep(page, "Define Background Placeholder");
    }
    if (save && page) {
        page->updateChangeCount(Document::ChangeDone);
        updatePageColorFromDocument();
    }
    // Runs for a cancelled sheet as well, and also when the page has gone, so that the parking
    // begun in defineBackgroundPlaceholderAction is ended in every case.
    m_inspectorParking.restore(selectedGraphicView());
    // This method is called from the sheet's own delegate, so the sheet must outlive the call;
    // deleteLater puts its deletion off until control is back in the event loop.
    if (sheet)
        sheet->deleteLater();
    // Cleared by hand because the deletion is still to come: until then the old pointer would make
    // defineBackgroundPlaceholderAction refuse to open a new sheet.
    m_placeholderSheet = nullptr;
}

// ---- Moving by a typed distance

QString ASEditController::moveUnitLabel(int unitsType)
{
    // The cases here and in moveUnitFactor have to agree, or the sheet would name one unit and
    // move by another. Unknown values fall back to points in both.
    switch (unitsType) {
    case 0: return QStringLiteral("in");
    case 1: return QStringLiteral("cm");
    default: return QStringLiteral("pt");
    }
}

double ASEditController::moveUnitFactor(int unitsType)
{
    // Points per unit: 72 to the inch, and 72 / 2.54 = 28.3464567 to the centimetre. A typed 2 cm
    // thus becomes 56.6929134 points.
    switch (unitsType) {
    case 0: return 72.0;
    case 1: return 28.3464567;
    default: return 1.0;
    }
}

void ASEditController::moveGraphicsAction()
{
    if (!selectedGraphicView())
        return;
    if (!m_moveGraphicsSheet)
        m_moveGraphicsSheet = new ASMoveGraphicsSheet(editAreaWindow(), [this](QObject *s) { moveGraphicsButtonAction(s); });
    // The unit is set at each opening, since the setting may have changed since the last one. The
    // distances shown are the last accepted numbers as typed; they are not converted to a new
    // unit.
    m_moveGraphicsSheet->setUnitLabel(moveUnitLabel(int(ASSettings::UnitsType.value())));
    m_moveGraphicsSheet->showDistances(m_lastMoveDistances);
    m_moveGraphicsSheet->open();
}

void ASEditController::moveGraphicsButtonAction(QObject *sender)
{
    ASMoveGraphicsSheet *sheet = m_moveGraphicsSheet;
    if (!sheet)
        return;
    // In this sheet tag 1 is the Move button and Cancel has tag 0, so the shared test answers
    // whether to move.
    const bool move = isCloseButton(sender);
    const std::optional<QPointF> typed = sheet->distances();
    // Only Move needs good numbers. Cancel passes on to close the sheet whatever the fields hold.
    if (move && !typed) {
        // Nothing moves; the sheet stays with the distances that were good.
        Beep();
        sheet->showDistances(m_lastMoveDistances);
        return;
    }
    sheet->close();
    if (!move)
        return;
    // Kept in the typed unit, before the factor is applied, and kept even if nothing turns out to
    // be selected, so the next opening shows what was typed.
    m_lastMoveDistances = *typed;
    ASGraphicView *canvas = selectedGraphicView();
    const GraphicList moving = canvas ? canvas->selectedGraphics(false) : GraphicList();
    if (moving.isEmpty())
        return;
    const double factor = moveUnitFactor(int(ASSettings::UnitsType.value()));
    // With inches in force, a typed 1 and -0.5 give (72, -36) points.
    const QPointF d(typed->x() * factor, typed->y() * factor);
    // Exactly the typed distance: unlike the arrow keys' nudge, no guide pulls it aside.
    UndoGroupGuard step(document()->undoManager());
    for (const GraphicPtr &g : moving) {
        // A curve with selected control points is reshaped: only those points move. Without any,
        // the curve moves as a whole like other graphics.
        auto *curve = dynamic_cast<ASCurvedLine *>(g.get());
        if (curve && !curve->selectedControlPoints().isEmpty()) {
            // The loop works on its own copy of the indexes, so a change of the curve's selection
            // during the moves cannot disturb it.
            const QList<qint64> points = curve->selectedControlPoints();
            for (qsizetype i = points.size() - 1; i >= 0; --i)
                curve->moveControlPointAtIndex(points.at(i), d.x(), d.y());
        } else {
            g->moveBy(d);
        }
    }
    // The group is still open here, as the guard lasts to the end of the function, so the name
    // goes to this move.
    if (UndoManager *undo = document()->undoManager())
        undo->setActionName(LocalizedString(QStringLiteral("Move"), kUndoStrings));
}

// ---- Placeholder double-click

void ASEditController::setGraphicsDrawerMode(int mode)
{
    // The empty type means that the mode comes without a placeholder type to narrow it.
    if (ASEditAreaHost *host = windowController())
        host->setGraphicsDrawerMode(mode, QString());
}

void ASEditController::placeholderDoubleClickedNotification(const Notification &notification)
{
    // Canvases of other documents may post the same notification; theirs are ignored here.
    if (!sameDocument(notification.objectAs<ASGraphicView>()))
        return;
    // Looked up before the drawer is touched, so without a host the drawer is not opened with no
    // way to set its mode. The drawer is toggled only when it is not already open, since a toggle
    // would otherwise close it.
    ASEditAreaHost *host = windowController();
    if (!host)
        return;
    // Shown whenever it is not: the point of the double-click is to see what fits the placeholder.
    if (m_openDrawerIndex != 0)
        toggleDrawer(0);
    // A missing key reads as an empty string and is treated like "Photo": mode 2 with no type. Any
    // other string selects mode 3 and is passed on as the type.
    const QString type = notification.userInfo().value(QStringLiteral("placeholderTypeStr")).toString();
    if (!type.isEmpty() && type != QLatin1String("Photo"))
        host->setGraphicsDrawerMode(3, type);
    else
        host->setGraphicsDrawerMode(2, QString());
}
