#pragma once
// The inspector windows in force: the main inspector and the standalone ones, in list order. Setting
// them here puts the same windows in force for every layer at once, each under the one role it uses:
// the graphics' inspector host (ASApplicationContext::ASSmartInspector, ASStandaloneInspectors) and
// the canvases' selection clients (ASInspectorClients). Nothing looks one role up from another.
#include "ASApplicationContext.h"

#include <QList>

class HUDWindowController;

struct ASInspectorWindows {
    HUDWindowController *main = nullptr;  // null until the main inspector exists
    QList<HUDWindowController *> standalone;

    // The part of the context in force.
    static ASInspectorWindows &current() { return ASApplicationContext::current().part<ASInspectorWindows>(); }
    // The main inspector (or none) and the standalone inspectors, for every layer.
    static void setMain(HUDWindowController *inspector);
    static void setStandalone(const QList<HUDWindowController *> &inspectors);
};
