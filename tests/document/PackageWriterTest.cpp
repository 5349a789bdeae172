// The folder builder under the package writer: entry names that could leave the folder are refused,
// time-stamp names never repeat within one package, and an unfinished package removes itself.
#include "PackageFixture.h"

#include <QRegularExpression>

namespace {

class PackageWriterTest : public PackageFixture
{
};

TEST_F(PackageWriterTest, EntryNamesStayInsideThePackage)
{
    struct Case {
        const char *name;
        bool valid;
    };
    const Case cases[] = {
        {"Contents.zemrad", true}, {"QuickLook/Preview.jpg", true}, {"..hidden", true},
        {"", false}, {"/etc/passwd", false}, {"..", false}, {".", false}, {"../outside.png", false},
        {"QuickLook/../../outside", false}, {"a//b", false}, {"trailing/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ASPackageWriter::isValidEntryName(QString::fromLatin1(c.name)), c.valid) << c.name;

    ASPackageWriter writer(path("page.albumora"));
    ASSERT_TRUE(writer.create());
    EXPECT_FALSE(writer.writeFile(QStringLiteral("../escaped"), "x"));
    EXPECT_FALSE(QFileInfo::exists(path("escaped")));
    EXPECT_FALSE(writer.ok());
    const IoError first = writer.error();
    EXPECT_TRUE(first.message.contains(QStringLiteral("../escaped"))) << first.message;
    EXPECT_FALSE(writer.writeFile(QStringLiteral("later"), "x"));  // the first failure latches
    EXPECT_EQ(writer.error().message, first.message);
    EXPECT_EQ(writer.error().path, first.path);
}

TEST_F(PackageWriterTest, TimeStampNamesNeverRepeatWithinOnePackage)
{
    ASPackageWriter writer(path("page.albumora"));
    ASSERT_TRUE(writer.create());
    QSet<QString> names;
    // Far quicker than the clock's microseconds advance: names handed out but not yet written count.
    for (int i = 0; i < 200; ++i) {
        const QString name = writer.uniqueTimeStampName(QStringLiteral("png"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d{6}\\.png$")).match(name).hasMatch()) << name;
        EXPECT_FALSE(names.contains(name)) << name;
        names.insert(name);
    }
}

TEST_F(PackageWriterTest, AnUnfinishedPackageRemovesItselfAndAKeptOneStays)
{
    {
        ASPackageWriter writer(path("dropped.albumora"));
        ASSERT_TRUE(writer.create());
        ASSERT_TRUE(writer.writeFile(QStringLiteral("Contents.zemrad"), "{}"));
    }
    EXPECT_FALSE(QFileInfo::exists(path("dropped.albumora")));
    {
        ASPackageWriter writer(path("kept.albumora"));
        ASSERT_TRUE(writer.create());
        ASSERT_TRUE(writer.makeFolder(QStringLiteral("QuickLook")));
        ASSERT_TRUE(writer.makeSymbolicLink(QStringLiteral("QuickLook/Preview.jpg"), QStringLiteral("../Preview.jpg")));
        writer.keep();
    }
    EXPECT_EQ(linkText(path("kept.albumora/QuickLook/Preview.jpg")), QStringLiteral("../Preview.jpg"));
    // A folder already there is never written into.
    ASPackageWriter again(path("kept.albumora"));
    EXPECT_FALSE(again.create());
    EXPECT_TRUE(QFileInfo(path("kept.albumora/QuickLook")).isDir());
}

} // namespace
