// Two starts of the program itself: the second hands its file to the first and ends.
#include "TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <unistd.h>

namespace {

// Runs the built program twice against one temporary home, with no display needed. The first
// process must have made its instance socket before the second is started with a file name, or the
// second would have nobody to hand it to. The second must then end normally with code 0 while the
// first keeps running, and the first's standard error must report the file.
class SecondStartTest : public TempHomeTest
{
protected:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;  // HOME and the XDG folders are this test's temporary home already
    }
    QString socket() const
    {
        // The numeric user id is part of the path: id 1000 gives albumora-1000/instance under the
        // runtime folder.
        return qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/albumora-") + QString::number(getuid())
               + QStringLiteral("/instance");
    }
};

TEST_F(SecondStartTest, ASecondStartHandsItsPathToTheRunningProgramAndEnds)
{
    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(QStringLiteral(ALBUMORA_PROGRAM), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(socket()) && timer.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(socket()));

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(QStringLiteral(ALBUMORA_PROGRAM), {QStringLiteral("Holiday.albumora")});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    timer.restart();
    QByteArray told;
    // Output arrives in pieces, so it is gathered until the phrase is whole or ten seconds have
    // passed.
    while (!told.contains("handed over 1 file") && timer.elapsed() < 10000) {
        first.waitForReadyRead(100);
        told += first.readAllStandardError();
    }
    EXPECT_TRUE(told.contains("handed over 1 file")) << told.toStdString();
    first.terminate();
    first.waitForFinished(10000);
}

}  // namespace
