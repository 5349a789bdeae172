#pragma once
// A progress sheet on a document window while the caller works on the main thread: shown at once,
// kept up to date through setMessage and setValue, gone with endProgressWindow (or when the object
// is destroyed). The sheet paints itself between steps, so long work on the main thread still shows
// its progress.
#include <QObject>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

class ProgressWindow : public QObject
{
    Q_OBJECT
public:
    // Shows the sheet on docWindow (application-wide without one) with the title and the range 0 to max.
    static ProgressWindow *startProgressWindow(const QString &title, double max, QWidget *docWindow);
    ~ProgressWindow() override;

    void setMessage(const QString &message);
    void setValue(double value);          // clamped to 0 .. maximum
    void setMaxValue(double max);
    void setIndeterminate(bool indeterminate);
    // Hides the sheet and deletes this object later.
    void endProgressWindow();

    QString message() const;
    double value() const { return m_value; }
    double maxValue() const { return m_max; }
    bool isIndeterminate() const { return m_indeterminate; }
    QProgressDialog *dialog() const;

protected:
    // With passesEventLoop false the sheet paints itself at once at every change instead of letting the
    // event loop run (which could start deferred work in the middle of the caller's); only showing it
    // passes the event loop once.
    ProgressWindow(const QString &title, double max, QWidget *docWindow, bool passesEventLoop = true);

private:
    void update();
    void present();

    QPointer<QProgressDialog> m_dialog;
    double m_value = 0.0;
    double m_max = 1.0;
    bool m_indeterminate = false;
    bool m_passesEventLoop = true;
};
