#include "VLMediaEnvironment.h"

#include "VLClock.h"
#include "VLFakeCaptureDeviceProvider.h"
#include "VLQtCaptureDeviceProvider.h"

#include <QCoreApplication>

#include <optional>

namespace {

std::optional<VLMediaEnvironment> &scoped()
{
    static std::optional<VLMediaEnvironment> environment;
    return environment;
}

VLCaptureDeviceProvider *standardDevices()
{
    // Made once, on first use, and kept with the application.
    static VLCaptureDeviceProvider *devices = [] {
        VLCaptureDeviceProvider *made = nullptr;
        if (qEnvironmentVariableIsSet("ALBUMORA_FAKE_CAPTURE_DEVICES")) {
            auto *fake = new VLFakeCaptureDeviceProvider(nullptr, QCoreApplication::instance());
            fake->plug(VLFakeCaptureDeviceProvider::camera(QStringLiteral("fake-camera"), QStringLiteral("Test Camera")));
            fake->plug(VLFakeCaptureDeviceProvider::microphone(QStringLiteral("fake-microphone"),
                                                               QStringLiteral("Test Microphone")));
            made = fake;
        } else {
            made = new VLQtCaptureDeviceProvider(QCoreApplication::instance());
        }
        return made;
    }();
    return devices;
}

}  // namespace

VLMediaEnvironment VLMediaEnvironment::standard()
{
    VLMediaEnvironment environment;
    environment.devices = standardDevices();
    environment.clock = &VLClock::systemClock();
    return environment;
}

VLMediaEnvironment VLMediaEnvironment::current()
{
    if (scoped())
        return *scoped();
    return standard();
}

VLMediaEnvironment::Scope::Scope(const VLMediaEnvironment &environment)
{
    if (scoped())
        m_previous = std::make_unique<VLMediaEnvironment>(*scoped());
    VLMediaEnvironment filled = environment;
    if (!filled.clock)
        filled.clock = &VLClock::systemClock();
    if (!filled.devices)
        filled.devices = standardDevices();
    scoped() = filled;
}

VLMediaEnvironment::Scope::~Scope()
{
    if (m_previous)
        scoped() = *m_previous;
    else
        scoped().reset();
}
