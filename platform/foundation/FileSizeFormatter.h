#pragma once
// Short display text for a file size in bytes, for messages: "0 bytes", "1 byte", "512 bytes",
// "1.5 KB", "12 MB", "3.2 GB" (units of 1024, one decimal below ten, C-locale digits). A negative size
// reads as 0 bytes.
#include <QString>

QString fileSizeString(qint64 bytes);
