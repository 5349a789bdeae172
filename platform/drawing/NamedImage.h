#pragma once
// Pictures the program knows by name ("Knob", "PlaceholderSilhouette", "LoadingPage", …), from Qt
// resources: first the program's own ":/Albumora/images/<name>.png", then every folder registered by
// a framework (a resource prefix such as ":/TessakitGUI/images" or a folder on disk), in the order
// they were registered. A name carrying its own extension (".png", ".jpg", ".tiff", …) is looked up
// as it stands. Names are single file names: one with a path separator, or starting with ".", is
// refused, so a name can never reach outside its folder.
//
// Found pictures (and names found missing) are remembered until the folders change or clearCache().
#include <QImage>
#include <QString>
#include <QStringList>

class NamedImage
{
public:
    // Null when no folder holds the name.
    static QImage image(const QString &name);
    static bool exists(const QString &name) { return !image(name).isNull(); }
    // As image(), for pictures a control is drawn from: a name that no folder holds is logged (once
    // per name for the life of the process), since the control then draws a plain stand-in.
    static QImage controlImage(const QString &name);

    static void registerImageFolder(const QString &folder);
    static void unregisterImageFolder(const QString &folder);
    // The folders searched, in order, the program's own first.
    static QStringList imageFolders();
    static void clearCache();

    static QString programImageFolder() { return QStringLiteral(":/Albumora/images"); }
};
