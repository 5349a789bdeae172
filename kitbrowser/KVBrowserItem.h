#pragma once
// What the grids and the cover flow show of a library record: every Kit record, Object record and
// the All Kits item answers the same item questions.
//
//   imageUID        the record's UID
//   imageVersion    2 while KVShiftKeyIsDown, else 3 while KVShowAuthorKits, else 1: a new version
//                   makes the grids fetch the picture again after they reload
//   imageTitle      the author while KVShowAuthorKits (the authors grid), else the name
//   imageSubtitle   the author
//   imageRepresentation  the picture's encoded bytes:
//     the All Kits item              KVAllKitsImageData
//     a Kit ("….tessakit")           "Artist.jpg" while the authors grid or shift shows designers,
//                                    else "Kit_Preview.jpg", else "Kit_Preview.png"
//     an Object                      its detailed thumbnail while shift is held and the kit has one,
//                                    else its thumbnail
// A record that is gone (deleted meanwhile) or null answers empty values: the cell stays empty.
// Pictures are read through KVKitPaths, so a tampered store cannot point them outside the library.
#include "StoreRecord.h"

#include <QByteArray>
#include <QString>

namespace KVBrowserItem {

QString imageUID(const RecordPtr &record);
int imageVersion();
QString imageTitle(const RecordPtr &record);
QString imageSubtitle(const RecordPtr &record);
QByteArray imageRepresentation(const RecordPtr &record);
// The path imageRepresentation reads (null when there is none); for tests and previews.
QString imagePath(const RecordPtr &record);

bool isAllKitsItem(const RecordPtr &record);
bool isKit(const RecordPtr &record);
// A usable record: not null and not gone.
bool isLive(const RecordPtr &record);

}  // namespace KVBrowserItem
