#pragma once
// The framework's sounds on the computer's speakers: each cue a new QSoundEffect on the sound's WAV
// file among the framework's resources (":/VLQTKit/sounds/<name>.wav"), let go of when it has played.
// A name without a file, or a machine without speakers, plays nothing.
#include "VLSoundPlayer.h"

#include <QObject>

class VLQtSoundPlayer : public QObject, public VLSoundPlayer
{
    Q_OBJECT
public:
    explicit VLQtSoundPlayer(QObject *parent = nullptr);

    void playSound(const QString &name, float volume) override;
    static QString soundPath(const QString &name);
};
