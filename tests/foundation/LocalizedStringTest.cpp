/*
 * Checks the lookup of translated texts in table files that are searched for in a list of folders.
 * The folders and the loaded tables are static state shared by the whole process, so the fixture
 * resets them before and after each test and registers two sample folders in a fixed order. Some
 * tests only read those samples, while others write a table into a temporary folder to see when a
 * changed or new file is noticed. The last one looks up and clears the cache from several threads
 * at once.
 */
#include "LocalizedString.h"
#include "TempHome.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

class LocalizedStringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StringsTables::reset();
        // The order of these two calls matters: "Move" is expected from the earlier folder, while
        // "Rotate" has to be found by going on to the later one.
        StringsTables::addSearchFolder(testDataPath(QStringLiteral("strings/first")));
        StringsTables::addSearchFolder(testDataPath(QStringLiteral("strings/second")));
    }
    void TearDown() override { StringsTables::reset(); }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Truncation lets a second call replace the table rather than add to it. The file is closed
    // when the function returns, so the bytes are on disk before the next lookup. A failed ASSERT
    // leaves only this helper, not the test that called it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

TEST_F(LocalizedStringTest, LooksUpMergesAndFallsBackToTheKey)
{
    struct Case {
        const char *key;
        const char *table;
        QString expected;
    };
    const Case cases[] = {
        {"Move", "Sample", QStringLiteral(u"Déplacer")},    // the earlier folder wins
        {"Delete", "Sample", QStringLiteral("Supprimer")},
        {"Rotate", "Sample", QStringLiteral("Drehen")},     // only the later folder has it
        {"Only First", "Sample", QStringLiteral("Only First")},
        {"Missing Key", "Sample", QStringLiteral("Missing Key")},
        {"Move", "NoSuchTable", QStringLiteral("Move")},
        {"Broken", "Broken", QStringLiteral("Broken")},   // a table that does not parse counts as missing
        {"Wide", "Wide", QStringLiteral(u"été")},         // UTF-16 with a byte order mark
        {"", "Sample", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LocalizedString(QString::fromUtf8(c.key), QString::fromUtf8(c.table)), c.expected) << c.key;
}

TEST_F(LocalizedStringTest, SearchFoldersAreKeptOnceInOrder)
{
    // The fixture has already added this folder, so adding it again must neither lengthen the list
    // nor move the folder behind the second one.
    StringsTables::addSearchFolder(testDataPath(QStringLiteral("strings/first")));
    EXPECT_EQ(StringsTables::searchFolders(),
              (QStringList{testDataPath(QStringLiteral("strings/first")), testDataPath(QStringLiteral("strings/second"))}));
}

TEST_F(LocalizedStringTest, TablesAreCachedUntilCleared)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Late.strings"));
    writeFile(file, "\"Key\" = \"one\";");
    StringsTables::addSearchFolder(dir.path());
    EXPECT_EQ(LocalizedString(QStringLiteral("Key"), QStringLiteral("Late")), QStringLiteral("one"));

    // The table is in memory since the lookup above, so the new text stays unseen until the cache
    // is cleared.
    writeFile(file, "\"Key\" = \"two\";");
    EXPECT_EQ(LocalizedString(QStringLiteral("Key"), QStringLiteral("Late")), QStringLiteral("one"));
    StringsTables::clearCache();
    EXPECT_EQ(LocalizedString(QStringLiteral("Key"), QStringLiteral("Late")), QStringLiteral("two"));
}

TEST_F(LocalizedStringTest, AddingAFolderFindsATableMissedBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath(QStringLiteral("Extra.strings")), "\"Hello\" = \"Hallo\";");
    // This miss has to come before the folder is added. If it were remembered past
    // addSearchFolder, the second lookup would still answer with the key.
    EXPECT_EQ(LocalizedString(QStringLiteral("Hello"), QStringLiteral("Extra")), QStringLiteral("Hello"));
    StringsTables::addSearchFolder(dir.path());
    EXPECT_EQ(LocalizedString(QStringLiteral("Hello"), QStringLiteral("Extra")), QStringLiteral("Hallo"));
}

TEST_F(LocalizedStringTest, ConcurrentLookupsAgree)
{
    std::atomic<int> wrong{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([&wrong] {
            for (int i = 0; i < 200; ++i) {
                // Each thread clears at i = 0, 50, 100 and 150, so tables are dropped and loaded
                // again while other threads are looking up.
                if (i % 50 == 0)
                    StringsTables::clearCache();
                if (LocalizedString(QStringLiteral("Rotate"), QStringLiteral("Sample")) != QStringLiteral("Drehen"))
                    ++wrong;
            }
        }));
        threads.back()->start();
    }
    // The threads must end before the count is read, before the QThread objects are destroyed and
    // before TearDown resets the tables they use.
    for (auto &thread : threads)
        thread->wait();
    EXPECT_EQ(wrong.load(), 0);
}
