// The Insert commands: they open the graphics drawer on what is to be inserted and say, once unless
// the user keeps it, that graphics are dragged from there onto the page.
#include "ASWindowController.h"

#include "ASEditController.h"
#include "Alert.h"
#include "LocalizedString.h"
#include "UserDefaults.h"

namespace {

const QString kDialogStrings = QStringLiteral("DialogStrings");
const QString kDisableInsertMenuAlert = QStringLiteral("DisableInsertMenuAlert");

} // namespace

void ASWindowController::insertShapeAction(QObject *)
{
    if (m_windowMode != DesignMode || !m_editController)
        return;
    openGraphicsDrawer();
    m_editController->setGraphicsDrawerMode(0);
    openInsertMenuAlert();
}

void ASWindowController::insertPhotoAction(QObject *)
{
    if (m_windowMode != DesignMode || !m_editController)
        return;
    openGraphicsDrawer();
    m_editController->setGraphicsDrawerMode(2);
    openInsertMenuAlert();
}

void ASWindowController::insertTessakitImageAction(QObject *)
{
    if (m_windowMode != DesignMode || !m_editController)
        return;
    openGraphicsDrawer();
    m_editController->setGraphicsDrawerMode(3);
    openInsertMenuAlert();
}

void ASWindowController::openInsertMenuAlert()
{
    if (UserDefaults::standardUserDefaults().boolForKey(kDisableInsertMenuAlert))
        return;
    Alert alert;
    alert.messageText = LocalizedString(QStringLiteral("Insert"), kDialogStrings);
    alert.informativeText = LocalizedString(
        QStringLiteral("To insert a shape, photo or Tessakit image, drag an item from the browser on the right side of "
                       "the window and drop it on the design canvas."),
        kDialogStrings);
    alert.buttons = {LocalizedString(QStringLiteral("OK"), kDialogStrings)};
    alert.showsSuppressionButton = true;
    // The button pressed does not matter; only the box does.
    alert.beginSheet(window(), [](Alert::Answer answer) {
        if (answer.suppressed)
            UserDefaults::standardUserDefaults().setBool(true, kDisableInsertMenuAlert);
    });
}
