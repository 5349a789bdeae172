/*
 * Checks the path helpers in two groups. The first works on text alone: splitting, joining,
 * standardizing and cleaning names, shortening a text to a width, and moving list elements. The
 * second needs real files, folders and symbolic links, which a fixture creates in a temporary
 * folder of its own for each test. Most tests run a table of inputs and expected results, with a
 * trace that names the failing row. Where a helper refuses its input with a null string, the test
 * looks at null itself, because QString treats null and empty as equal.
 */
#include "PathUtilities.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One path with the result expected from each of the four splitting functions, so that they are
// checked against each other on the same input.
struct ComponentCase {
    const char *path;
    const char *last;
    const char *deletingLast;
    const char *extension;
    const char *deletingExtension;
};

TEST(PathUtilities, PathComponents)
{
    // Trailing slashes do not count as a component, so "/a/b/" ends in "b". A leading dot starts a
    // name and not an extension, which keeps ".hidden" whole, while "name." has an empty extension
    // and still loses its dot.
    const ComponentCase cases[] = {
        {"/a/b.c", "b.c", "/a", "c", "/a/b"},
        {"/a/b/", "b", "/a", "", "/a/b"},
        {"a", "a", "", "", "a"},
        {"/", "/", "/", "", "/"},
        {"", "", "", "", ""},
        {"a.b.c", "a.b.c", "", "c", "a.b"},
        {".hidden", ".hidden", "", "", ".hidden"},
        {"/a/b.tar.gz", "b.tar.gz", "/a", "gz", "/a/b.tar"},
        {"/a", "a", "/", "", "/a"},
        {"a/b", "b", "a", "", "a/b"},
        {"/a//b//", "b", "/a", "", "/a//b"},
        {"//", "/", "/", "", "/"},
        {"/a.d/b", "b", "/a.d", "", "/a.d/b"},  // only the last component has an extension
        {"/a/..", "..", "/a", "", "/a/.."},
        {"name.", "name.", "", "", "name"},
    };
    for (const ComponentCase &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(lastPathComponent(path), QString::fromUtf8(c.last));
        EXPECT_EQ(stringByDeletingLastPathComponent(path), QString::fromUtf8(c.deletingLast));
        EXPECT_EQ(pathExtension(path), QString::fromUtf8(c.extension));
        EXPECT_EQ(stringByDeletingPathExtension(path), QString::fromUtf8(c.deletingExtension));
    }
}

TEST(PathUtilities, AppendingComponentsAndExtensions)
{
    // Joining leaves exactly one slash at the seam, however many either side brings: "/tmp//" and
    // "//x" give "/tmp/x". An empty path must not add a slash, or the relative "x" would turn into
    // the absolute "/x".
    const struct {
        const char *path, *component, *expected;
    } components[] = {
        {"/tmp", "x.png", "/tmp/x.png"}, {"/tmp/", "x.png", "/tmp/x.png"}, {"/tmp", "/x", "/tmp/x"},
        {"/", "x", "/x"},                {"", "x", "x"},                   {"/tmp", "", "/tmp"},
        {"a", "b/", "a/b"},              {"/tmp//", "//x", "/tmp/x"},
    };
    for (const auto &c : components) {
        SCOPED_TRACE(std::string(c.path) + " + " + c.component);
        EXPECT_EQ(stringByAppendingPathComponent(QString::fromUtf8(c.path), QString::fromUtf8(c.component)),
                  QString::fromUtf8(c.expected));
    }

    EXPECT_EQ(stringByAppendingPathExtension("/a/Page", "albumora"), "/a/Page.albumora");
    // The trailing slash goes first, or the extension would end up inside the folder. The existing
    // ".old" is kept, since appending does not replace an extension.
    EXPECT_EQ(stringByAppendingPathExtension("/a/Page.old/", "albumora"), "/a/Page.old.albumora");
    // With an empty extension no dot is added either.
    EXPECT_EQ(stringByAppendingPathExtension("/a/Page", ""), "/a/Page");
    // An extension cannot smuggle in a folder, and nothing names the root or an empty path.
    EXPECT_TRUE(stringByAppendingPathExtension("/a/Page", "x/../../etc").isNull());
    EXPECT_TRUE(stringByAppendingPathExtension("/", "png").isNull());
    EXPECT_TRUE(stringByAppendingPathExtension("", "png").isNull());
}

TEST(PathUtilities, TildeAndStandardizing)
{
    const QString home = qEnvironmentVariable("HOME");
    ASSERT_FALSE(home.isEmpty());
    EXPECT_EQ(stringByExpandingTildeInPath("~"), home);
    EXPECT_EQ(stringByExpandingTildeInPath("~/"), home);
    EXPECT_EQ(stringByExpandingTildeInPath("~/Documents/x"), home + "/Documents/x");
    EXPECT_EQ(stringByExpandingTildeInPath("/a/~/b"), "/a/~/b");
    // A user that cannot be found leaves the text as it was, tilde included.
    EXPECT_EQ(stringByExpandingTildeInPath("~no-such-user-here/x"), "~no-such-user-here/x");
    // A named user gets the home of that account and not HOME, so this line relies on root living
    // in /root.
    EXPECT_EQ(stringByExpandingTildeInPath("~root/x"), "/root/x");

    // A ".." is folded only in absolute paths: "/a/b/../c" becomes "/a/c" and "/../a" stops at the
    // root, but the relative "a/../b" keeps its "..".
    const struct {
        const char *path, *expected;
    } cases[] = {
        {"/a/./b//c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"/../a", "/a"}, {"/a/..", "/"},
        {"a/../b", "a/../b"},     {"./a", "a"},           {".", "."},      {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(stringByStandardizingPath(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected));
    }
    // The tilde has to be expanded first: that makes the path absolute, and only then is "a/.."
    // folded away.
    EXPECT_EQ(stringByStandardizingPath("~/a/../b"), home + "/b");
}

TEST(PathUtilities, CleanFileName)
{
    // Slashes and NUL become "-", outer white space goes, and so do leading dots. "  . " is
    // trimmed to "." and then loses the dot, which leaves nothing. The NUL is added as a QChar
    // because a plain literal would end there.
    const struct {
        QString name, expected;
    } cases[] = {
        {"Summer/Winter", "Summer-Winter"},
        {QString("a") + QChar(u'\0') + "b", "a-b"},
        {"  Trip \t", "Trip"},
        {"/", "-"},
        {"..", ""},
        {".", ""},
        {"  . ", ""},
        {"", ""},
        {"   ", ""},
        {"..hidden", "hidden"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(cleanFileName(c.name), c.expected);
    }
}

TEST(PathUtilities, BeginsWithString)
{
    EXPECT_TRUE(beginsWithString("SMART TEMPLATES", "SMART"));
    EXPECT_FALSE(beginsWithString("SMART", "SMART TEMPLATES"));
    EXPECT_FALSE(beginsWithString("Smart", "SMART"));
    // An empty prefix answers false here, unlike QString::startsWith, which would answer true.
    EXPECT_FALSE(beginsWithString("anything", ""));
}

// Gives each test an empty folder of its own, which m_dir deletes with its contents when the
// fixture is destroyed. The helpers take paths relative to that folder. Their ASSERTs end only the
// helper, so a failed setup step is reported but the test body goes on.
class PathsOnDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        root = m_dir.path();
    }
    QString at(const QString &relative) const { return root + "/" + relative; }
    void makeFile(const QString &relative) const
    {
        // Opening for writing is enough to create an empty file. The parent folder is not created,
        // so makeFolder has to run first for a nested path.
        QFile file(at(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void makeFolder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(at(relative))); }
    void makeLink(const QString &target, const QString &relative) const
    {
        // The target is stored as given and need not exist. A relative one is read from the folder
        // that holds the link, not from root.
        ASSERT_TRUE(QFile::link(target, at(relative)));
    }
    QString root;

private:
    QTemporaryDir m_dir;
};

TEST_F(PathsOnDisk, MakingPathsUnique)
{
    makeFile("name.ext");
    makeFolder("name 2.ext");  // a package counts as taken
    makeFolder("Album");
    makeFile(".hidden");
    makeLink(at("nowhere"), "dangling.png");

    EXPECT_EQ(stringByMakingPathUnique(at("free.ext")), at("free.ext"));
    // "name.ext" and "name 2.ext" both exist, so 3 is the first free number. It goes before the
    // extension.
    EXPECT_EQ(stringByMakingPathUnique(at("name.ext")), at("name 3.ext"));
    // The second argument holds names to treat as taken although they are not on disk. It accepts
    // bare names, as here, and full paths, as in the next check.
    EXPECT_EQ(stringByMakingPathUnique(at("name.ext"), {"name 3.ext"}), at("name 4.ext"));
    EXPECT_EQ(stringByMakingPathUnique(at("name.ext"), {at("name 3.ext"), at("name 4.ext")}), at("name 5.ext"));
    // Nothing on disk has this name; the reservation alone forces the number.
    EXPECT_EQ(stringByMakingPathUnique(at("free.ext"), {at("free.ext")}), at("free 2.ext"));
    EXPECT_EQ(stringByMakingPathUnique(at("Album/")), at("Album 2"));
    // The name has no extension, so the number goes at the end and not before ".hidden".
    EXPECT_EQ(stringByMakingPathUnique(at(".hidden")), at(".hidden 2"));
    // QFile::exists answers false for a link whose target is missing, so such a link must be
    // noticed in another way to count as taken.
    EXPECT_EQ(stringByMakingPathUnique(at("dangling.png")), at("dangling 2.png"));
    EXPECT_TRUE(stringByMakingPathUnique("/").isNull());
}

TEST_F(PathsOnDisk, IsPathInsideResolvesDotsAndLinks)
{
    makeFolder("pkg/sub");
    makeFolder("pkgx");
    makeFolder("outside");
    makeLink(at("outside"), "pkg/out");   // escapes the package
    makeLink("sub", "pkg/in");            // relative, stays inside
    makeLink(at("nowhere/deeper"), "pkg/dangling");
    // A link to itself never resolves. The check has to give up and answer false instead of
    // following it for ever.
    makeLink(at("pkg/loop"), "pkg/loop");
    // A second name for the package, used below both as the folder and as the start of the path,
    // so links must be resolved on both sides.
    makeLink(at("pkg"), "alias");

    // The folder itself is not inside itself, however it is spelled. In "pkg/out/../outside/x" the
    // link leads to "outside", ".." goes up to root, and the result is "outside/x". Folding the
    // text first would give "pkg/outside/x", which looks like it is inside.
    const struct {
        const char *path;
        const char *folder;
        bool inside;
    } cases[] = {
        {"pkg/a", "pkg", true},
        {"pkg/sub/../a", "pkg", true},
        {"pkg/./sub/b", "pkg", true},
        {"pkg", "pkg", false},
        {"pkg/", "pkg", false},
        {"pkg/sub/..", "pkg", false},
        {"pkg/../pkgx/a", "pkg", false},
        {"pkgx/a", "pkg", false},  // a sibling whose name merely starts the same
        {"pkg/out/x", "pkg", false},
        {"pkg/out/../outside/x", "pkg", false},  // ".." after a link goes up from where the link leads
        {"pkg/in/x", "pkg", true},
        {"pkg/dangling", "pkg", false},
        {"pkg/missing/../../outside/x", "pkg", false},
        {"pkg/loop/x", "pkg", false},
        {"pkg/a", "alias", true},
        {"alias/a", "pkg", true},
        {"outside/x", "pkg", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(isPathInside(at(c.path), at(c.folder)), c.inside);
    }
    // The root already ends in a slash. Comparing with the folder plus "/" would look for "//" and
    // miss every path.
    EXPECT_TRUE(isPathInside(at("pkg/a"), "/"));
    EXPECT_FALSE(isPathInside("", at("pkg")));
}

// A name stored in a page or read from the pasteboard resolves by its last component to a plain file
// directly inside the folder, or to nothing.
TEST_F(PathsOnDisk, StoredNamesResolveOnlyToPlainFilesInsideTheFolder)
{
    makeFolder("pkg/sub");
    makeFolder("outside");
    makeFile("pkg/photo.png");
    makeFile("pkg/sub/deep.png");
    makeFile("outside/secret.png");
    makeFile("secret.png");
    makeLink(at("outside/secret.png"), "pkg/out.png");  // points out of the package
    makeLink("photo.png", "pkg/in.png");                // points at a file of the package
    makeLink(at("nowhere.png"), "pkg/dangling.png");
    makeLink(at("outside"), "pkg/outfolder");
    makeLink(at("pkg"), "alias");

    const QString pkg = at("pkg");
    // Only the last component of the stored name is used: "sub/deep.png" becomes "deep.png", which
    // pkg does not hold directly. Links are refused even when they point at a file of the package.
    // An accepted result keeps the folder as the caller wrote it, so the alias is not replaced by
    // its target. The NUL case passes its length, 11, because the text would otherwise end after
    // "photo.png".
    const struct {
        const char *name;
        QString stored;
        QString folder;
        QString expected;  // null: refused
    } cases[] = {
        {"bare name", "photo.png", pkg, pkg + "/photo.png"},
        {"a folder of another disk, same name", "/Users/someone/Pictures/photo.png", pkg, pkg + "/photo.png"},
        {"climbing names keep their last component", "../../photo.png", pkg, pkg + "/photo.png"},
        {"a/../../x is x", "a/../../photo.png", pkg, pkg + "/photo.png"},
        {"trailing slash", "photo.png/", pkg, pkg + "/photo.png"},
        {"folder given with a slash", "photo.png", pkg + "/", pkg + "/photo.png"},
        {"folder reached through a link", "photo.png", at("alias"), at("alias") + "/photo.png"},
        {"an absolute path outside names its own last component", at("outside/secret.png"), pkg, QString()},
        {"a file in a sub-folder is not an entry", "sub/deep.png", pkg, QString()},
        {"missing", "gone.png", pkg, QString()},
        {"a link pointing out", "out.png", pkg, QString()},
        {"a link pointing inside", "in.png", pkg, QString()},
        {"a dangling link", "dangling.png", pkg, QString()},
        {"a link to a folder", "outfolder", pkg, QString()},
        {"a folder", "sub", pkg, QString()},
        {"..", "..", pkg, QString()},
        {".", ".", pkg, QString()},
        {"ends in ..", "photo.png/..", pkg, QString()},
        {"root", "/", pkg, QString()},
        {"empty", "", pkg, QString()},
        {"null", QString(), pkg, QString()},
        {"a NUL in the name", QString::fromUtf8("photo.png\0x", 11), pkg, QString()},
        {"no folder", "photo.png", QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString resolved = resolveStoredNameInFolder(c.folder, c.stored);
        EXPECT_EQ(resolved, c.expected);
        // A null and an empty QString compare equal, so the check above cannot tell a refusal from
        // an empty result.
        EXPECT_EQ(resolved.isNull(), c.expected.isNull());
    }
}

TEST(PathUtilities, StoredNameComponent)
{
    // This step works on the text alone, without looking at the disk. "a/.." is refused and not
    // folded, and "..hidden" keeps its dots because only the exact names "." and ".." are special.
    const struct {
        QString stored;
        QString expected;
    } cases[] = {
        {"photo.png", "photo.png"}, {"/a/b/photo.png", "photo.png"}, {"../x", "x"}, {"a/", "a"},
        {"..hidden", "..hidden"}, {"", QString()}, {".", QString()}, {"..", QString()}, {"a/..", QString()},
        {"/", QString()}, {"//", QString()}, {QString::fromUtf8("a\0b", 3), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(storedNameComponent(c.stored), c.expected);
        EXPECT_EQ(storedNameComponent(c.stored).isNull(), c.expected.isNull());
    }
}

TEST(PathUtilities, TruncateWithEllipsis)
{
    // Limits are measured with the same font that is passed in, so the checks hold even if the
    // system substitutes another font. Fonts need a QGuiApplication to exist.
    const QFont font(QStringLiteral("DejaVu Sans"), 12);
    const QFontMetricsF metrics(font);
    const QString ellipsis(QChar(0x2026));
    const QString text = QStringLiteral("Summer holiday at the seaside");
    const double full = metrics.horizontalAdvance(text);

    // A width that fits exactly leaves the text whole, without an ellipsis.
    EXPECT_EQ(truncateWithEllipsisToWidth(text, font, full), text);
    EXPECT_EQ(truncateWithEllipsisToWidth(QString(), font, 10), QString());
    // When not even the ellipsis fits the result is empty. At exactly its width, two checks below,
    // the ellipsis stands alone.
    EXPECT_EQ(truncateWithEllipsisToWidth(text, font, metrics.horizontalAdvance(ellipsis) - 0.5), "");
    EXPECT_EQ(truncateWithEllipsisToWidth(text, font, -1), "");
    EXPECT_EQ(truncateWithEllipsisToWidth(text, font, metrics.horizontalAdvance(ellipsis)), ellipsis);

    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    const QString accented = QString::fromUtf8("e\xCC\x81");      // e + combining acute accent
    // The last two widths have room for two characters and the ellipsis plus a little extra, which
    // tempts a cut by UTF-16 units to end in the middle of the third character.
    const struct {
        const char *label;
        QString text;
        double width;
    } cases[] = {
        {"half", text, full / 2},
        {"nearly all", text, full - 1},
        {"surrogate pairs", face + face + face + face + face, metrics.horizontalAdvance(face + face + ellipsis) + 1},
        {"combining marks", accented + accented + accented + accented,
         metrics.horizontalAdvance(accented + accented + ellipsis) + 0.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QString result = truncateWithEllipsisToWidth(c.text, font, c.width);
        // This must stop the test on failure, because the next steps take off the last unit as the
        // ellipsis.
        ASSERT_TRUE(result.endsWith(ellipsis)) << result.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(result), c.width);
        const QString head = result.chopped(1);
        EXPECT_TRUE(c.text.startsWith(head));
        EXPECT_FALSE(head.endsWith(QLatin1Char(' ')));
        // A high surrogate at the end would mean that a pair was cut in two.
        EXPECT_FALSE(!head.isEmpty() && head.back().isHighSurrogate());
        if (c.text.startsWith(accented)) {
            // Each accented character is two units long, so an odd length would have parted an "e"
            // from its accent.
            EXPECT_EQ(head.size() % accented.size(), 0);  // whole characters only
        }
        // The longest cut that fits: one more character would not.
        if (!c.text.startsWith(face) && !c.text.startsWith(accented)) {
            // Finds the next cut that really shows more. After "Summer", seven units only add a
            // space and trim back to the same head, so the loop goes on to "Summer h", which must
            // be too wide.
            qsizetype longer = head.size() + 1;
            while (longer < c.text.size() && c.text.left(longer).trimmed() == head)
                ++longer;
            EXPECT_GT(metrics.horizontalAdvance(c.text.left(longer).trimmed() + ellipsis), c.width);
        }
    }
}

// Both indexes refer to the list before the move. The target may equal the count, which means the
// end, but the source must name an existing element.
struct MoveCase {
    qsizetype from, to;
    bool accepted;
    const char *expected;
};

TEST(PathUtilities, MoveObjectAtIndexPutsTheElementBeforeTheOneAtTheTarget)
{
    // Taking the element out shifts those behind it. For 0 to 2, removing A leaves BC with C now
    // at index 1, so A goes in at 1 and gives BAC; inserting at 2 would give BCA.
    const MoveCase cases[] = {
        {0, 2, true, "BAC"},   // before C
        {0, 3, true, "BCA"},   // target equals the count: to the end
        {2, 0, true, "CAB"},   // backwards
        {1, 0, true, "BAC"},
        {2, 1, true, "ACB"},
        {1, 3, true, "ACB"},
        {0, 0, true, "ABC"},   // before itself
        {0, 1, true, "ABC"},   // before its own successor
        {2, 3, true, "ABC"},
        {3, 0, false, "ABC"},  // out of range
        {-1, 0, false, "ABC"},
        {0, 4, false, "ABC"},
        {0, -1, false, "ABC"},
    };
    for (const MoveCase &c : cases) {
        // The width of qsizetype depends on the platform, while %lld needs a long long, hence the
        // casts.
        SCOPED_TRACE(QString::asprintf("%lld -> %lld", qlonglong(c.from), qlonglong(c.to)).toStdString());
        // A new list for each case, so that one move does not change the start of the next.
        // Refused moves must leave it as ABC.
        QList<QString> list{"A", "B", "C"};
        EXPECT_EQ(moveObjectAtIndex(list, c.from, c.to), c.accepted);
        EXPECT_EQ(list.join(QString()), QString::fromLatin1(c.expected));
    }
    // Target 0 equals the count and would be allowed, but there is no element at source 0 to move.
    QList<int> empty;
    EXPECT_FALSE(moveObjectAtIndex(empty, 0, 0));
}

}  // namespace
