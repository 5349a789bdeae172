// The text drawer's store: its model, where it lives, the copy of the shipped store, and the
// pre-filled boxes the build writes into the shipped one.
#include "ASTextDrawerStore.h"

#include "ASAppController.h"
#include "ASApplicationContext.h"
#include "ASDocument.h"
#include "ASTextArea.h"
#include "AttributedString.h"
#include "ObjectStore.h"
#include "PathUtilities.h"
#include "StoreMigration.h"
#include "StoreSchema.h"
#include "TextAttributes.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ASTextDrawerStore {

namespace {
// The current schema and migration step 1 share this definition, so a change here also alters what
// step 1 creates.
StoreEntity textObjectEntity()
{
    return StoreEntity(EntityName).integer(IndexKey).bytes(TextDataKey);
}
} // namespace

std::shared_ptr<const StoreSchema> schema()
{
    // Built on the first call and shared from then on, so the drawer and writePrefilledStore open
    // their stores with the same schema object.
    static const std::shared_ptr<const StoreSchema> model = [] {
        auto made = std::make_shared<StoreSchema>(QStringLiteral("ASTextModel"));
        made->entity(textObjectEntity());
        made->migration(1, [](StoreMigration &step) { return step.createEntity(textObjectEntity()); });
        return made;
    }();
    return model;
}

QString libraryPath()
{
    return stringByAppendingPathComponent(ASApplicationContext::current().ASApplicationSupportPath,
                                          QStringLiteral("Text Library"));
}

QString prefilledStorePath()
{
    return ASAppController::bundleResourcePath(QStringLiteral("Text Library"));
}

// True means that the caller can go on to open the path, not that a file is there: it is also the
// answer when no shipped library exists. False comes only from a failed copy or rename, and error
// is written in that case alone.
bool copyPrefilledStoreIfMissing(const QString &path, QString *error)
{
    if (QFileInfo::exists(path))
        return true;
    const QString shipped = prefilledStorePath();
    if (shipped.isEmpty() || !QFileInfo(shipped).isFile())
        return true;
    // The result is not tested here, because a folder that could not be made causes the copy below
    // to fail, and that is reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Copied beside the store's place and renamed into it, so an interrupted copy never leaves a
    // half store that later starts would open.
    const QString partial = path + QStringLiteral(".copying");
    // QFile::copy does not overwrite, so a partial file left by an interrupted run would otherwise
    // make each later attempt fail.
    QFile::remove(partial);
    if (!QFile::copy(shipped, partial) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        if (error)
            *error = QStringLiteral("The text library could not be copied to \"%1\".").arg(path);
        return false;
    }
    // The shipped file may be read-only where it is installed; the user's copy is theirs to change.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

GraphicList prefilledTextBoxes()
{
    using namespace TextAttributes;
    // The order of this table is the order of the rows in the drawer, since writePrefilledStore
    // numbers the boxes as they come. The loop covers whatever the table holds, so a further
    // sample needs just its own line.
    struct Sample {
        const char *text;
        const char *family;
        double size;
        int weight;
        bool italic;
        QColor color;
        double width;
        double height;
    } const samples[] = {
        {"Summer Holiday", "Liberation Serif", 36, QFont::Bold, false, QColor(200, 60, 40), 320, 56},
        {"Happy Birthday!", "Liberation Sans", 30, QFont::Bold, false, QColor(40, 110, 200), 300, 48},
        {"Our Family", "Liberation Serif", 28, QFont::Normal, true, QColor(90, 60, 30), 240, 44},
        {"Memories", "DejaVu Sans", 24, QFont::Normal, false, QColor(60, 140, 80), 200, 40},
    };
    GraphicList boxes;
    for (const Sample &sample : samples) {
        auto box = std::make_shared<ASTextArea>();
        box->setBounds(QRectF(0, 0, sample.width, sample.height));
        box->setContents(AttributedString(
            QString::fromUtf8(sample.text),
            {{Font, makeFont(QString::fromLatin1(sample.family), sample.size, sample.weight, sample.italic)},
             {Color, sample.color}}));
        boxes.append(box);
    }
    return boxes;
}

StoreError writePrefilledStore(const QString &path)
{
    // An existing store is refused rather than opened, because the samples would be added to its
    // records with indexes starting again at 0.
    if (QFileInfo::exists(path))
        return StoreError::make(StoreError::CannotOpen, QStringLiteral("\"%1\" exists already").arg(path));
    ObjectStore store;
    if (StoreError opened = store.open(path, schema()); !opened.ok())
        return opened;
    const GraphicList boxes = prefilledTextBoxes();
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        StoreError error;
        const RecordPtr record = store.insert(EntityName, &error);
        if (!record)
            return error;
        // The four samples get indexes 0 to 3, the same numbering from zero that the drawer writes
        // after a drop.
        record->setValue(IndexKey, qint64(i));
        record->setValue(TextDataKey, ASDocument::dataForGraphics(GraphicList{boxes.at(i)}));
    }
    // One save covers all the boxes. Its result is kept before the store is closed, so a failed
    // save reaches the caller.
    StoreError saved = store.save();
    store.close();
    return saved;
}

}  // namespace ASTextDrawerStore
