#pragma once
// The text drawer's library on disk: the object store "Text Library" in the application's support
// folder, with one entity, "TextObject" ("index", the row's sort key; "textData", the saved graphics
// as graphics pasteboard data, of which the first is the text box the row stands for).
//
// The program ships a pre-filled store ("Text Library" among its installed files, drawn at build time
// by albumora-textlibrary with writePrefilledStore); the first use copies it into the support folder,
// and later uses open that copy. Without a shipped store the library starts empty.
#include "GraphicPtr.h"
#include "StoreError.h"

#include <QString>
#include <memory>

class StoreSchema;

namespace ASTextDrawerStore {

inline const QString EntityName = QStringLiteral("TextObject");
inline const QString IndexKey = QStringLiteral("index");
inline const QString TextDataKey = QStringLiteral("textData");

// The store's model ("ASTextModel"), made once.
std::shared_ptr<const StoreSchema> schema();
// ASApplicationSupportPath + "Text Library".
QString libraryPath();
// The shipped pre-filled store, or empty when the program has none.
QString prefilledStorePath();
// Copies the shipped store to path unless a file is there already; true when a file is there after.
// No shipped store is no failure: the store is then made empty when it opens.
bool copyPrefilledStoreIfMissing(const QString &path, QString *error);

// The styled text boxes the pre-filled store holds, in row order.
GraphicList prefilledTextBoxes();
// Writes a new store at path (replacing none: the path must be free) holding prefilledTextBoxes().
StoreError writePrefilledStore(const QString &path);

}  // namespace ASTextDrawerStore
