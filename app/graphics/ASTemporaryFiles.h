#pragma once
// Files the program makes for its own use in the temporary-files folder of the application context
// (pictures pasted, dropped or rebuilt from a library, which a graphic needs as a file).
#include <QByteArray>
#include <QString>

namespace ASTemporaryFiles {

// Writes `bytes` to a new file of the folder under a new unique name with `extension`, created
// exclusively, so that an existing file of that name, or a link planted there, is never opened. The
// file's path, or an empty string when the folder is not set or cannot be made, or writing failed
// (a partly written file is removed).
QString writeNewFile(const QByteArray &bytes, const QString &extension);

} // namespace ASTemporaryFiles
