#pragma once
// What the media tests share: a media environment of fake devices on a manual clock (put in place for
// the test's scope), a spy on a widget's paint events, and pictures of widgets.
#include "TempHome.h"
#include "VLFakeCaptureDeviceProvider.h"
#include "VLFakeSoundPlayer.h"
#include "VLManualClock.h"
#include "VLMediaEnvironment.h"
#include "VLQTKit.h"

#include <QTemporaryDir>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <memory>

namespace media_test {

// Fake cameras and microphones on a clock that moves only when the test says so; the cues go to a
// list, the takes to a folder of the test's own.
class FakeMedia
{
public:
    FakeMedia() : devices(&clock), sounds(&clock)
    {
        VLQTKit::initializeResources();
        VLMediaEnvironment environment;
        environment.devices = &devices;
        environment.clock = &clock;
        environment.sounds = &sounds;
        environment.takesFolder = takes.path();
        m_scope = std::make_unique<VLMediaEnvironment::Scope>(environment);
    }

    VLManualClock clock;
    VLFakeCaptureDeviceProvider devices;
    VLFakeSoundPlayer sounds;
    QTemporaryDir takes;

    void plugCamera(const QString &id = QStringLiteral("camera"), const QString &name = QStringLiteral("Camera"),
                    QSize size = QSize(64, 48))
    {
        auto device = VLFakeCaptureDeviceProvider::camera(id, name);
        device.camera.size = size;
        devices.plug(device);
    }
    void plugCameraWithSound(const QString &id = QStringLiteral("dv"), const QString &name = QStringLiteral("DV Camera"))
    {
        auto device = VLFakeCaptureDeviceProvider::cameraWithSound(id, name);
        device.camera.size = QSize(64, 48);
        devices.plug(device);
    }
    void plugMicrophone(const QString &id = QStringLiteral("microphone"), const QString &name = QStringLiteral("Microphone"),
                        QList<VLFakeMicrophone::Step> script = {{0, 0.5f}})
    {
        auto device = VLFakeCaptureDeviceProvider::microphone(id, name);
        device.microphone.script = std::move(script);
        device.microphone.sampleRate = 16000;
        devices.plug(device);
    }

private:
    std::unique_ptr<VLMediaEnvironment::Scope> m_scope;
};

// Records the paint events a widget receives.
class PaintSpy : public QObject
{
public:
    explicit PaintSpy(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintSpy() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count() const { return m_count; }
    QRegion region() const { return m_region; }
    void reset()
    {
        m_count = 0;
        m_region = QRegion();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            ++m_count;
            m_region += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }

private:
    QWidget *m_widget;
    int m_count = 0;
    QRegion m_region;
};

inline void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Runs the event loop until done() holds or the time runs out (for work on other threads).
inline bool waitFor(const std::function<bool()> &done, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether two colours are within tolerance of each other in every channel.
inline bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
           && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace media_test
