#pragma once
// The sheet in which an attachment view runs the recorder: a panel over the view's window (an
// overlay inside the window, as the recorder's preview and meter are, so the recorder keeps the
// host window as its own and follows its activity), holding the recorder's view above a strip of
// ButtonStrip points with its buttons: "Cancel" (tag 0) and "Save" (tag 1, which keeps the
// recording). The panel takes the whole window's input while it is up: the parts below cannot be
// reached. Pressing a button emits buttonPressed(tag); the view ends the sheet with end().
#include <QPointer>
#include <QWidget>

class QPushButton;

class VLRecordingSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ButtonStrip = 59;
    static constexpr int KeepTag = 1;

    // Made over window, hidden until begun.
    explicit VLRecordingSheet(QWidget *window);

    // Where the recorder's view goes: the content less the button strip.
    QWidget *contentView() const { return m_content; }
    QRect recorderFrame() const;
    QPushButton *keepButton() const { return m_keep; }
    QPushButton *cancelButton() const { return m_cancel; }

    void begin();
    // Orders the sheet out and lets it go.
    void end();

signals:
    void buttonPressed(int tag);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_panel;
    QWidget *m_content;
    QPushButton *m_keep;
    QPushButton *m_cancel;
    void layoutPanel();
};
