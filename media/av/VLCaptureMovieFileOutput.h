#pragma once
// The output that writes takes: recordToOutputFile() starts a take in a new movie file with the
// pictures and the sound of the session's connections (one sound connection, the first), and
// recordToOutputFile("") ends it. Each take is written by its own VLMovieWriter off the main thread;
// when its file is complete, or has failed and was removed, didFinishRecording() comes on the main
// thread with the path and, on failure, the reason; takes are reported in the order they were
// started, however long each takes to complete. Starting a take while one runs ends that one
// first; stopping the session ends the running take. The encoding applies from the next take.
// Destroying the output finishes a running take and waits for the files still being completed (their
// signals then no longer come).
//
// Compression: setCompressionOptions() chooses how the pictures (a video connection's options) or the
// sound (a sound or muxed connection's) of the following takes are compressed, over the output's
// encoding; a kind that was never given options keeps the encoding's own. The choice belongs to the
// kind, so it stays when a device and with it its connection is replaced.
//
// recordedDuration() is how much of the current take has come in so far: from its first picture or
// sound to the end of the latest; zero between takes.
#include "MediaTime.h"
#include "VLCaptureOutput.h"
#include "VLCompressionOptions.h"
#include "VLMovieEncoding.h"
#include "VLMovieWriter.h"

#include <QMutex>
#include <QObject>

#include <list>
#include <memory>

class VLCaptureMovieFileOutput : public QObject, public VLCaptureOutput
{
    Q_OBJECT
public:
    explicit VLCaptureMovieFileOutput(const VLMovieEncoding &encoding = VLMovieEncoding::standard(),
                                      QObject *parent = nullptr);
    ~VLCaptureMovieFileOutput() override;

    bool acceptsMediaType(VLMediaType type) const override
    {
        Q_UNUSED(type);
        return true;
    }
    bool canBeAdded(QString *error) const override;

    VLMovieEncoding encoding() const { return m_encoding; }
    void setEncoding(const VLMovieEncoding &encoding) { m_encoding = encoding; }
    void setCompressionOptions(const VLCompressionOptions &options, const VLCaptureConnection &connection);
    std::optional<VLCompressionOptions> compressionOptions(VLMediaType kind) const;
    // The encoding the next take is written with.
    VLMovieEncoding takeEncoding() const;
    MediaTime recordedDuration() const;

    void recordToOutputFile(const QString &path);
    QString outputFilePath() const { return m_path; }
    bool isRecording() const { return !m_path.isEmpty(); }
    // Takes whose files are still being completed.
    int takesBeingFinished() const { return int(m_finishing.size()); }

signals:
    void didFinishRecording(const QString &path, const QString &error);

protected:
    void outputVideoFrame(const VLCaptureConnection &connection, const VLVideoFramePtr &frame) override;
    void outputAudioBuffer(const VLCaptureConnection &connection, const VLAudioBufferPtr &buffer) override;
    void sessionDidStopRunning() override;

private:
    struct Liveness {
        QMutex mutex;
        bool alive = true;
    };

    VLMovieEncoding m_encoding;
    QString m_path;
    // The take being written and its sound connection, read by the delivering threads.
    mutable QMutex m_writerLock;
    std::shared_ptr<VLMovieWriter> m_writer;
    const VLCaptureConnection *m_soundConnection = nullptr;
    // The current take's first and latest media times, microseconds; -1 before any.
    qint64 m_takeFirstUs = -1;
    qint64 m_takeEndUs = -1;
    std::optional<VLCompressionOptions> m_videoOptions;
    std::optional<VLCompressionOptions> m_soundOptions;
    // Takes being completed, oldest first; a completed one waits here until those before it are done.
    struct Finishing {
        std::shared_ptr<VLMovieWriter> writer;
        QString path;
        bool done = false;
        QString error;
    };
    std::list<Finishing> m_finishing;
    std::shared_ptr<Liveness> m_liveness = std::make_shared<Liveness>();

    void endTake();
    void noteMedia(qint64 fromUs, qint64 toUs);
    void takeCompleted(const VLMovieWriter *writer, const QString &error);
};
