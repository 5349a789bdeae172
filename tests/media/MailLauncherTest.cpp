// The hand-off to the desktop's mail program, run against stand-ins for xdg-email: the path goes over
// as one argument whatever it holds, and only a program that ends well counts as success.
#include "MediaTestSupport.h"
#include "VLXdgEmailLauncher.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    bool done = false;
    bool ok = false;
    QString error;
};

Outcome compose(const QString &program, const QString &attachment)
{
    VLXdgEmailLauncher launcher(nullptr, program);
    Outcome outcome;
    launcher.composeMessage(attachment, [&](bool ok, const QString &error) {
        outcome = {true, ok, error};
    });
    media_test::waitFor([&] { return outcome.done; }, 20000);
    return outcome;
}

TEST(MailLauncher, HandsThePathOverAsOneArgumentAndReportsHowTheProgramEnded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("arguments"));
    const QString script = dir.filePath(QStringLiteral("fake-xdg-email"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n").arg(log).toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Spaces, quotes and a semicolon stay part of the one name: no shell reads it.
    const QString attachment = dir.filePath(QStringLiteral("My \"clip\"; rm -rf x.mov"));
    const Outcome ok = compose(script, attachment);
    EXPECT_TRUE(ok.done);
    EXPECT_TRUE(ok.ok) << ok.error.toStdString();
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("--attach\n") + attachment + QLatin1Char('\n'));

    const Outcome refused = compose(QStringLiteral("/bin/false"), attachment);
    EXPECT_TRUE(refused.done);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.error.isEmpty());

    const Outcome missing = compose(dir.filePath(QStringLiteral("no-such-program")), attachment);
    EXPECT_TRUE(missing.done);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.startsWith(QStringLiteral("No mail program could be started"))) << missing.error.toStdString();
}

}  // namespace
