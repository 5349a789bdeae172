// The computer's own devices through Qt Multimedia, on a machine that may have none: the lists agree
// with the defaults, and a device that is not there fails to open with a reason.
#include "VLQtCaptureDeviceProvider.h"

#include <gtest/gtest.h>

namespace {

TEST(QtCaptureDeviceProvider, ListsWhatTheDesktopHasAndRefusesWhatItDoesNot)
{
    VLQtCaptureDeviceProvider provider;
    const QList<VLCaptureDevice> cameras = provider.inputDevices(VLMediaType::Video);
    const QList<VLCaptureDevice> microphones = provider.inputDevices(VLMediaType::Sound);
    EXPECT_TRUE(provider.inputDevices(VLMediaType::Muxed).isEmpty());
    const VLCaptureDevice camera = provider.defaultInputDevice(VLMediaType::Video);
    EXPECT_EQ(camera.isNull(), cameras.isEmpty());
    if (!camera.isNull()) {
        EXPECT_TRUE(cameras.contains(camera));
    }
    for (const VLCaptureDevice &device : cameras + microphones)
        EXPECT_FALSE(device.localizedDisplayName.isEmpty());

    QString error;
    for (const QString &id : {QStringLiteral("camera:no-such-camera"), QStringLiteral("microphone:no-such-microphone"),
                              QStringLiteral("something-else")}) {
        error.clear();
        EXPECT_FALSE(provider.openDevice({id, QStringLiteral("Gone"), {VLMediaType::Video}}, &error).isOpen());
        EXPECT_FALSE(error.isEmpty());
    }
}

}  // namespace
