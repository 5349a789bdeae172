// A file of a page package read within its limit: every byte of a file up to the limit, an empty file
// as read, and a failure with a message for a file past it.
#include "IoError.h"
#include "PagePackageFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BoundedRead, AFileUpToTheLimitIsReadWholeAndOnePastItIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *name;
        qint64 size;
        qint64 limit;
        bool read;
    };
    const Case cases[] = {
        {"empty", 0, 10, true},
        {"at the limit", 10, 10, true},
        {"one past the limit", 11, 10, false},
        {"far below a large limit", 200000, qint64(1) << 29, true},
        // A read sets aside what the file holds, not what the limit would allow.
        {"a few bytes under a limit larger than any memory", 5, qint64(1) << 42, true},
        {"larger than a read step, at the limit", 200000, 200000, true},
        {"larger than a read step, past the limit", 200001, 200000, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QByteArray written(c.size, '\0');
        for (qint64 i = 0; i < c.size; ++i)
            written[i] = char('a' + i % 26);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(written), c.size);
        file.close();

        IoError error;
        const QByteArray read = PagePackageFormat::readBoundedFile(path, c.limit, &error);
        if (c.read) {
            EXPECT_FALSE(read.isNull());
            EXPECT_EQ(read, written);
            EXPECT_TRUE(error.message.isEmpty()) << error.message.toStdString();
        } else {
            EXPECT_TRUE(read.isNull());
            EXPECT_TRUE(error.message.contains(QStringLiteral("too large"))) << error.message.toStdString();
        }
    }
}

}  // namespace
