#include "VLQTKit.h"

#include "LocalizedString.h"
#include "NamedImage.h"

#include <QDir>

namespace VLQTKit {
QString frameworkVersion()
{
    return QStringLiteral("0.1");
}

void initializeResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(VLQTKit);
        NamedImage::registerImageFolder(QStringLiteral(":/VLQTKit/images"));
        StringsTables::addSearchFolder(QStringLiteral(":/VLQTKit/strings"));
        return true;
    }();
    Q_UNUSED(done);
}
}  // namespace VLQTKit
