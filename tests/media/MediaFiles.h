#pragma once
// Movie files for the media tests, written by the real writer from the fake camera's pictures and
// the fake microphone's tone, and read back with ffprobe for what FFmpeg itself says is in them.
#include "VLFakeCamera.h"
#include "VLFakeMicrophone.h"
#include "VLMovieWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace media_test {

struct TakePlan {
    int frames = 30;
    int framesPerSecond = 30;
    QSize size{160, 120};
    bool withAudio = true;
    int sampleRate = 16000;
    QList<VLFakeMicrophone::Step> script{{0, 0.5f}};
};

// Writes a take straight through the writer: frame n at n / fps seconds, the tone alongside it.
inline VLMovieWriter::Result writeTake(const QString &path, const TakePlan &plan = TakePlan())
{
    VLMovieWriter writer(path, VLMovieEncoding::standard(), plan.frames > 0, plan.withAudio);
    writer.setDropsLateFrames(false);
    VLFakeMicrophone::Settings tone;
    tone.sampleRate = plan.sampleRate;
    tone.script = plan.script;
    const qint64 totalUs = qint64(qMax(plan.frames, 1)) * 1000000 / plan.framesPerSecond;
    const qint64 run = plan.sampleRate / 100;
    qint64 sample = 0;
    for (int n = 0; n < qMax(plan.frames, 1); ++n) {
        const qint64 at = qint64(n) * 1000000 / plan.framesPerSecond;
        if (plan.frames > 0) {
            auto frame = std::make_shared<VLVideoFrame>();
            frame->frameNumber = n;
            frame->timestampUs = at;
            frame->image = VLFakeCamera::pictureForFrame(n, plan.size);
            writer.appendVideoFrame(frame);
        }
        // The sound up to the next picture.
        const qint64 until = qMin(totalUs, qint64(n + 1) * 1000000 / plan.framesPerSecond);
        while (plan.withAudio && sample * 1000000 / plan.sampleRate < until) {
            auto buffer = std::make_shared<VLAudioBuffer>();
            buffer->sampleRate = plan.sampleRate;
            buffer->timestampUs = sample * 1000000 / plan.sampleRate;
            for (qint64 i = 0; i < run; ++i)
                buffer->samples.push_back(VLFakeMicrophone::sampleAt(tone, sample + i));
            sample += run;
            writer.appendAudio(buffer);
        }
    }
    return writer.finishAndWait();
}

// What ffprobe reports of a file: its container, its streams' codec names and sizes and its duration.
struct Probe {
    bool ok = false;
    QStringList codecs;
    QSize size;
    double duration = 0;
    int sampleRate = 0;
    int channels = 0;
    int videoFrames = 0;
    QString pixelFormat;
    QString formatName;  // "mov,mp4,m4a,3gp,3g2,mj2", "aiff", …
    QString majorBrand;  // of the mov family: "qt  " mov, "isom" mp4, "M4A " m4a
};

inline Probe probe(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                   QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,codec_type,width,height,pix_fmt,sample_rate,channels,nb_read_frames:"
                                  "format=duration,format_name:format_tags=major_brand"),
                   QStringLiteral("-of"), QStringLiteral("json"), path});
    Probe result;
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return result;
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QJsonValue &value : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = value.toObject();
        result.codecs.append(stream.value(QStringLiteral("codec_name")).toString());
        if (stream.value(QStringLiteral("codec_type")).toString() == QLatin1String("video")) {
            result.size = QSize(stream.value(QStringLiteral("width")).toInt(), stream.value(QStringLiteral("height")).toInt());
            result.videoFrames = stream.value(QStringLiteral("nb_read_frames")).toString().toInt();
            result.pixelFormat = stream.value(QStringLiteral("pix_fmt")).toString();
        } else {
            result.sampleRate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
            result.channels = stream.value(QStringLiteral("channels")).toInt();
        }
    }
    const QJsonObject format = root.value(QStringLiteral("format")).toObject();
    result.duration = format.value(QStringLiteral("duration")).toString().toDouble();
    result.formatName = format.value(QStringLiteral("format_name")).toString();
    result.majorBrand = format.value(QStringLiteral("tags")).toObject().value(QStringLiteral("major_brand")).toString();
    result.ok = true;
    return result;
}

// What tiffinfo says of a TIFF file's compression ("LZW", "None"); empty when it cannot read it.
inline QString tiffCompression(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("tiffinfo"), {path});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("Compression Scheme:")))
            return trimmed.mid(int(qstrlen("Compression Scheme:"))).trimmed();
    }
    return {};
}

// The first value of a JPEG file's first quantisation table: 16 at quality 50 of the standard tables
// (the table is scaled by 50 / quality below 50, and by 2 - quality / 50 above), 1 at 100, 255 at 0.
inline int jpegFirstQuantizer(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = file.readAll();
    const qsizetype at = data.indexOf(QByteArray("\xFF\xDB", 2));
    if (at < 0 || at + 5 >= data.size())
        return -1;
    // FF DB, the length (2 bytes), precision and table number (1 byte), then the 64 values.
    return static_cast<unsigned char>(data.at(at + 5));
}

}  // namespace media_test
