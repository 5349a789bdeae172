#pragma once
// What the recorder captures with: the device provider, the clock, the encoding of takes, where the
// take files go, where its cues and the playback of its recording sound, and the mail program that
// recordings are handed to. The standard environment is the computer's own devices (or, with the
// environment variable ALBUMORA_FAKE_CAPTURE_DEVICES set, one fake camera and one fake microphone,
// for machines without any) on the system clock, the speakers, the user's private folder of takes in
// the system's temporary folder, and the desktop's mail program through xdg-email. A test puts its
// own in place for a scope; recorders made inside the scope keep it. In a scope, a missing clock or
// device provider is the standard one, while missing speakers, sound player and mail launcher stay
// missing (silence; no mail program), and an empty folder of takes is the standard one. Main thread
// only.
#include "VLMovieEncoding.h"

#include <QString>

#include <memory>

class VLAudioOutput;
class VLCaptureDeviceProvider;
class VLClock;
class VLMailLauncher;
class VLSoundPlayer;

struct VLMediaEnvironment {
    VLCaptureDeviceProvider *devices = nullptr;
    VLClock *clock = nullptr;
    VLMovieEncoding encoding;
    VLSoundPlayer *sounds = nullptr;     // none: the cues are not heard
    VLAudioOutput *speakers = nullptr;   // none: playback is silent
    QString takesFolder;                 // empty: the standard private folder
    VLMailLauncher *mail = nullptr;      // none: no mail program (standard: xdg-email)

    // The folder takes are written to: takesFolder, else "VLQTKit Takes-<user id>" in the system's
    // temporary folder (see PrivateTemporaryFolder); null, and the reason, when it cannot be used.
    QString takesFolderPath(QString *error = nullptr) const;

    // The environment in place: the innermost scope's, else the standard one.
    static VLMediaEnvironment current();
    static VLMediaEnvironment standard();

    class Scope
    {
    public:
        explicit Scope(const VLMediaEnvironment &environment);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        // The environment this scope replaced, if any (a pointer: the type is not complete here).
        std::unique_ptr<VLMediaEnvironment> m_previous;
    };
};
