/*
 * Decides which encoders of the linked FFmpeg an encoding can use, and at what size its pictures
 * are written.
 */
#include "VLMovieEncoding.h"

#include "LocalizedString.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

bool hasEncoder(const QString &name, AVMediaType type)
{
    if (name.isEmpty())
        return false;
    // Looks encoders up by name, so the type must be checked too: an audio encoder's name is
    // refused for pictures.
    const AVCodec *codec = avcodec_find_encoder_by_name(name.toUtf8().constData());
    return codec && codec->type == type;
}

QString missing(const QString &name)
{
    return LocalizedString(QStringLiteral("The encoder \"%1\" is not available."), QStringLiteral("AV Recorder")).arg(name);
}

}  // namespace

QString VLMovieEncoding::usableVideoEncoder(QString *error) const
{
    if (hasEncoder(videoEncoder, AVMEDIA_TYPE_VIDEO))
        return videoEncoder;
    if (hasEncoder(fallbackVideoEncoder, AVMEDIA_TYPE_VIDEO))
        return fallbackVideoEncoder;
    // The message names the preferred encoder, even when a fallback was tried.
    if (error)
        *error = missing(videoEncoder);
    return {};
}

QString VLMovieEncoding::usableAudioEncoder(QString *error) const
{
    if (hasEncoder(audioEncoder, AVMEDIA_TYPE_AUDIO))
        return audioEncoder;
    if (error)
        *error = missing(audioEncoder);
    return {};
}

bool VLMovieEncoding::isUsable(QString *error) const
{
    // Sound is looked at only once pictures have an encoder, so the reason given is the first one
    // found.
    return !usableVideoEncoder(error).isEmpty() && !usableAudioEncoder(error).isEmpty();
}

QSize VLMovieEncoding::pictureSizeFor(const QSize &source) const
{
    QSize size = source;
    // Smaller pictures are enlarged as well: with a videoSize of 640x480, 320x240 becomes 640x480
    // and 1920x1080 becomes 640x360.
    if (!videoSize.isEmpty() && !source.isEmpty())
        size = source.scaled(videoSize, Qt::KeepAspectRatio);
    // 4:2:0 pictures need even sides.
    return QSize(qMax(2, size.width() & ~1), qMax(2, size.height() & ~1));
}
