/*
 * Starts the mail program as a separate process for each message and turns its exit status, a
 * failed start or a timeout into one call of done.
 */
#include "VLXdgEmailLauncher.h"

#include <QProcess>
#include <QTimer>

#include <memory>

VLXdgEmailLauncher::VLXdgEmailLauncher(QObject *parent, const QString &program)
    : QObject(parent), m_program(program)
{
}

void VLXdgEmailLauncher::composeMessage(const QString &attachmentPath,
                                        std::function<void(bool ok, const QString &error)> done)
{
    auto *process = new QProcess(this);
    // Shared by the three ways the run can end, so that done runs once whichever comes first.
    auto finish = std::make_shared<std::function<void(bool, const QString &)>>(
        [process, done = std::move(done)](bool ok, const QString &error) mutable {
            if (!done)
                return;
            // The callback is emptied before it is called, so a later ending, such as the finished
            // signal after kill(), finds nothing to run.
            auto call = std::move(done);
            done = nullptr;
            process->deleteLater();
            call(ok, error);
        });
    connect(process, &QProcess::errorOccurred, this, [process, finish](QProcess::ProcessError error) {
        // Other errors are passed over here: a crash also emits finished, which reports it.
        if (error == QProcess::FailedToStart)
            (*finish)(false, QStringLiteral("No mail program could be started (%1).").arg(process->errorString()));
    });
    connect(process, &QProcess::finished, this, [finish](int code, QProcess::ExitStatus status) {
        if (status == QProcess::NormalExit && code == 0)
            (*finish)(true, {});
        else
            (*finish)(false, QStringLiteral("The mail program did not take the file (status %1).").arg(code));
    });
    // With the process as context, the timer lapses once the process object is deleted.
    QTimer::singleShot(TimeoutMs, process, [process, finish] {
        process->kill();
        (*finish)(false, QStringLiteral("The mail program did not answer."));
    });
    process->start(m_program, {QStringLiteral("--attach"), attachmentPath});
}
