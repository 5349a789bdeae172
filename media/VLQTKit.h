#pragma once
// VLQTKit: media attachment views, the recorder and the welcome window.
#include <QString>

namespace VLQTKit {
QString frameworkVersion();
}
