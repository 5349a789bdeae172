// Unique identifiers as text and the short display text of file sizes.
#include "FileSizeFormatter.h"
#include "UniqueIdentifier.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(UniqueIdentifier, EveryCallGivesANewWellFormedIdentifier)
{
    // The anchors leave no room for braces or spaces around the identifier. The third group must
    // start with 4 and the fourth with 8, 9, A or B, the marks of a random UUID, and the hex
    // letters must be upper case.
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = UUIDString();
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        ASSERT_FALSE(seen.contains(id));
        seen.insert(id);
    }
}

TEST(FileSizeFormatter, SizesReadInTheirUnit)
{
    // One decimal shows for 1.5 KB and 3.2 GB, but 10 * 1024 + 300 bytes, about 10.29 KB, is
    // expected as a bare "10 KB".
    struct Case {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {-5, "0 bytes"},
        {0, "0 bytes"},
        {1, "1 byte"},
        {512, "512 bytes"},
        {1023, "1023 bytes"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {10 * 1024 + 300, "10 KB"},
        {1024 * 1024 - 1, "1 MB"},  // 1023.999 KB rounds to the next unit, not to "1024 KB"
        {12 * 1024 * 1024, "12 MB"},
        {qint64(3.2 * 1024 * 1024 * 1024), "3.2 GB"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileSizeString(c.bytes), QLatin1String(c.text)) << c.bytes;
}

}  // namespace
