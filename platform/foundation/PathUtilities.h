#pragma once
// String, path and list helpers the program uses throughout.
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// Path components, the platform's way: "/a/b.c" → last "b.c", deleting last "/a", extension "c".
// Trailing slashes are ignored ("/a/b/" is "/a/b"), the root stays "/":
//   lastPathComponent:                  "/" → "/", "" → "", "a" → "a"
//   stringByDeletingLastPathComponent:  "/a" → "/", "a" → "", "/" → "/"
//   pathExtension: the text after the last "." of the last component, "" when there is none or the
//   only dot starts the name (".hidden"); "/a/b.tar.gz" → "gz".
QString lastPathComponent(const QString &path);
QString stringByDeletingLastPathComponent(const QString &path);
// Joins with exactly one slash; runs of slashes collapse and a trailing slash goes. It does not check
// the component: a ".." in it is kept (isPathInside is the check for names from outside).
QString stringByAppendingPathComponent(const QString &path, const QString &component);
QString pathExtension(const QString &path);
QString stringByDeletingPathExtension(const QString &path);
// path + "." + extension. A null answer when the extension holds a "/" or the path is empty or the
// root, which no extension can name; an empty extension leaves the path as it is.
QString stringByAppendingPathExtension(const QString &path, const QString &extension);
// "~" and "~/…" take HOME, "~name/…" that user's home; an unknown user leaves the path unchanged.
QString stringByExpandingTildeInPath(const QString &path);
// Expands the tilde, drops empty and "." components and the trailing slash, and in absolute paths
// resolves ".." by text ("/.." is "/"); relative paths keep their "..". Symbolic links are not
// followed: use isPathInside to decide where a path really leads.
QString stringByStandardizingPath(const QString &path);

// The path, changed so that no file exists there: "name.ext", then "name 2.ext", "name 3.ext", …
// alsoAvoid lists names already handed out by the same operation: full paths, or bare file names
// (no "/") that are avoided in any folder. Anything at a path counts as existing: files, folders
// (packages) and symbolic links, dangling ones too. Null for the root or when no free name is found.
QString stringByMakingPathUnique(const QString &path, const QStringList &alsoAvoid = {});

// The one cleaner for names that users type and that become file names (FileNameCleaner.h): "/" and
// NUL become "-", white space and leading dots go, the length is capped; "", "." and ".." are refused
// (empty answer).
QString cleanFileName(const QString &name);

// True when path, after resolving "." and ".." and symbolic links of existing parts, lies inside folder
// (strictly: the folder itself is not inside). Relative paths count from the current folder; a "~" is
// an ordinary name here, as it is to the file system. A symbolic-link loop answers false.
bool isPathInside(const QString &path, const QString &folder);

// Names stored in a page (its image and background files) or read from the pasteboard come from
// outside, and only their last component is ever used: "/a/b.png", "../../b.png" and "b.png" all name
// "b.png". storedNameComponent answers that component, or a null string when it cannot name an entry of
// a folder ("", ".", "..", "/", or a name holding a NUL).
QString storedNameComponent(const QString &storedPath);
// The one check for such a name: the plain file of that name directly inside folder, or a null string.
// Refused besides the names above: a missing entry, a folder, and a symbolic link (a link inside the
// folder may lead anywhere, and lead elsewhere tomorrow), and anything that does not lie inside folder.
// The answer is folder + "/" + name.
QString resolveStoredNameInFolder(const QString &folder, const QString &storedPath);

// Prefix test; like the platform's, an empty prefix answers false.
bool beginsWithString(const QString &text, const QString &prefix);

// Shortens text with a trailing ellipsis so that it fits width in font; unchanged when it fits.
// The result never splits a character (surrogate pair or combining sequence), drops white space
// before the ellipsis, and is empty when not even the ellipsis fits.
QString truncateWithEllipsisToWidth(const QString &text, const QFont &font, double width);

// Takes the element out and puts it immediately before the element that stood at the target index,
// or at the end when the target equals the count. Out-of-range indices leave the list unchanged.
template <class T>
bool moveObjectAtIndex(QList<T> &list, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= list.size() || to < 0 || to > list.size())
        return false;
    if (to == from || to == from + 1)
        return true;
    T item = list.takeAt(from);
    list.insert(to > from ? to - 1 : to, std::move(item));
    return true;
}
