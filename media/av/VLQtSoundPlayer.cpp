/*
 * Plays WAV files from the resources by name, giving each call its own QSoundEffect so that sounds
 * can overlap. A name with no file plays nothing.
 */
#include "VLQtSoundPlayer.h"

#include "VLQTKit.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

VLQtSoundPlayer::VLQtSoundPlayer(QObject *parent) : QObject(parent)
{
    VLQTKit::initializeResources();
}

QString VLQtSoundPlayer::soundPath(const QString &name)
{
    return QStringLiteral(":/VLQTKit/sounds/") + name + QStringLiteral(".wav");
}

void VLQtSoundPlayer::playSound(const QString &name, float volume)
{
    const QString path = soundPath(name);
    if (!QFile::exists(path))
        return;
    auto *effect = new QSoundEffect(this);
    // QFile takes ":/..." but a URL needs "qrc:/...", hence the added scheme.
    effect->setSource(QUrl(QStringLiteral("qrc") + path));
    effect->setVolume(qBound(0.0f, volume, 1.0f));
    // Gone once it has played, or once it turns out it cannot.
    connect(effect, &QSoundEffect::playingChanged, effect, [effect] {
        // The signal also fires when playing begins, so only the stop counts.
        if (!effect->isPlaying())
            effect->deleteLater();
    });
    connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Error)
            effect->deleteLater();
    });
    effect->play();
}
