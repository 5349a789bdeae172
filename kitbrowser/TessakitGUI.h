#pragma once
// TessakitGUI: the kit browser framework.
#include <QString>

namespace TessakitGUI {
QString frameworkVersion();
}
