#pragma once
// String, path and list helpers the program uses throughout.
#include <QFont>
#include <QList>
#include <QString>

// Path components, the platform's way: "/a/b.c" → last "b.c", deleting last "/a", extension "c".
QString lastPathComponent(const QString &path);
QString stringByDeletingLastPathComponent(const QString &path);
QString stringByAppendingPathComponent(const QString &path, const QString &component);
QString pathExtension(const QString &path);
QString stringByDeletingPathExtension(const QString &path);
QString stringByAppendingPathExtension(const QString &path, const QString &extension);
QString stringByExpandingTildeInPath(const QString &path);
QString stringByStandardizingPath(const QString &path);

// The path, changed so that no file exists there: "name.ext", then "name 2.ext", "name 3.ext", …
// alsoAvoid lists names already handed out by the same operation.
QString stringByMakingPathUnique(const QString &path, const QStringList &alsoAvoid = {});

// The one cleaner for names that users type and that become file names: "/" and NUL become "-",
// leading and trailing white space is dropped; "", "." and ".." are refused (empty answer).
QString cleanFileName(const QString &name);

// True when path, after resolving "." and ".." and symbolic links of existing parts, lies inside folder.
bool isPathInside(const QString &path, const QString &folder);

bool beginsWithString(const QString &text, const QString &prefix);

// Shortens text with a trailing ellipsis so that it fits width in font; unchanged when it fits.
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
    list.insert(to > from ? to - 1 : to, item);
    return true;
}
