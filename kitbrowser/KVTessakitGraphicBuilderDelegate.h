#pragma once
// The host's graphic builder: what the kit browser hands the chosen kit graphics to. The host (the
// program's graphics drawer) implements it and registers itself with
// KVTessakitController::setGraphicBuilder; the browser does not own it, and the host outlives the
// browser. Both operations run on the main thread, inside the browser's double-click, copy or drag.
//
// Arguments of both:
//   files       full paths of the image files, one per chosen graphic, in the grid's order: the kit
//               library folder, "Kits", the kit's folder, "Images", the image's file name
//   imageSizes  one per file, same order and count: the picture's natural size in points as the
//               platform's size text "{w, h}" (stringFromSize); "{0, 0}" for a file the browser
//               could not read
//   isPaper     exactly one graphic is chosen and its stored type is "Paper"
//   isQuickPage exactly one graphic is chosen and its stored type is "Quick Page"
// The browser never sets both flags; a builder given both treats the graphic as a paper.
#include <QByteArray>
#include <QString>
#include <QStringList>

class KVTessakitGraphicBuilderDelegate
{
public:
    virtual ~KVTessakitGraphicBuilderDelegate() = default;

    // Puts the pictures on the page being edited (or into the one selected placeholder).
    virtual void insertTessakitFiles(const QStringList &files, const QStringList &imageSizes, bool isPaper,
                                     bool isQuickPage) = 0;
    // The graphics pasteboard data of image graphics made from the files, for a copy or a drag. The
    // builder always writes the pasteboard type the data goes under into *pasteboardType (never null);
    // the browser puts the data under that type and the file list beside it as "text/uri-list".
    virtual QByteArray pasteboardDataForFiles(const QStringList &files, const QStringList &imageSizes,
                                              QString *pasteboardType, bool isPaper, bool isQuickPage) = 0;
};
