#include "TessakitGUI.h"

#include "LocalizedString.h"
#include "NamedImage.h"

// Q_INIT_RESOURCE declares the resource's function where it is used: outside any namespace.
static void initializeFrameworkResource()
{
    Q_INIT_RESOURCE(TessakitGUI);
}

namespace TessakitGUI {
QString frameworkVersion()
{
    return QStringLiteral("0.1");
}

void initResources()
{
    static const bool done = [] {
        initializeFrameworkResource();
        StringsTables::addSearchFolder(QStringLiteral(":/TessakitGUI/strings"));
        NamedImage::registerImageFolder(QStringLiteral(":/TessakitGUI/images"));
        return true;
    }();
    Q_UNUSED(done);
}
}  // namespace TessakitGUI
