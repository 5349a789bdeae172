#include "TessakitGUI.h"

#include "LocalizedString.h"

namespace TessakitGUI {
QString frameworkVersion()
{
    return QStringLiteral("0.1");
}

void initResources()
{
    StringsTables::addSearchFolder(QStringLiteral(":/TessakitGUI/strings"));
}
}  // namespace TessakitGUI
