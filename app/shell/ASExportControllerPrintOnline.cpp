// The Print Online command: the sheet that saves the page or album as a PDF for ordering prints.
#include "ASExportController.h"

#include "ASExportHost.h"
#include "ASPrintOnlineController.h"

void ASExportController::printOnline(QObject *)
{
    if (m_printOnlineController)
        return;  // one sheet at a time
    m_printOnlineController = new ASPrintOnlineController;
    m_printOnlineController->setParent(this);
    m_printOnlineController->beginSheetForWindowController(this);
}

void ASExportController::doneOnlinePrinting()
{
    // The sheet's controller may still be on the stack of the button that closed it.
    if (m_printOnlineController)
        m_printOnlineController->deleteLater();
    m_printOnlineController = nullptr;
}
