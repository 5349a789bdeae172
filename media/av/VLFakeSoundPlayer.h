#pragma once
// A sound player that keeps a list of the cues it was asked to play, each with its volume and the
// time on the clock it was played at, for tests.
#include "VLClock.h"
#include "VLSoundPlayer.h"

#include <QList>

class VLFakeSoundPlayer : public VLSoundPlayer
{
public:
    struct Played {
        QString name;
        float volume = 1.0f;
        qint64 atUs = 0;
    };

    explicit VLFakeSoundPlayer(VLClock *clock = nullptr) : m_clock(clock) {}

    void playSound(const QString &name, float volume) override
    {
        m_played.append({name, volume, m_clock ? m_clock->nowUs() : 0});
    }
    const QList<Played> &played() const { return m_played; }
    QStringList names() const
    {
        QStringList list;
        for (const Played &sound : m_played)
            list.append(sound.name);
        return list;
    }
    void clear() { m_played.clear(); }

private:
    VLClock *m_clock;
    QList<Played> m_played;
};
