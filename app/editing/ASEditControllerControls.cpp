// The edit area's controls: the layer pop-up, the image-quality pop-up and its alert, and the grid,
// snapping, guide, ruler and unit commands with the preferences they write.
#include "ASEditController.h"

#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASEditAreaHost.h"
#include "ASGraphicView.h"
#include "ASSettings.h"
#include "ASWindowHost.h"
#include "ASZoomScrollView.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "PopUpImageButton.h"
#include "RulerView.h"
#include "UserDefaults.h"

#include <QWidget>

namespace {
// Set to true once the user ticks the alert's suppression box. While it is true,
// showImageQualityNotice returns without building the alert.
const QString DisableAlertKey = QStringLiteral("DisableImageResolutionChangeAlert");
const QString DialogStrings = QStringLiteral("DialogStrings");
// The three resolutions the pop-up offers by name.
constexpr int FasterDpi = 72;
constexpr int FastDpi = 150;
constexpr int SlowDpi = 300;
// Row of the custom resolution in the pop-up: the named ones take rows 0 to 2 and a separator
// takes row 3. It must agree with the order of titles in dpiPopupTitles.
constexpr int CustomItem = 4;

int currentDpi()
{
    return int(ASApplicationContext::current().ASImageDisplayDPI);
}

// Decides whether dpiPopupTitles adds a custom row, so it must accept the same values that
// dpiItemForCurrentResolution maps to rows 0 to 2.
bool isNamedDpi(int dpi)
{
    return dpi == FasterDpi || dpi == FastDpi || dpi == SlowDpi;
}

// The integer a title holds from its first decimal digit on.
int dpiFromTitle(const QString &title)
{
    qsizetype i = 0;
    while (i < title.size() && !title.at(i).isDigit())
        ++i;
    int value = 0;
    // Stops at the first non-digit, so "Custom (110 dpi)" gives 110. The bound ends the loop after
    // six significant digits at most, which keeps the value from overflowing. A title without
    // digits leaves 0, which dpiPopupAction rejects.
    while (i < title.size() && title.at(i).isDigit() && value < 100000)
        value = value * 10 + title.at(i++).digitValue();
    return value;
}
} // namespace

// ---- Layers

void ASEditController::updateLayerPopup()
{
    if (!m_scrollView)
        return;
    // Emptied before the document is looked up, so that without a document the pop-up keeps no
    // names from an earlier one.
    m_scrollView->removeAllLayerNames();
    const ASDocument *doc = document();
    if (!doc)
        return;
    // Each name goes in at the top, so the highest layer ends up first.
    for (int layer = 0; layer < doc->layerCount(); ++layer)
        m_scrollView->insertLayerName(doc->layerNameAtIndex(layer), 0);
    // Rows run opposite to layer indexes: with three layers, selected layer 0 is row 2 and layer 2
    // is row 0.
    m_scrollView->selectLayerNameAtIndex(doc->layerCount() - 1 - doc->selectedLayerIndex());
}

void ASEditController::updateLayerControls(const Notification *)
{
    updateLayerPopup();
}

void ASEditController::layerPopupAction(QObject *)
{
    ASDocument *doc = document();
    PopUpImageButton *popup = m_scrollView ? m_scrollView->layerPopupButton() : nullptr;
    if (!doc || !popup)
        return;
    const int item = popup->currentIndex();
    const int layers = doc->layerCount();
    // The last row is a command, not a layer. It asks the host for the layers window, then the
    // selection goes back to the row of the layer still selected.
    if (item == popup->count() - 1) {
        if (ASEditAreaHost *host = windowController())
            host->showLayersWindow(this);
        m_scrollView->selectLayerNameAtIndex(layers - 1 - doc->selectedLayerIndex());
        return;
    }
    // The inverse of the row calculation in updateLayerPopup: with three layers, row 0 is layer 2.
    // A row between the layers and the final command gives a negative number and is ignored, as is
    // having no current row (-1), which gives 3.
    const int chosen = layers - 1 - item;
    if (chosen < 0 || chosen >= layers)
        return;
    // The bottom layer chosen shows alone; any other shows every layer.
    doc->showLayerAtIndex(0, true);
    for (int layer = 1; layer < layers; ++layer)
        doc->showLayerAtIndex(layer, chosen != 0);
    deselectAll();
    redrawGraphicViews();
    doc->setSelectedLayerIndex(chosen);
}

// ---- Image quality

QStringList ASEditController::dpiPopupTitles(int dpi)
{
    // The order fixes the row numbers used elsewhere, and an empty string stands for a separator.
    // The digits matter too, since dpiPopupAction reads the resolution back out of the chosen
    // title.
    QStringList titles{QStringLiteral("Faster Drawing (72 dpi)"), QStringLiteral("Fast Drawing (150 dpi)"),
                       QStringLiteral("Slow Drawing (300 dpi)"), QString()};
    // At 150 dpi the list has five entries, with "Other..." in row 4. At 110 dpi it has seven: the
    // custom title in row 4, a separator in row 5 and "Other..." in row 6.
    if (!isNamedDpi(dpi))
        titles << QString::asprintf("Custom (%d dpi)", dpi) << QString();
    titles << LocalizedString(QStringLiteral("Other..."), QStringLiteral("Miscellaneous"));
    return titles;
}

int ASEditController::dpiItemForCurrentResolution() const
{
    switch (currentDpi()) {
    case FasterDpi: return 0;
    case FastDpi: return 1;
    case SlowDpi: return 2;
    default: return CustomItem;
    }
}

void ASEditController::updateDpiPopup(const Notification *)
{
    PopUpImageButton *popup = m_scrollView ? m_scrollView->dpiPopupButton() : nullptr;
    if (!popup)
        return;
    // Clearing, filling and selecting would otherwise emit the pop-up's index-change signals, as
    // though the user had picked a row.
    const QSignalBlocker blocker(popup);
    popup->clear();
    const QStringList titles = dpiPopupTitles(currentDpi());
    // Indexed by the same row as the titles; the null entry lines up with the separator in row 3.
    const char *const menuImages[] = {"DpiMenuFaster", "DpiMenu", "DpiMenuSlow", nullptr, "DpiMenuCustom"};
    for (qsizetype i = 0; i < titles.size(); ++i) {
        if (titles.at(i).isEmpty()) {
            // A separator takes up a row of its own, which keeps the pop-up's indexes equal to
            // those of the title list for the icons and the selection below.
            popup->insertSeparator(int(i));
            continue;
        }
        popup->addItem(titles.at(i));
        // The list can hold seven titles but there are five image names, so the bound keeps rows 5
        // and 6 from reading past the array.
        if (i < 5 && menuImages[i]) {
            const QImage image = NamedImage::image(QString::fromLatin1(menuImages[i]));
            if (!image.isNull())
                popup->setItemIcon(int(i), QIcon(QPixmap::fromImage(image)));
        }
    }
    popup->setCurrentIndex(dpiItemForCurrentResolution());
    updateDPIPopupButtonImage();
}

void ASEditController::updateDPIPopupButtonImage()
{
    PopUpImageButton *popup = m_scrollView ? m_scrollView->dpiPopupButton() : nullptr;
    if (!popup)
        return;
    const int dpi = currentDpi();
    const QString name = dpi == FasterDpi ? QStringLiteral("DpiPopupFaster")
                         : dpi == FastDpi ? QStringLiteral("DpiPopup")
                         : dpi == SlowDpi ? QStringLiteral("DpiPopupSlow")
                                          : QStringLiteral("DpiPopupCustom");
    QImage image = NamedImage::image(name);
    // One picture serves every resolution until each has its own.
    if (image.isNull())
        image = NamedImage::image(QStringLiteral("DpiPopup"));
    popup->setPopupImage(image);
    popup->setAlternatePopupImage(image);
    // Records the name asked for, even when the picture shown is the fallback.
    popup->setProperty("albumoraPopupImageName", name);
}

void ASEditController::dpiPopupAction(QObject *)
{
    PopUpImageButton *popup = m_scrollView ? m_scrollView->dpiPopupButton() : nullptr;
    if (!popup)
        return;
    const int item = popup->currentIndex();
    // The last row opens the display preferences instead of naming a resolution. The row for the
    // current resolution is then selected again, with signals blocked so that this does not count
    // as another choice.
    if (item == popup->count() - 1) {
        if (ASEditAreaHost *host = windowController())
            host->selectPrefPaneNamed(QStringLiteral("DisplayPrefs"));
        const QSignalBlocker blocker(popup);
        popup->setCurrentIndex(dpiItemForCurrentResolution());
        return;
    }
    const int dpi = dpiFromTitle(popup->itemText(item));
    if (dpi <= 0)
        return;
    // The shared value changes first because updateDPIPopupButtonImage reads it through
    // currentDpi. The setting is stored before the notification goes out, so observers find both
    // already updated.
    ASApplicationContext::current().ASImageDisplayDPI = dpi;
    updateDPIPopupButtonImage();
    ASSettings::ImageQuality.setValue(dpi);
    NotificationCenter::defaultCenter().postNotification(ASDocument::ImageQualityChangedNotification);
    ASWindowHost *mainWindowController = ASApplicationContext::current().ASSharedWindowController;
    showImageQualityNotice(mainWindowController ? mainWindowController->window() : nullptr);
}

void ASEditController::showImageQualityNotice(QWidget *window)
{
    if (UserDefaults::standardUserDefaults().boolForKey(DisableAlertKey))
        return;
    Alert alert;
    alert.messageText = LocalizedString(QStringLiteral("Image Display Quality changed."), DialogStrings);
    alert.informativeText = LocalizedString(
        QStringLiteral("This setting controls how detailed images appear when zoomed in and how quickly the software "
                       "runs.\r\rThe recommended setting is 150 dpi.\r\rPROBLEM: the software runs slowly.\rSOLUTION: "
                       "choose a LOWER dpi setting (72 dpi).\r\rPROBLEM: images appear blurry when zoomed in.\r"
                       "SOLUTION: choose a HIGHER dpi setting (150 dpi or 300 dpi). The 300 dpi setting can slow the "
                       "software significantly, so use it sparingly.\r\rNote: this setting only affects what you see "
                       "on the screen. When you PRINT or EXPORT a page, the Print Quality setting in the Printing "
                       "preferences is used. The default Print Quality is 300 dpi."),
        DialogStrings);
    alert.buttons = {LocalizedString(QStringLiteral("OK"), DialogStrings)};
    alert.showsSuppressionButton = true;
    // The callback captures nothing, so it does not depend on this controller still existing when
    // the sheet is answered.
    alert.beginSheet(window, [](Alert::Answer answer) {
        if (answer.suppressed)
            UserDefaults::standardUserDefaults().setBool(true, DisableAlertKey);
    });
}

void ASEditController::imageResolutionChangeAlert(bool suppressed)
{
    // Writes only when suppression is asked for; passing false leaves an earlier suppression in
    // force.
    if (suppressed)
        UserDefaults::standardUserDefaults().setBool(true, DisableAlertKey);
}

// ---- Grid, snapping, guides, rulers and units

namespace {
// The canvas's grid modes.
constexpr int NoGrid = 0;
constexpr int GridAbove = 1;
constexpr int GridBelow = 2;
} // namespace

// Every canvas goes to `mode` unless it shows it already, then to no grid; the preferences say where
// the first canvas's grid is now.
void ASEditController::toggleGrid(int mode)
{
    const QList<ASGraphicView *> canvases = graphicViews();
    for (int i = 0; i < canvases.size(); ++i) {
        // Each canvas is judged by its own state: asked for mode 1, a canvas at 1 goes to 0 while
        // one at 0 or 2 goes to 1.
        const int now = canvases[i]->showsGrid() == mode ? NoGrid : mode;
        canvases[i]->setShowsGrid(now);
        if (i == 0) {
            // Both preferences are written together, so moving from the grid above to the one
            // below clears the first as it sets the second, and at most one ends up true.
            ASSettings::ShowGrid.setValue(now == GridAbove);
            ASSettings::ShowGridBelow.setValue(now == GridBelow);
        }
    }
}

void ASEditController::toggleGridAbove(QObject *)
{
    toggleGrid(GridAbove);
}

void ASEditController::toggleGridBelow(QObject *)
{
    toggleGrid(GridBelow);
}

void ASEditController::hideGrid(QObject *sender)
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas)
        return;
    // Toggling the mode the selected canvas already shows is what turns its grid off. If it shows
    // no grid, nothing happens.
    if (canvas->showsGrid() == GridAbove)
        toggleGridAbove(sender);
    else if (canvas->showsGrid() == GridBelow)
        toggleGridBelow(sender);
}

void ASEditController::snapToGrid(QObject *)
{
    const QList<ASGraphicView *> canvases = graphicViews();
    for (ASGraphicView *canvas : canvases)
        canvas->setSnapsToGrid(!canvas->snapsToGrid());
    // Read after the flip, so the preference holds the first canvas's new state. With no canvases
    // it is left alone.
    if (!canvases.isEmpty())
        ASSettings::SnapToGrid.setValue(canvases.first()->snapsToGrid());
}

void ASEditController::drawAlignmentGuides(QObject *)
{
    // Only the preference is flipped here; no canvas is touched.
    ASSettings::DrawDynamicGuides.setValue(!ASSettings::DrawDynamicGuides.value());
}

void ASEditController::toggleRulers(QObject *)
{
    if (!m_scrollView)
        return;
    m_scrollView->setRulersVisible(!m_scrollView->rulersVisible());
    scrollerFrameChanged(nullptr);
}

void ASEditController::changeDisplayUnits(const Notification *)
{
    if (!m_scrollView)
        return;
    const int units = int(ASSettings::UnitsType.value());
    // 0 is inches and 1 is centimeters; every other stored value falls through to points.
    const QString name = units == 0   ? QStringLiteral("Inches")
                         : units == 1 ? QStringLiteral("Centimeters")
                                      : QStringLiteral("Points");
    for (RulerView *ruler : {m_scrollView->horizontalRulerView(), m_scrollView->verticalRulerView()})
        if (ruler)
            ruler->setMeasurementUnits(name);
}
