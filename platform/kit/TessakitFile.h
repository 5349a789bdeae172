#pragma once
// The reader of kit files. A kit file is a package folder with the extension "tessakit":
//
//   Manifest.json                         the kit information and the graphic descriptions (below)
//   Images/<filename>                     each graphic's image
//   Thumbnails/<base>_thumbnail.png       its grid thumbnail (<base>: the filename without extension)
//   Thumbnails_Detailed/<base>_detail.png its detailed thumbnail, when the kit has one
//   Kit_Preview.jpg or Kit_Preview.png    the kit's picture
//   Artist.jpg                            the designer's picture
//
// Everything in a kit file comes from outside, so the reader is strict, and a kit that breaks a rule
// is refused whole: the reader is left empty (no information, no graphics) and errorString() says
// which rule and where. The rules:
// - The package is a folder (it may be reached through a symbolic link); nothing inside it is a
//   symbolic link or anything but a plain file or folder; it holds at most maxPackageEntries entries,
//   at most maxPackageDepth folders deep.
// - Manifest.json is a plain file of at most maxManifestBytes, holding one JSON object:
//     { "formatVersion": 1, "info": { … }, "objects": [ { … }, … ] }
//   A later formatVersion is refused (a later program made it). Keys the reader does not know are
//   ignored; a null value counts as absent; a known key with a value of the wrong kind is refused.
// - info: "UUID" (a non-empty text, required), "name", "description", "kitType", "kitSize", "tags"
//   (a list of texts), the designer's and the owner's "…Name", "…ContactName", "…URL",
//   "…EmailAddress", "…PhoneNumber", "…Description", "…Address", "licenseType",
//   "suggestedRetailPrice" (a finite number of at least 0), "currency", "copyright",
//   "licenseAgreement", and "releases" (a list of objects of the texts "AOReleaseDate",
//   "AOReleaseVersion", "AOReleaseSummary").
// - objects: at most maxObjects, each with "filename" and "type" (texts, required), "name", "subtype",
//   "orientation", "paperType", "primaryColorName" (texts), "numberOfPictures" (a whole number from
//   0 to 1000), "tags" (a list of texts), "primaryColor" (a colour text, ColorString.h) and
//   "secondaryColors" (a list of objects with the texts "name", a value text, and "color", a colour
//   text).
// - Every "filename" is one plain name: not empty, no "/", "\", NUL, no leading "." (so neither "."
//   nor ".."), at most maxFileNameBytes bytes of UTF-8; no two are the same; and Images/<filename>
//   is a plain file of the package.
// - Texts are at most maxShortText characters (maxLongText for descriptions, addresses and the
//   licence agreement), lists at most maxListItems items.
// Thumbnails and pictures are optional: the browser shows an empty picture where one is missing.
//
// The manifest half of the reader (readManifest, writeManifest) works on bytes alone, so the kit
// generator writes manifests through the same key table the reader uses, and the fuzz target reads
// them without a folder.
#include "TessakitInfo.h"
#include "TessakitObject.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class TessakitFile
{
public:
    static constexpr qint64 maxManifestBytes = 1 << 20;
    static constexpr int maxObjects = 10000;
    static constexpr int maxShortText = 1024;
    static constexpr int maxLongText = 65536;
    static constexpr int maxListItems = 256;
    static constexpr int maxFileNameBytes = 255;
    static constexpr int maxPackageEntries = 100000;
    static constexpr int maxPackageDepth = 8;
    static constexpr int formatVersion = 1;

    TessakitFile() = default;  // an empty reader

    // Reads the kit package at url (a local file URL) or path. True when it was read; false leaves the
    // reader empty with errorString() set.
    bool readFromURL(const QUrl &url);
    bool readFromPath(const QString &path);

    const TessakitInfo &info() const { return m_info; }
    const QList<TessakitObject> &objects() const { return m_objects; }
    QString errorString() const { return m_error; }
    // The package's plain files, as paths relative to the package ("Manifest.json",
    // "Images/rose.png", …), sorted; every one was checked to be a plain file inside it.
    const QStringList &packageFiles() const { return m_packageFiles; }
    // The package folder that was read (symbolic links resolved).
    QString packagePath() const { return m_packagePath; }

    // The manifest rules alone, on bytes. True fills info and objects; false fills *error.
    static bool readManifest(const QByteArray &data, TessakitInfo *info, QList<TessakitObject> *objects, QString *error);
    // The manifest of info and objects, as readManifest reads it back (null values left out), in
    // compact JSON.
    static QByteArray writeManifest(const TessakitInfo &info, const QList<TessakitObject> &objects);
    // Why name cannot be a graphic's filename, or an empty text when it can.
    static QString fileNameProblem(const QString &name);

    // Names inside a package.
    static QString manifestFileName() { return QStringLiteral("Manifest.json"); }
    static QString imagesFolderName() { return QStringLiteral("Images"); }
    static QString thumbnailsFolderName() { return QStringLiteral("Thumbnails"); }
    static QString detailedThumbnailsFolderName() { return QStringLiteral("Thumbnails_Detailed"); }
    static QString thumbnailFileName(const QString &filename);          // "<base>_thumbnail.png"
    static QString detailedThumbnailFileName(const QString &filename);  // "<base>_detail.png"

private:
    void clear();
    bool fail(const QString &reason);

    TessakitInfo m_info;
    QList<TessakitObject> m_objects;
    QStringList m_packageFiles;
    QString m_packagePath;
    QString m_error;
};
