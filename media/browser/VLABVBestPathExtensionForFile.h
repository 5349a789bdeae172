#pragma once
// The file extension a sound file's content calls for, from its first bytes (our own header
// sniffer; a file's name plays no part):
//
//   content                                           answer
//   MPEG audio layer III frames (or an ID3v2 tag)     "mp3"
//   "FORM" … "AIFF" or "AIFC"                         "aif"
//   "caff"                                            "caf"
//   an MPEG-4 file of the audio brands "M4A ", "M4B ", "M4P "     "m4a"
//   "RIFF" … "WAVE"                                   "wav"
//   another sound we can open: an ADTS (AAC) stream, an MPEG-4 file of another brand     ""
//   none of these, more than 10 bytes, "ftypqt" at offset 4 (a QuickTime movie)          "mov"
//   anything else, or a file that cannot be read      no answer (nullopt)
//
// Only the first bytes are read, whatever the file's size. Keeps no state; any thread.
#include <QString>
#include <QUrl>

#include <optional>

std::optional<QString> VLABVBestPathExtensionForFile(const QUrl &url);
