#pragma once
// TessakitGUI: the kit browser framework.
#include <QString>

namespace TessakitGUI {
QString frameworkVersion();
// Adds the framework's strings tables to the search folders (":/TessakitGUI/strings"); once is enough,
// more calls do nothing.
void initResources();
}
