// Names typed by users become path components only through the cleaner: whatever they hold, the
// result is one visible entry of its folder, short enough for the file system.
#include "FileNameCleaner.h"
#include "PathUtilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using FileNameCleaner::cleanedName;
using FileNameCleaner::MaxNameBytes;

TEST(FileNameCleaner, CleansNamesIntoOneVisibleComponent)
{
    const QString e = QString::fromUtf8("\xc3\xa9");              // é, two bytes
    const QString combining = QString::fromUtf8("e\xcc\x81");    // e + combining acute, three bytes
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");  // one surrogate pair, four bytes
    const struct Case {
        const char *label;
        QString name;
        QString expected;
    } cases[] = {
        {"slash", "Summer/Winter", "Summer-Winter"},
        {"only a slash", "/", "-"},
        {"climbing out", "../../etc/passwd", "-..-etc-passwd"},
        {"dot dot", "..", ""},
        {"dot", ".", ""},
        {"leading dot", ".hidden", "hidden"},
        {"leading dots and space", " ..  album", "album"},
        {"only dots", "....", ""},
        {"NUL", QString("a") + QChar(u'\0') + "b", "a-b"},
        {"white space", "  Trip \t", "Trip"},
        {"empty", "", ""},
        {"non-ASCII kept", QString::fromUtf8("F\xc3\xbc\x6e\x66 \xe6\x97\x85\xe8\xa1\x8c"), QString::fromUtf8("F\xc3\xbc\x6e\x66 \xe6\x97\x85\xe8\xa1\x8c")},
        {"300 ASCII letters", QString(300, 'a'), QString(MaxNameBytes, 'a')},
        {"300 two-byte letters", e.repeated(300), e.repeated(MaxNameBytes / 2)},
        {"surrogate pairs stay whole", QString("a") + smile.repeated(100), QString("a") + smile.repeated((MaxNameBytes - 1) / 4)},
        {"combining marks stay with their letter", QString("ab") + combining.repeated(100), QString("ab") + combining.repeated((MaxNameBytes - 2) / 3)},
        {"cut before trailing space", QString(MaxNameBytes - 1, 'a') + " b", QString(MaxNameBytes - 1, 'a')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString cleaned = cleanedName(c.name);
        EXPECT_EQ(cleaned, c.expected);
        EXPECT_LE(cleaned.toUtf8().size(), MaxNameBytes);
        EXPECT_EQ(cleanFileName(c.name), cleaned);  // the path helpers use the same cleaner
    }
}

TEST(FileNameCleaner, EveryCleanedNameIsAnEntryOfItsFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString names[] = {"../up", "a/b/c", ".x", QString(300, 'z') + ".albumora", QString::fromUtf8("\xe6\x97\x85").repeated(120)};
    for (const QString &name : names) {
        const QString cleaned = cleanedName(name);
        ASSERT_FALSE(cleaned.isEmpty());
        // With an extension and a uniqueness number added, as the album operations do.
        const QString path = stringByAppendingPathComponent(folder.path(), cleaned + " 99999.albumoraad");
        EXPECT_TRUE(isPathInside(path, folder.path())) << path.toStdString();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 5);
}

}  // namespace
