#pragma once
// VLQTKit: media attachment views, the recorder and the welcome window.
#include <QString>

namespace VLQTKit {
QString frameworkVersion();
// Makes the framework's pictures and strings tables findable by name ("DigitOff", "AV Recorder").
// Every class of the framework that needs them calls it; calling it again does nothing.
void initializeResources();
}
