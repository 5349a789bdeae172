#pragma once
// Movie files for the media tests, written by the real writer from the fake camera's pictures and
// the fake microphone's tone, and read back with ffprobe for what FFmpeg itself says is in them.
#include "VLFakeCamera.h"
#include "VLFakeMicrophone.h"
#include "VLMovieWriter.h"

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

// What ffprobe reports of a file: its streams' codec names and sizes and its duration.
struct Probe {
    bool ok = false;
    QStringList codecs;
    QSize size;
    double duration = 0;
    int sampleRate = 0;
    int videoFrames = 0;
};

inline Probe probe(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                   QStringLiteral("-show_entries"),
                   QStringLiteral("stream=codec_name,codec_type,width,height,sample_rate,nb_read_frames:format=duration"),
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
        } else {
            result.sampleRate = stream.value(QStringLiteral("sample_rate")).toString().toInt();
        }
    }
    result.duration = root.value(QStringLiteral("format")).toObject().value(QStringLiteral("duration")).toString().toDouble();
    result.ok = true;
    return result;
}

}  // namespace media_test
