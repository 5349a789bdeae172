#pragma once
// Where the attachment views and the recorder window put the files they make for a moment (the copy
// a movie plays from, an export before it is taken in, a picture dragged out, a file handed to the
// clipboard, a note or a mail): the user's own folder "VLQTKit Files-<user id>" of the temporary
// area, closed to others (PrivateTemporaryFolder), never the shared temporary folder itself.
//
// Names come from outside (an attachment's display name, a drag source's name), so only their last
// component is used, cleaned by the one cleaner of names (FileNameCleaner: no "/", no NUL, no
// leading dots, not "." or ".."), with the fallback when nothing is left; a taken name gets " 2",
// " 3", … and the file is created exclusively, so nothing already there is ever opened or replaced.
//
// moveFile() moves a file to a path where nothing is (or, with replace, over the file there, which
// is then swapped for the complete new one in one rename): a rename on the same file system, else a
// copy into a hidden file beside the target that is renamed into place, then the source removed. A
// failure leaves the target as it was.
#include <QString>

namespace VLTemporaryFiles {
QString folder(QString *error = nullptr);
// A new empty file for name (its extension kept), or null and the reason.
QString createFile(const QString &name, const QString &fallbackName, QString *error = nullptr);
bool moveFile(const QString &from, const QString &to, bool replace, QString *error = nullptr);
}
