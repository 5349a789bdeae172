#include "VLQTKit.h"

namespace VLQTKit {
QString frameworkVersion()
{
    return QStringLiteral("0.1");
}
}  // namespace VLQTKit
