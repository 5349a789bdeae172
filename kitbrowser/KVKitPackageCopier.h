#pragma once
// Copying a kit package into the library. A kit file comes from outside, so the copy takes only what
// the reader checked (TessakitFile::packageFiles: plain files inside the package) and checks each
// again as it copies it: the file is opened without following a symbolic link, must still be a plain
// file inside the package, and must stay within the size limits, one file and the whole kit. Nothing
// else of the source folder is copied (no links, devices, sockets, or names the reader did not list).
//
// The destination must not exist; it is made with the package's "Images", "Thumbnails" and
// "Thumbnails_Detailed" folders and the checked files below them. On any failure everything the copy
// made is removed again and the answer is false with the reason; the source is never changed.
#include <QString>

class TessakitFile;

class KVKitPackageCopier
{
public:
    struct Limits {
        qint64 maxFileBytes = qint64(1) << 30;   // 1 GiB for one file
        qint64 maxTotalBytes = qint64(16) << 30; // 16 GiB for the kit
    };

    static bool copy(const TessakitFile &kit, const QString &destination, const Limits &limits, QString *error);
};
