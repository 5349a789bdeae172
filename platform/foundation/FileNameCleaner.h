#pragma once
// The one cleaner for names that users type (album and page names, names chosen in sheets) before they
// become a path component. Whatever goes in, what comes out names exactly one entry directly inside
// the folder it is joined to, is not hidden, and is short enough for the file system to take even
// after the program appends an extension and a uniqueness number.
//
//   "/" and NUL            become "-" (a name can never add a folder level or end a C string early)
//   white space            leading and trailing white space goes
//   leading dots           go ("..x" is "x"): a hidden entry would vanish from the folder listings
//                          that find albums and pages
//   "", ".", ".."          refused: the answer is empty, and callers keep their old name or a default
//   length                 cut to at most maxBytes bytes of UTF-8, never inside a character (a
//                          surrogate pair or a letter with its combining marks)
#include <QString>

namespace FileNameCleaner {

// Room for ".albumoraad", " 99999" and the like within the 255 bytes of a file name.
inline constexpr int MaxNameBytes = 200;

QString cleanedName(const QString &name, int maxBytes = MaxNameBytes);

}  // namespace FileNameCleaner
