/*
 * Writes bytes to a newly created, uniquely named file and reports failure as an empty path.
 */
#include "ASTemporaryFiles.h"

#include "ASApplicationContext.h"

#include <QDir>
#include <QFile>
#include <QUuid>

QString ASTemporaryFiles::writeNewFile(const QByteArray &bytes, const QString &extension)
{
    const QString folder = ASApplicationContext::current().ASTemporaryFilesPath;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString target = QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + extension);
        QFile out(target);
        // A failed open tries another name, up to eight times in all.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // A write may only fill the buffer, so the flush must succeed too before the path is
        // handed out.
        if (out.write(bytes) != bytes.size() || !out.flush()) {
            out.close();
            out.remove();
            return {};
        }
        return target;
    }
    return {};
}
