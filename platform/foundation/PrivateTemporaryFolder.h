#pragma once
// A folder of the system's temporary area that belongs to the current user alone, and files made in
// it under names no one else can take first. For work files that must outlive the call that makes
// them (the recorder's takes) but not the session of the machine.
//
// folder(name) is "<temporary folder>/<name>-<user id>". It is made with owner-only access when it is
// missing. One that exists is used only when it is a real folder (not a symbolic link), owned by the
// current user, and open to no one else; otherwise the answer is null and the reason given, because
// another user could have planted it to read or replace what goes in.
//
// createFile(folder, baseName, extension) makes a new, empty file "<baseName>.<extension>" in the
// folder, or "<baseName> 2.<extension>", "<baseName> 3.<extension>", … when the name is taken; the
// file is created exclusively (never an existing file or link opened), with owner-only access, and
// its path answered. Null, and the reason, when no file could be made.
#include <QString>

namespace PrivateTemporaryFolder {
QString folder(const QString &name, QString *error = nullptr);
QString createFile(const QString &folder, const QString &baseName, const QString &extension,
                   QString *error = nullptr);
}
