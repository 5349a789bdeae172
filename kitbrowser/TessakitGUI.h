#pragma once
// TessakitGUI: the kit browser framework.
#include <QString>

namespace TessakitGUI {
QString frameworkVersion();
// Makes the framework's resources known: its strings tables (":/TessakitGUI/strings") and its named
// pictures (":/TessakitGUI/images"). Once is enough; more calls do nothing.
void initResources();
}
