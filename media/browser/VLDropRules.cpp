/*
 * Reduces a drag's data, its offered actions and the page's settings to one verdict. It has no
 * side effects, so a page can ask on every move and again on the drop. The verdict starts as
 * Refused, and each early return leaves it so unless a case has filled it in.
 */
#include "VLDropRules.h"

#include "PathUtilities.h"

#include <QMimeData>
#include <QUrl>

QStringList VLDropRules::imageDataTypes()
{
    return {QStringLiteral("image/tiff"), QStringLiteral("image/x-tiff")};
}

VLDropRules VLDropRules::decide(const QMimeData *data, Qt::DropActions offered, const QStringList &allowedExtensions,
                                bool editable, bool takesImageData)
{
    VLDropRules rules;
    if (!editable || !data)
        return rules;
    // URLs settle the matter: a drag with an unsuitable URL is refused even if it also carries
    // image data.
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (urls.size() != 1 || !urls.first().isLocalFile())
            return rules;
        const QString path = urls.first().toLocalFile();
        if (!allowedExtensions.contains(pathExtension(path), Qt::CaseInsensitive))
            return rules;
        rules.kind = File;
        rules.path = path;
        // Compared as a whole set: link alone links, while copy and link together copy.
        rules.action = offered == Qt::LinkAction ? Qt::LinkAction : Qt::CopyAction;
        return rules;
    }
    if (takesImageData) {
        for (const QString &type : imageDataTypes()) {
            if (data->hasFormat(type)) {
                rules.kind = ImageData;
                rules.action = Qt::CopyAction;
                return rules;
            }
        }
    }
    return rules;
}
