/*
 * Stores the inspector windows and passes the same pointers to the application context and the
 * selection clients.
 */
#include "ASInspectorWindows.h"

#include "ASInspectorClients.h"
#include "HUDWindowController.h"

void ASInspectorWindows::setMain(HUDWindowController *inspector)
{
    current().main = inspector;
    ASApplicationContext::current().ASSmartInspector = inspector;
    ASInspectorClients::current().main = inspector;
}

void ASInspectorWindows::setStandalone(const QList<HUDWindowController *> &inspectors)
{
    current().standalone = inspectors;
    // A list of derived pointers does not convert to a list of base pointers, so both are built
    // item by item, in the same order.
    QList<ASInspectorHost *> hosts;
    QList<ASGraphicViewClient *> clients;
    for (HUDWindowController *inspector : inspectors) {
        hosts.append(inspector);
        clients.append(inspector);
    }
    ASApplicationContext::current().ASStandaloneInspectors = hosts;
    ASInspectorClients::current().standalone = clients;
}
