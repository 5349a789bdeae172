#pragma once
// Moves a widget's frame to a new value the way windows move when the recorder grows or shrinks
// them: an eased change over DurationMs, or at once. The in-between values come from a
// QPropertyAnimation on the property ("geometry" of a child, "size" of a window, which keeps its top
// edge where it is and so grows downward); its time is set from the media clock every StepMs rather
// than by Qt's own animation timer, so a test that moves a manual clock moves the animation with it.
//
// animateTo() replaces a running change (which stops where it is); `done` runs once the value is
// reached, also when it is set at once. finish() jumps a running change to its end. Destroying the
// animation stops it without calling `done`. Main thread only.
#include "VLClock.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QPropertyAnimation;
class QWidget;

class VLFrameAnimation : public QObject
{
    Q_OBJECT
public:
    static constexpr int DurationMs = 200;
    static constexpr int StepMs = 16;

    VLFrameAnimation(QWidget *target, const QByteArray &property, VLClock *clock, QObject *parent = nullptr);
    ~VLFrameAnimation() override;

    void animateTo(const QVariant &value, bool animate, std::function<void()> done = {});
    bool isRunning() const;
    QVariant endValue() const { return m_end; }
    void finish();

private:
    QPointer<QWidget> m_target;
    QByteArray m_property;
    VLClock *m_clock;
    std::unique_ptr<VLClock::Timer> m_timer;
    QPropertyAnimation *m_animation = nullptr;
    QVariant m_end;
    qint64 m_startUs = 0;
    std::function<void()> m_done;

    void step();
    void end();
};
