#pragma once
// A recorder in a host window on fake devices and a manual clock, as the recorder window and the
// attachment views will hold it: the view placed in the window before the mode is set.
#include "Alert.h"
#include "ImageButton.h"
#include "MediaTestSupport.h"
#include "UserDefaults.h"
#include "VLRecorderController.h"
#include "VLRecorderView.h"

#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace media_test {

class RecorderTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        m_media = std::make_unique<FakeMedia>();
        m_alerts = std::make_unique<ScriptedAlerts>();
    }
    void TearDown() override
    {
        m_recorder.reset();
        m_window.reset();
        m_alerts.reset();
        m_media.reset();
        TempHomeTest::TearDown();
    }

    FakeMedia &media() { return *m_media; }
    ScriptedAlerts &alerts() { return *m_alerts; }

    // The recorder in its window, shown and active; made on first use with the environment in place.
    VLRecorderController &recorder()
    {
        if (!m_recorder) {
            m_recorder = std::make_unique<VLRecorderController>();
            m_window = std::make_unique<QWidget>();
            auto *layout = new QVBoxLayout(m_window.get());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(m_recorder->view());
            m_window->resize(480, 400);
            m_window->show();
            activate(m_window.get());
        }
        return *m_recorder;
    }
    QWidget *window() { return m_window.get(); }
    const VLRecorderOutlets &outlets() { return recorder().recorderView()->outlets(); }

    static void activate(QWidget *window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    static QStringList items(QComboBox *popup)
    {
        QStringList texts;
        for (int i = 0; i < popup->count(); ++i)
            texts.append(popup->itemText(i));
        return texts;
    }

    QString recordButtonPictures() { return outlets().recordButton->componentImageString(); }
    int storedMode() { return UserDefaults::standardUserDefaults().integerForKey(VLRecorderDefaults::Mode); }

    // Moves the clock on in steps of a tenth of a second, letting what was queued run in between (the
    // countdown's start, the finished takes' news).
    void advance(int milliseconds)
    {
        for (int done = 0; done < milliseconds; done += 100) {
            media().clock.advance(qMin(100, milliseconds - done));
            processEvents();
        }
    }
    void pressRecord() { QTest::mouseClick(outlets().recordButton, Qt::LeftButton); }
    // Presses the record button and lets the countdown (or the skipped countdown's wait) run out.
    void startRecording()
    {
        pressRecord();
        for (int waited = 0; waited < 3000 && !recorder().isRecording(); waited += 100)
            advance(100);
        ASSERT_TRUE(recorder().isRecording());
    }
    // Waits for the take being finished to be in the recording (it is written on another thread).
    bool waitForTake() { return waitFor([this] { return !recorder().isRecording(); }, 30000); }
    // One take of about the given length, in the recording once this returns.
    void recordTake(int milliseconds)
    {
        startRecording();
        advance(milliseconds);
        pressRecord();
        ASSERT_TRUE(waitForTake());
    }

    // Destroys the recorder as a host does at the end.
    void closeRecorder()
    {
        if (m_recorder)
            m_recorder->cleanup();
        m_recorder.reset();
        m_window.reset();
    }

private:
    std::unique_ptr<FakeMedia> m_media;
    std::unique_ptr<ScriptedAlerts> m_alerts;
    std::unique_ptr<VLRecorderController> m_recorder;
    std::unique_ptr<QWidget> m_window;
};

}  // namespace media_test
