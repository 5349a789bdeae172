#include "TessakitGUI.h"

namespace TessakitGUI {
QString frameworkVersion()
{
    return QStringLiteral("0.1");
}
}  // namespace TessakitGUI
