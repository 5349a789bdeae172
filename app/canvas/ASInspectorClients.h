#pragma once
// The inspectors as the canvases see them: the clients that show a canvas's selection, the main one
// and the standalone ones in list order. The editing layer puts them here when the inspectors come and
// go (ASInspectorWindows); a canvas reads them to tell them of its selection and to let go of them
// when it goes away, without asking the graphics' inspector host what else it is.
#include "ASApplicationContext.h"

#include <QList>

class ASGraphicViewClient;

struct ASInspectorClients {
    ASGraphicViewClient *main = nullptr;  // null until the main inspector exists
    QList<ASGraphicViewClient *> standalone;

    // The part of the context in force.
    static ASInspectorClients &current() { return ASApplicationContext::current().part<ASInspectorClients>(); }
};
