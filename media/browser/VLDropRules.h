#pragma once
// What a drop onto an attachment page does, decided from what the drag carries alone:
//   - nothing while the page is not editable;
//   - files: exactly one, whose extension (any case) is in the page's list; linked when the source
//     offers linking and nothing else, copied otherwise;
//   - image data (TIFF) with no files, on a page that takes it (the picture page): copied;
//   - anything else is refused.
#include <QStringList>
#include <Qt>

class QMimeData;

struct VLDropRules {
    enum Kind { Refused, File, ImageData };
    Kind kind = Refused;
    Qt::DropAction action = Qt::IgnoreAction;
    QString path;  // the file, for File

    static VLDropRules decide(const QMimeData *data, Qt::DropActions offered, const QStringList &allowedExtensions,
                              bool editable, bool takesImageData);
    // The image data types a picture page takes.
    static QStringList imageDataTypes();
};
