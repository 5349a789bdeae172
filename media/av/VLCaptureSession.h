#pragma once
// A capture session: inputs (opened cameras and microphones) joined to outputs (take files, frames
// for the shutter) and to the views that show the live picture. While it runs, its inputs' sources
// deliver, and every picture and run of sound is passed, on the delivering thread, to the outputs
// whose connections carry it and, for pictures, to the picture observers.
//
// - addInput refuses an input that another session holds or that is closed, and a second input of
//   the same device; addOutput refuses an output that another session holds or that cannot work
//   (VLCaptureOutput::canBeAdded). Both answer the reason in words. Adding connects the newcomer with
//   everything already there; removing drops its connections (detaching them).
// - Stopping, removing an input or output, removing an observer and destroying the session return
//   only once nothing of what they let go of is being called any more, so it may go at once.
// - A session that stops keeps its inputs and outputs; startRunning() starts them again.
// Main thread only, except the deliveries.
#include "VLCaptureDeviceInput.h"
#include "VLCaptureOutput.h"

#include <QMutex>
#include <QObject>

#include <memory>

class VLCaptureSession : public QObject
{
    Q_OBJECT
public:
    // Shown the live picture: a capture view.
    class PictureObserver
    {
    public:
        virtual ~PictureObserver() = default;
        // On the delivering thread, under the routing lock: quick, never waiting for the main thread.
        virtual void captureSessionDidOutputFrame(const VLVideoFramePtr &frame) = 0;
    };

    explicit VLCaptureSession(QObject *parent = nullptr);
    ~VLCaptureSession() override;

    bool addInput(const std::shared_ptr<VLCaptureDeviceInput> &input, QString *error);
    void removeInput(const std::shared_ptr<VLCaptureDeviceInput> &input);
    QList<std::shared_ptr<VLCaptureDeviceInput>> inputs() const { return m_inputs; }

    bool addOutput(const std::shared_ptr<VLCaptureOutput> &output, QString *error);
    void removeOutput(const std::shared_ptr<VLCaptureOutput> &output);
    QList<std::shared_ptr<VLCaptureOutput>> outputs() const { return m_outputs; }

    void addPictureObserver(PictureObserver *observer);
    void removePictureObserver(PictureObserver *observer);

    void startRunning();
    void stopRunning();
    bool isRunning() const { return m_running; }

signals:
    void runningChanged(bool running);

private:
    struct Route {
        VLCaptureDeviceInput *input;
        VLCaptureOutput *output;
        std::shared_ptr<VLCaptureConnection> connection;
    };

    QList<std::shared_ptr<VLCaptureDeviceInput>> m_inputs;
    QList<std::shared_ptr<VLCaptureOutput>> m_outputs;
    bool m_running = false;

    // What the delivering threads read: guarded by m_routeLock.
    mutable QMutex m_routeLock;
    QList<Route> m_routes;
    QList<PictureObserver *> m_observers;

    void join(VLCaptureDeviceInput *input, VLCaptureOutput *output);
    void startSources(VLCaptureDeviceInput *input);
    void stopSources(VLCaptureDeviceInput *input);
    void deliverFrame(VLCaptureDeviceInput *input, const VLVideoFramePtr &frame);
    void deliverSound(VLCaptureDeviceInput *input, const VLAudioBufferPtr &buffer);
};
