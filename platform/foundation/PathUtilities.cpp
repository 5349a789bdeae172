/*
 * Splits, joins and tidies paths as text, and asks the file system only where the answer depends
 * on what is there. The component functions drop trailing slashes first and build on one another:
 * the extension functions work on the last component, and the search for a free name uses both.
 * Containment is decided by walking both paths through their symbolic links and comparing where
 * they end. A stored path is cut down to its last component and must pass that same containment
 * check before a file is answered. Several functions report failure with a null string, so callers
 * need to test for it.
 */
#include "PathUtilities.h"

#include "FileNameCleaner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <algorithm>

#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

const QChar Slash = QLatin1Char('/');

QString withoutTrailingSlashes(const QString &path)
{
    qsizetype end = path.size();
    // Stopping at one character keeps the root: "/a//" becomes "/a" and "//" becomes "/".
    while (end > 1 && path.at(end - 1) == Slash)
        --end;
    return path.left(end);
}

QString collapseSlashes(const QString &path)
{
    QString out;
    out.reserve(path.size());
    for (QChar c : path) {
        if (c == Slash && out.endsWith(Slash))
            continue;
        out.append(c);
    }
    return withoutTrailingSlashes(out);
}

// The index of the dot that starts the extension of a last component, or -1.
qsizetype extensionDot(const QString &component)
{
    if (component == QLatin1String(".") || component == QLatin1String(".."))
        return -1;
    const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 marks a hidden name, not an extension: ".profile" has none, while
    // "a.tar.gz" splits at its last dot.
    return dot > 0 ? dot : -1;
}

QString homeOfUser(const QString &user)
{
    // sysconf answers -1 when the system names no limit, hence the fallback size. The strings in
    // entry point into this buffer, so pw_dir has to be decoded before the buffer goes away.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    int rc;
    if (user.isEmpty())
        rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
    else
        rc = getpwnam_r(QFile::encodeName(user).constData(), &entry, buffer.data(), buffer.size(), &found);
    // An unknown user is not an error for these calls: rc is 0 and found stays null, so both are
    // tested.
    if (rc != 0 || !found || !found->pw_dir)
        return QString();
    return QFile::decodeName(found->pw_dir);
}

QString parentOf(const QString &absolute)
{
    // Expects an absolute path without a trailing slash. "/a" and "/" both give "/", so ".." can't
    // climb above the root.
    const qsizetype slash = absolute.lastIndexOf(Slash);
    return slash <= 0 ? QStringLiteral("/") : absolute.left(slash);
}

QString joined(const QString &folder, const QString &name)
{
    // The root already ends in a slash; a second one would spoil the prefix comparison in
    // isPathInside().
    return folder == QLatin1String("/") ? folder + name : folder + Slash + name;
}

QString readLink(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink() writes no terminating zero, so the text is built from the returned length.
    const ssize_t length = ::readlink(encoded.constData(), buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return QString();
    return QFile::decodeName(QByteArray(buffer.data(), qsizetype(length)));
}

// Where path really leads: absolute, with ".", ".." and every symbolic link of the parts that exist
// resolved, the way the kernel walks it. Parts that do not exist are taken as plain names. Null for a
// link loop or an unreadable link.
QString resolvedPath(const QString &path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + Slash + path;
    // Components still to walk, the next one last.
    QStringList pending = absolute.split(Slash, Qt::SkipEmptyParts);
    std::reverse(pending.begin(), pending.end());
    QString current = QStringLiteral("/");
    int linksFollowed = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeLast();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            current = parentOf(current);  // current has no links left in it, so this is the real parent
            continue;
        }
        const QString next = joined(current, part);
        // isSymLink() looks at the entry itself, so a link whose target is missing is followed
        // too.
        if (!QFileInfo(next).isSymLink()) {
            current = next;
            continue;
        }
        // Two links that point at each other would keep refilling pending; the count ends the
        // walk.
        if (++linksFollowed > 40)
            return QString();
        const QString target = readLink(next);
        if (target.isEmpty())
            return QString();
        // A relative target continues from the folder that holds the link, which is what current
        // still names.
        if (target.startsWith(Slash))
            current = QStringLiteral("/");
        // The target's parts are walked before the rest. For "/a/link/c" with link leading to
        // "../x", pending becomes c, x, ".." and is taken from the end, so the walk arrives at
        // "/x/c".
        QStringList parts = target.split(Slash, Qt::SkipEmptyParts);
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            pending.append(*it);
    }
    return current;
}

}  // namespace

QString lastPathComponent(const QString &path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    // Without a slash lastIndexOf() gives -1, so the cut starts at 0 and keeps the whole name.
    return trimmed.mid(trimmed.lastIndexOf(Slash) + 1);
}

QString stringByDeletingLastPathComponent(const QString &path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    if (trimmed == QLatin1String("/"))
        return trimmed;
    const qsizetype slash = trimmed.lastIndexOf(Slash);
    if (slash < 0)
        return QString(QLatin1String(""));
    // Doubled slashes before the last component go as well: "/a//b" gives "/a". An empty head
    // means the component sat directly under the root.
    const QString head = withoutTrailingSlashes(trimmed.left(slash));
    return head.isEmpty() ? QStringLiteral("/") : head;
}

QString stringByAppendingPathComponent(const QString &path, const QString &component)
{
    // Joining with a slash here would turn a relative component into an absolute path.
    if (path.isEmpty())
        return collapseSlashes(component);
    if (component.isEmpty())
        return collapseSlashes(path);
    return collapseSlashes(path + Slash + component);
}

QString pathExtension(const QString &path)
{
    const QString last = lastPathComponent(path);
    const qsizetype dot = extensionDot(last);
    return dot < 0 ? QString(QLatin1String("")) : last.mid(dot + 1);
}

QString stringByDeletingPathExtension(const QString &path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    const QString last = lastPathComponent(trimmed);
    const qsizetype dot = extensionDot(last);
    if (dot < 0)
        return trimmed;
    // Counting from the end leaves dots in folder names alone: "/a.b/c.txt" loses its last 5 - 1 =
    // 4 characters and gives "/a.b/c".
    return trimmed.left(trimmed.size() - (last.size() - dot));
}

QString stringByAppendingPathExtension(const QString &path, const QString &extension)
{
    const QString trimmed = withoutTrailingSlashes(path);
    // A slash would add a component instead of an extension, and an empty path or the root has no
    // name to extend.
    if (extension.contains(Slash) || trimmed.isEmpty() || trimmed == QLatin1String("/"))
        return QString();
    if (extension.isEmpty())
        return trimmed;
    return trimmed + QLatin1Char('.') + extension;
}

QString stringByExpandingTildeInPath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('~')))
        return path;
    const qsizetype slash = path.indexOf(Slash);
    // In "~name/docs" the slash is at 5, so four characters from index 1 give "name"; without a
    // slash, -1 takes the rest.
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    QString home;
    if (user.isEmpty()) {
        // HOME wins over the user database for the current user; a named user is looked up in the
        // database only.
        home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            home = homeOfUser(QString());
    } else {
        home = homeOfUser(user);
    }
    // With no home found the path comes back unchanged, tilde included.
    if (home.isEmpty())
        return path;
    return collapseSlashes(home + (slash < 0 ? QString() : path.mid(slash)));
}

QString stringByStandardizingPath(const QString &path)
{
    const QString expanded = stringByExpandingTildeInPath(path);
    if (expanded.isEmpty())
        return expanded;
    const bool absolute = expanded.startsWith(Slash);
    QStringList out;
    for (const QString &part : expanded.split(Slash, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // This works on the text alone, without following links. "/a/../../b" gives "/b", since
        // ".." at the root is dropped; in a relative path ".." stays, because what it leads to
        // isn't known here.
        if (part == QLatin1String("..") && absolute) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out.append(part);
    }
    if (absolute)
        return Slash + out.join(Slash);
    return out.isEmpty() ? QStringLiteral(".") : out.join(Slash);
}

QString stringByMakingPathUnique(const QString &path, const QStringList &alsoAvoid)
{
    const QString start = withoutTrailingSlashes(path);
    if (start.isEmpty())
        return start;
    if (start == QLatin1String("/"))
        return QString();
    auto taken = [&alsoAvoid](const QString &candidate) {
        const QFileInfo info(candidate);
        // exists() follows links and is false for one whose target is missing, yet that name is in
        // use.
        if (info.exists() || info.isSymLink())
            return true;
        const QString name = lastPathComponent(candidate);
        for (const QString &avoid : alsoAvoid) {
            // An entry with a slash is compared as a whole path, a bare one with the name alone.
            if (avoid.contains(Slash) ? withoutTrailingSlashes(avoid) == candidate : avoid == name)
                return true;
        }
        return false;
    };
    if (!taken(start))
        return start;
    const QString folder = stringByDeletingLastPathComponent(start);
    const QString name = lastPathComponent(start);
    const QString extension = pathExtension(name);
    const QString base = stringByDeletingPathExtension(name);
    // A bound, so a folder stuffed with numbered names cannot keep us here for ever.
    for (int n = 2; n < 100000; ++n) {
        // A taken "photo.jpg" leads to "photo 2.jpg", then "photo 3.jpg", so the extension stays
        // last.
        QString candidateName = base + QLatin1Char(' ') + QString::number(n);
        if (!extension.isEmpty())
            candidateName += QLatin1Char('.') + extension;
        const QString candidate = folder.isEmpty() ? candidateName : joined(folder, candidateName);
        if (!taken(candidate))
            return candidate;
    }
    return QString();
}

QString cleanFileName(const QString &name)
{
    return FileNameCleaner::cleanedName(name);
}

bool isPathInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // Both sides are resolved first, so links and ".." count by where they lead. The folder itself
    // is not inside itself.
    const QString resolved = resolvedPath(path);
    const QString container = resolvedPath(folder);
    if (resolved.isNull() || container.isNull() || resolved == container)
        return false;
    // Appending a slash to the root would give "//", which no resolved path starts with.
    if (container == QLatin1String("/"))
        return true;
    // The added slash keeps "/data2/x" from matching the folder "/data".
    return resolved.startsWith(container + Slash);
}

QString storedNameComponent(const QString &storedPath)
{
    const QString name = lastPathComponent(storedPath);
    // The slash test catches the root, which lastPathComponent() answers as "/".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(Slash)
        || name.contains(QChar(0)))
        return QString();
    return name;
}

QString resolveStoredNameInFolder(const QString &folder, const QString &storedPath)
{
    const QString name = storedNameComponent(storedPath);
    if (name.isNull() || folder.isEmpty())
        return QString();
    const QString file = folder.endsWith(Slash) ? folder + name : folder + Slash + name;
    const QFileInfo info(file);
    // The link test comes on top of isFile(), which follows a link and would judge its target.
    if (info.isSymLink() || !info.isFile() || !isPathInside(file, folder))
        return QString();
    return file;
}

bool beginsWithString(const QString &text, const QString &prefix)
{
    // An empty prefix counts as no match, whereas startsWith() accepts one.
    return !prefix.isEmpty() && text.startsWith(prefix);
}

QString truncateWithEllipsisToWidth(const QString &text, const QFont &font, double width)
{
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    if (!(metrics.horizontalAdvance(ellipsis) <= width))  // also refuses a NaN width
        return QString(QLatin1String(""));

    // Cut only where a character ends, never inside a surrogate pair or a combining sequence.
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // The end of the text is left out, because the full text has already proved too wide.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
        cuts.push_back(at);

    auto shortened = [&](qsizetype cut) {
        QString head = text.left(cut);
        // Spaces before the cut go, so "red car" cut after four characters reads "red…".
        while (!head.isEmpty() && head.back().isSpace())
            head.chop(1);
        return head + ellipsis;
    };
    auto fits = [&](qsizetype cut) { return metrics.horizontalAdvance(shortened(cut)) <= width; };

    // Widths grow with the cut almost everywhere; search, then step back past kerning surprises.
    qsizetype low = 0, high = qsizetype(cuts.size());  // cuts[0 .. low) are known to fit
    // With five cuts of which three fit, mid 2 fits and low becomes 3; mids 4 and 3 fail and high
    // drops to 3, so the search ends and cuts[2] is tried first.
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (fits(cuts[size_t(mid)]))
            low = mid + 1;
        else
            high = mid;
    }
    for (qsizetype i = low - 1; i >= 0; --i)
        if (fits(cuts[size_t(i)]))
            return shortened(cuts[size_t(i)]);
    // Reached when no cut fits beside the ellipsis, and for a text of a single character, which
    // has no cuts.
    return ellipsis;
}
