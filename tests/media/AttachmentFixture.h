#pragma once
// What the attachment-view and recorder-window tests share: fake devices on the manual clock, the
// scripted alerts and save panels, the countdown skipped, a fake mail program, and helpers to
// record with a recorder's own record button.
#include "Alert.h"
#include "ImageButton.h"
#include "MediaTestSupport.h"
#include "SavePanel.h"
#include "UserDefaults.h"
#include "VLMailLauncher.h"
#include "VLRecorderController.h"
#include "VLRecorderDefaults.h"
#include "VLRecorderView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace media_test {

// Answers as told, remembering what it was handed.
class FakeMail : public VLMailLauncher
{
public:
    bool succeeds = true;
    QStringList attachments;
    void composeMessage(const QString &path, std::function<void(bool, const QString &)> done) override
    {
        attachments.append(path);
        done(succeeds, succeeds ? QString() : QStringLiteral("xdg-email: no mail program"));
    }
};

class AttachmentTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        UserDefaults::resetStandardUserDefaults();
        UserDefaults::standardUserDefaults().setBool(true, VLRecorderDefaults::Skip321Countdown);
        VLQTKit::initializeResources();
        m_devices = std::make_unique<VLManualClock>();
        m_provider = std::make_unique<VLFakeCaptureDeviceProvider>(m_devices.get());
        VLMediaEnvironment environment;
        environment.devices = m_provider.get();
        environment.clock = m_devices.get();
        environment.takesFolder = m_takes.path();
        environment.mail = &mail;
        m_scope = std::make_unique<VLMediaEnvironment::Scope>(environment);
        auto camera = VLFakeCaptureDeviceProvider::camera(QStringLiteral("camera"), QStringLiteral("Camera"));
        camera.camera.size = QSize(64, 48);
        m_provider->plug(camera);
        auto microphone = VLFakeCaptureDeviceProvider::microphone(QStringLiteral("microphone"), QStringLiteral("Microphone"));
        microphone.microphone.sampleRate = 16000;
        m_provider->plug(microphone);
        alerts = std::make_unique<ScriptedAlerts>();
        panels = std::make_unique<ScriptedSavePanels>();
    }
    void TearDown() override
    {
        panels.reset();
        alerts.reset();
        m_scope.reset();
        m_provider.reset();
        m_devices.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }

    VLManualClock &clock() { return *m_devices; }

    static void activate(QWidget *window)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void advance(int milliseconds)
    {
        for (int done = 0; done < milliseconds; done += 100) {
            clock().advance(qMin(100, milliseconds - done));
            processEvents();
        }
    }

    // A take of about the given length with the recorder's record button, in the recording when this
    // returns; or, in picture mode, a picture.
    void record(VLRecorderController &recorder, int milliseconds)
    {
        // The window active, as the user's click into it makes it (the offscreen platform does not
        // give activity back to a window when a progress sheet of it has gone).
        activate(recorder.view()->window());
        QAbstractButton *button = recorder.recorderView()->outlets().recordButton;
        QTest::mouseClick(button, Qt::LeftButton);
        if (recorder.mode() == VLRecorderController::PictureMode) {
            advance(400);
            ASSERT_TRUE(recorder.hasContent());
            return;
        }
        for (int waited = 0; waited < 3000 && !recorder.isRecording(); waited += 100)
            advance(100);
        ASSERT_TRUE(recorder.isRecording());
        advance(milliseconds);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !recorder.isRecording(); }, 30000));
    }

    FakeMail mail;
    std::unique_ptr<ScriptedAlerts> alerts;
    std::unique_ptr<ScriptedSavePanels> panels;

private:
    QTemporaryDir m_takes;
    std::unique_ptr<VLManualClock> m_devices;
    std::unique_ptr<VLFakeCaptureDeviceProvider> m_provider;
    std::unique_ptr<VLMediaEnvironment::Scope> m_scope;
};

}  // namespace media_test
