#pragma once
// Writes one take: camera pictures and microphone sound, from whatever thread delivers them, into a
// movie file through the FFmpeg libraries (the encoding's container, else the file's extension's,
// "mov" when it names none), with the encoding's compressors, picture size and sound format. The
// encoding runs on the writer's own thread, so the threads that deliver and the main thread only
// queue. Each picture lasts until the next; the last one a thirtieth of a second.
//
// Time: the take starts at the earliest picture or sound given; pictures keep their capture times
// (a picture not later than the one before moves one unit on), sound is laid end to end from its
// first run on, with silence before it when it began after the first picture.
//
// The file's streams are made once both expected kinds have come, or once half a second of one has
// come without the other (which then is not written), or at the end. The first picture's size, fitted
// into the encoding's, is the movie's: later pictures of other sizes are scaled to it; sizes above
// 8192 × 8192 are refused. While encoding falls behind, pictures
// beyond MaxQueuedFrames waiting are dropped (counted in the result), as a live camera cannot wait;
// sound is kept up to a minute. A writer fed from files rather than live devices turns dropping off
// (setDropsLateFrames(false)): appendVideoFrame() and appendAudio() then wait for room instead.
//
// finish() writes what is queued and closes the file; `done` then runs on the writer's thread. A
// take with nothing in it, or one that fails, leaves no file and a reason. Destroying an unfinished
// writer finishes it and waits.
#include "VLAudioBuffer.h"
#include "VLMovieEncoding.h"
#include "VLVideoFrame.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class VLMovieWriter
{
public:
    static constexpr int MaxQueuedFrames = 30;
    static constexpr int MaxPictureSide = 8192;

    struct Result {
        bool ok = false;
        QString error;
        qint64 videoFramesWritten = 0;
        qint64 videoFramesDropped = 0;
        qint64 audioSamplesWritten = 0;  // per channel
    };

    VLMovieWriter(const QString &path, const VLMovieEncoding &encoding, bool withVideo, bool withAudio);
    ~VLMovieWriter();
    VLMovieWriter(const VLMovieWriter &) = delete;
    VLMovieWriter &operator=(const VLMovieWriter &) = delete;

    QString path() const { return m_path; }
    void setDropsLateFrames(bool drops) { m_dropsLateFrames = drops; }
    void appendVideoFrame(const VLVideoFramePtr &frame);
    void appendAudio(const VLAudioBufferPtr &buffer);
    void finish(std::function<void(const Result &)> done);
    Result finishAndWait();

private:
    class Encoder;
    struct Item {
        VLVideoFramePtr frame;
        VLAudioBufferPtr sound;
        bool finish = false;
    };

    QString m_path;
    VLMovieEncoding m_encoding;
    bool m_withVideo;
    bool m_withAudio;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_room;
    std::deque<Item> m_queue;
    bool m_dropsLateFrames = true;
    int m_queuedFrames = 0;
    qint64 m_queuedAudioUs = 0;
    qint64 m_dropped = 0;
    bool m_finishing = false;
    std::function<void(const Result &)> m_done;
    std::thread m_thread;

    void run();
};
