// The application controller's preferences window: made on the first request, in the order the
// window expects (panes, display order, title, then the window itself), and kept afterwards.
#include "ASAppController.h"

#include "ASPreferencePanesWindow.h"
#include "PreferencesWindowController.h"

void ASAppController::showPrefsPanel(QObject *sender)
{
    createPrefsWindow();
    m_prefsWindow->showWindow(sender);
}

void ASAppController::selectPrefPaneNamed(const QString &identifier)
{
    createPrefsWindow();
    m_prefsWindow->showWindow(this);
    m_prefsWindow->selectPaneNamed(identifier);
}

void ASAppController::createPrefsWindow()
{
    if (m_prefsWindow)
        return;
    m_prefsWindow = new PreferencesWindowController(ASPreferencePanesWindow::Width, this);
    ASPreferencePanesWindow::addPanes(*m_prefsWindow);
    m_prefsWindow->setDisplayOrder(ASPreferencePanesWindow::displayOrder());
    m_prefsWindow->setWindowTitle(QStringLiteral("%@"));
    m_prefsWindow->windowDidLoad();
}

PreferencesWindowController *ASAppController::prefsWindow() const
{
    return m_prefsWindow.data();
}
