#include "VLQTKit.h"

#include "LocalizedString.h"
#include "NamedImage.h"

#include <QDir>

// Q_INIT_RESOURCE declares the resource's function where it is used: outside any namespace.
static void initializeFrameworkResource()
{
    Q_INIT_RESOURCE(VLQTKit);
}

namespace VLQTKit {
QString frameworkVersion()
{
    return QStringLiteral("0.1");
}

void initializeResources()
{
    static const bool done = [] {
        initializeFrameworkResource();
        NamedImage::registerImageFolder(QStringLiteral(":/VLQTKit/images"));
        StringsTables::addSearchFolder(QStringLiteral(":/VLQTKit/strings"));
        return true;
    }();
    Q_UNUSED(done);
}
}  // namespace VLQTKit
