/*
 * Decides which devices, clock, sounds, speakers and mail launcher the program works with.
 * current() hands out the environment set by the innermost living Scope, or else the standard one,
 * whose parts are made on first use and shared from then on. Scopes save what they replace and put
 * it back, so they nest.
 */
#include "VLMediaEnvironment.h"

#include "PrivateTemporaryFolder.h"
#include "VLClock.h"
#include "VLFakeCaptureDeviceProvider.h"
#include "VLXdgEmailLauncher.h"
#include "VLQtAudioOutput.h"
#include "VLQtCaptureDeviceProvider.h"
#include "VLQtSoundPlayer.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

namespace {

// Empty means that no Scope is in force. Being local to the function, it is built at the first
// call, whatever the order of static initialisation.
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
        // Looked at only when the devices are first made, so a later change of the variable has no
        // effect. Being set is enough, even to an empty value.
        if (qEnvironmentVariableIsSet("ALBUMORA_FAKE_CAPTURE_DEVICES")) {
            // A null clock makes the provider use the system clock. The application is the parent,
            // so it must exist before the first call.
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

// The speakers are not a QObject; this one holds them and lets them go with the application, while
// the sound system they use is still there.
class SpeakersHolder : public QObject
{
public:
    explicit SpeakersHolder(QObject *parent) : QObject(parent) {}
    VLQtAudioOutput speakers;
};

VLAudioOutput *standardSpeakers()
{
    static VLAudioOutput *speakers = [] {
        auto *holder = new SpeakersHolder(QCoreApplication::instance());
        // Points into the holder, so it is good only as long as the application lives.
        return static_cast<VLAudioOutput *>(&holder->speakers);
    }();
    return speakers;
}

VLSoundPlayer *standardSounds()
{
    static VLSoundPlayer *sounds = new VLQtSoundPlayer(QCoreApplication::instance());
    return sounds;
}

}  // namespace

VLMediaEnvironment VLMediaEnvironment::standard()
{
    VLMediaEnvironment environment;
    environment.devices = standardDevices();
    environment.clock = &VLClock::systemClock();
    environment.sounds = standardSounds();
    environment.speakers = standardSpeakers();
    static VLMailLauncher *mail = new VLXdgEmailLauncher(QCoreApplication::instance());
    environment.mail = mail;
    return environment;
}

// Gives an empty string on failure, with the reason in error if the caller passed one.
QString VLMediaEnvironment::takesFolderPath(QString *error) const
{
    if (takesFolder.isEmpty())
        return PrivateTemporaryFolder::folder(QStringLiteral("VLQTKit Takes"), error);
    // mkpath() also makes missing parent folders and succeeds if the folder is already there.
    if (!QDir().mkpath(takesFolder)) {
        if (error)
            *error = QStringLiteral("%1 cannot be made.").arg(takesFolder);
        return {};
    }
    return takesFolder;
}

// Returns a copy, so changing it does not alter the environment in force.
VLMediaEnvironment VLMediaEnvironment::current()
{
    if (scoped())
        return *scoped();
    return standard();
}

VLMediaEnvironment::Scope::Scope(const VLMediaEnvironment &environment)
{
    // Stays null for the outermost Scope, which tells the destructor to clear rather than restore.
    if (scoped())
        m_previous = std::make_unique<VLMediaEnvironment>(*scoped());
    // Only the clock and the devices are filled in; the other members are taken as given. The
    // standard devices are asked for only when none were passed, so a test with its own does not
    // cause them to be made.
    VLMediaEnvironment filled = environment;
    if (!filled.clock)
        filled.clock = &VLClock::systemClock();
    if (!filled.devices)
        filled.devices = standardDevices();
    scoped() = filled;
}

// Scopes must end in the reverse order of their making. With B made inside A, B's end brings A's
// environment back, and A's end returns current() to the standard one.
VLMediaEnvironment::Scope::~Scope()
{
    if (m_previous)
        scoped() = *m_previous;
    else
        scoped().reset();
}
