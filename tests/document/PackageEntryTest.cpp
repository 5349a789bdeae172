// An image entry of a page package is used only when it is a plain file of the package: a link (to a
// file outside or to another entry), a folder or a missing entry gives no picture (nor does a file of
// that name in the working folder), whether the page
// opens with it, a graphic or the background is pointed at it by name afterwards, or a save takes the
// package's files over.
#include "PackageFixture.h"

namespace {

enum class Entry { PlainFile, LinkOut, LinkInside, Folder, Missing, InTheWorkingFolderOnly };

// Makes a folder the working folder for its lifetime.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString &folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }
    WorkingFolder(const WorkingFolder &) = delete;
    WorkingFolder &operator=(const WorkingFolder &) = delete;

private:
    QString m_previous;
};

struct EntryCase {
    const char *name;
    Entry entry;
    bool used;
};

class PackageEntryTest : public PackageFixture, public ::testing::WithParamInterface<EntryCase>
{
protected:
    // A page whose one graphic fills with "photo.png" and whose background is "paper.png", both
    // entries made as the case says. Outside the package lie pictures of other colours.
    QString makePackage(Entry entry)
    {
        const QString package = path(QStringLiteral("page.albumora"));
        EXPECT_TRUE(QDir().mkpath(package));
        QFile contents(package + QStringLiteral("/Contents.zemrad"));
        EXPECT_TRUE(contents.open(QIODevice::WriteOnly));
        contents.write(PropertyList::writeOldStyle(QVariantMap{
            {"GraphicsList", QVariantList{QVariant(QVariantList{QVariantList{}, QVariantList{QVariantMap{
                {"Class", "ASGraphic"}, {"Bounds", "{{0, 0}, {10, 10}}"}, {"FillImageFilePath", "photo.png"}}}})}},
            {"BackgroundImageName", "paper.png"},
        }));
        contents.close();
        writePicture(QStringLiteral("page.albumora/other.png"), Qt::green);
        const QString outside = writePicture(QStringLiteral("Private/secret.png"), Qt::magenta);
        for (const QString &name : {QStringLiteral("photo.png"), QStringLiteral("paper.png")}) {
            const QString at = package + QLatin1Char('/') + name;
            switch (entry) {
            case Entry::PlainFile:
                writePicture(QStringLiteral("page.albumora/") + name, Qt::red);
                break;
            case Entry::LinkOut:
                EXPECT_TRUE(QFile::link(outside, at));
                break;
            case Entry::LinkInside:
                EXPECT_TRUE(QFile::link(QStringLiteral("other.png"), at));
                break;
            case Entry::Folder:
                EXPECT_TRUE(QDir().mkpath(at + QStringLiteral("/inner.png")));
                break;
            case Entry::Missing:
                break;
            case Entry::InTheWorkingFolderOnly:
                writePicture(QStringLiteral("Working/") + name, Qt::red);
                break;
            }
        }
        return package;
    }
};

TEST_P(PackageEntryTest, OnlyAPlainFileOfThePackageGivesItsPicture)
{
    const EntryCase &c = GetParam();
    const QString package = makePackage(c.entry);
    QDir().mkpath(path(QStringLiteral("Working")));
    const WorkingFolder working(path(QStringLiteral("Working")));
    ASSERT_TRUE(doc->readFromFile(package, QStringLiteral("Albumora Format"), nullptr));
    doc->setFileName(package);
    doc->setFileType(QStringLiteral("Albumora Format"));

    const GraphicList graphics = doc->graphicsOnPage(0).value(1);
    ASSERT_EQ(graphics.size(), 1);
    EXPECT_EQ(!graphics.first()->imageOfType(ASGraphic::FillImage).isNull(), c.used) << "graphic, on open";
    EXPECT_EQ(!doc->backgroundImage().isNull(), c.used) << "background, on open";

    // Pointed at the same names by name later, from the open page.
    const GraphicPtr later = graphicAt(QRectF(0, 0, 10, 10));
    addGraphic(later);
    later->setImageFilePath(QStringLiteral("photo.png"), true, false, ASGraphic::FillImage);
    EXPECT_EQ(!later->imageOfType(ASGraphic::FillImage).isNull(), c.used) << "graphic, by name";
    doc->setBackgroundImagePath(QStringLiteral("paper.png"), true);
    EXPECT_EQ(!doc->backgroundImage().isNull(), c.used) << "background, by name";

    // A save takes over only what it used; nothing it writes holds another file's bytes.
    const QString saved = path(QStringLiteral("saved.albumora"));
    ASSERT_TRUE(saveAs(saved, *doc)) << doc->lastError();
    const QMap<QString, QByteArray> before = snapshot(package);
    const QMap<QString, QByteArray> after = snapshot(saved);
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!it.key().endsWith(QStringLiteral(".png")))
            continue;
        EXPECT_TRUE(c.used) << it.key();
        EXPECT_EQ(it.value(), before.value(it.key())) << it.key();
    }
}

const EntryCase kEntryCases[] = {
    {"PlainFile", Entry::PlainFile, true},
    {"LinkOutOfThePackage", Entry::LinkOut, false},
    {"LinkToAnotherEntry", Entry::LinkInside, false},
    {"Folder", Entry::Folder, false},
    {"Missing", Entry::Missing, false},
    {"InTheWorkingFolderOnly", Entry::InTheWorkingFolderOnly, false},
};

// Printed as its name, which ctest then names the case by.
void PrintTo(const EntryCase &c, std::ostream *os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Entries, PackageEntryTest, ::testing::ValuesIn(kEntryCases));

} // namespace
