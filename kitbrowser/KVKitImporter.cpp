/*
 * Brings kits into the library folder and keeps the object store in step with it. importTessakit
 * takes one kit of a batch per call, and importTessakitAtPath reads the kit, copies it, checks the
 * copy, indexes it and then removes older records with the same identifier. The folders of those
 * records wait in m_pendingTrash until save has written the store, and are left alone if that
 * fails. verifyAllKits uses the same route with an empty source to index kits already in the
 * folder. The batch lists live between calls, so a batch must run in order from index 0.
 */
#include "KVKitImporter.h"

#include "Alert.h"
#include "ColorString.h"
#include "KVKitPaths.h"
#include "KVLibraryPath.h"
#include "KVTessakitModel.h"
#include "KVTessakitStrings.h"
#include "ObjectStore.h"
#include "PathUtilities.h"
#include "TessakitConstants.h"
#include "TessakitFile.h"
#include "UniqueIdentifier.h"
#include "UserDefaults.h"
#include "VLProgressWindow.h"
#include "Workspace.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

namespace K = KVTessakitModel::Kit;
namespace O = KVTessakitModel::Object;

namespace {

QString display(const QString &value)
{
    return TessakitObject::convertValueStringToDisplayString(value);
}

// Keeps the order in which texts first appear; the comparison is exact, so a difference in case
// makes a second entry.
void appendOnce(QStringList &list, const QString &text)
{
    if (!list.contains(text))
        list.append(text);
}

// A kit path made into a URL the way import reads it: percent escapes from the path text.
QUrl kitURL(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

QString fileNamesForNotice(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(lastPathComponent(path));
    return names.join(QStringLiteral(", "));
}

}  // namespace

KVKitImporter::KVKitImporter(KVTessakitLibraryStore &library) : m_library(library) {}

// Matches the type exactly against the table; an unknown type falls through to the last return.
// The names do not pass through KVTessakitStrings, so the kitType put in a record does not depend
// on that lookup.
QString KVKitImporter::englishNameForKitType(const QString &kitType)
{
    static const std::pair<const QString *, const char *> names[] = {
        {&Tessakit::AOAlphabetKitType, "Alphabet"},         {&Tessakit::AOCompleteKitType, "Complete Kit"},
        {&Tessakit::AOEmbellishmentKitType, "Embellishments"}, {&Tessakit::AOOverlayKitType, "Overlays"},
        {&Tessakit::AOPaperKitType, "Paper"},               {&Tessakit::AOQuickAlbumKitType, "Quick Album"},
        {&Tessakit::AOQuickPageKitType, "Quick Page"},      {&Tessakit::AOStampKitType, "Stamps"},
        {&Tessakit::AOTextureKitType, "Textures"},          {&Tessakit::AOWordArtKitType, "Word Art"},
    };
    for (const auto &[constant, name] : names)
        if (kitType == *constant)
            return QString::fromLatin1(name);
    return QString(QLatin1String(""));
}

QString KVKitImporter::kitSizeString(const QString &kitSize)
{
    if (kitSize == Tessakit::AO12x12KitSize)
        return QStringLiteral("12x12 inches");
    if (kitSize == Tessakit::AOLetterKitSize)
        return QStringLiteral("8.5x11 inches");
    if (kitSize == Tessakit::AO4x6KitSize)
        return QStringLiteral("4x6 inches");
    if (kitSize == Tessakit::AONotApplicableKitSize)
        return QStringLiteral("Other");
    return QString(QLatin1String(""));
}

// Returns true only for the last kit of the batch, so false means more kits are expected, not that
// this one failed. With a count of 3, indexes 0 and 1 return false and index 2 finishes the batch
// and fills result.
bool KVKitImporter::importTessakit(const QString &path, int index, int count, bool displayConfirmation, BatchResult *result)
{
    const QString source = stringByStandardizingPath(stringByExpandingTildeInPath(path));
    // The kit gets a folder name of its own, so a kit already in the library under the same file
    // name is not overwritten. An older copy of the same kit is found later by identifier, not by
    // name.
    const QString libraryKitPath = stringByMakingPathUnique(KVKitPaths::kitsFolder() + QLatin1Char('/') + lastPathComponent(source));
    // Clears what a batch that never reached its last kit may have left behind.
    if (index == 0) {
        m_batchNames.clear();
        m_batchUnreadable.clear();
    }
    // A success is noted under its name in the library, which can differ from the source's. A
    // failure is noted under its source path, whatever the reason, so it also covers a failed copy
    // or index.
    if (!libraryKitPath.isNull() && importTessakitAtPath(source, libraryKitPath, true, index, count))
        m_batchNames.append(lastPathComponent(libraryKitPath));
    else
        m_batchUnreadable.append(source);
    if (index + 1 < count)
        return false;

    // Moved out of the members before the notice, so that they are empty for the next batch even
    // while the alert is up.
    BatchResult batch;
    batch.imported = m_batchNames;
    batch.unreadable = m_batchUnreadable;
    m_batchNames.clear();
    m_batchUnreadable.clear();
    // Two imported kits are stored as "One.tessakit|||Two.tessakit"; a batch with no success
    // stores an empty string.
    UserDefaults::standardUserDefaults().setString(batch.imported.join(QStringLiteral("|||")), QStringLiteral("LastImportString"));
    if (displayConfirmation)
        showNotice(batch);
    batch.saved = save();
    if (result)
        *result = batch;
    return true;
}

// The old folders go to the Trash only after the store is written. In the other order, a failed
// write would leave the stored records pointing at folders already gone.
bool KVKitImporter::save()
{
    if (!m_library.saveChanges()) {
        dropPendingFolders();
        return false;
    }
    trashPendingFolders();
    return true;
}

// The wording depends on two things: whether any kit failed, and whether any succeeded. One
// success and one failure give the "Some of the kits" text, with only the failed file named.
void KVKitImporter::showNotice(const BatchResult &result) const
{
    const int total = int(result.imported.size() + result.unreadable.size());
    Alert alert;
    alert.style = result.unreadable.isEmpty() ? Alert::Informational : Alert::Warning;
    if (result.unreadable.isEmpty()) {
        alert.messageText = KVTessakitStrings::dialog(
            total == 1 ? QStringLiteral("The kit was successfully imported. WARNING: please back up your original kit file.")
                       : QStringLiteral("The kits were successfully imported. WARNING: please back up your original kit files."));
        alert.informativeText = KVTessakitStrings::dialog(QStringLiteral(
            "Keep a copy of your kit files: a kit file that is lost cannot be downloaded again from the designer's web site."));
    } else {
        // Never call the batch imported when part of it was not: name what could not be read.
        alert.messageText = KVTessakitStrings::dialog(result.imported.isEmpty()
                                                          ? (total == 1 ? QStringLiteral("The kit could not be imported.")
                                                                        : QStringLiteral("The kits could not be imported."))
                                                          : QStringLiteral("Some of the kits could not be imported."));
        alert.informativeText = KVTessakitStrings::dialog(QStringLiteral("These kit files could not be read: %@"))
                                    .replace(QStringLiteral("%@"), fileNamesForNotice(result.unreadable));
    }
    alert.buttons = {KVTessakitStrings::dialog(QStringLiteral("OK"))};
    QWidget *window = m_window ? m_window() : nullptr;
    // The callback is empty because the alert has a single button and no answer to act on.
    if (window)
        alert.beginSheet(window, [](Alert::Answer) {});
    else
        alert.runModal();
}

// An empty source means that the kit already lies at libraryKitPath and is indexed in place,
// without a copy. On failure the result is null and problem, if given, receives the reason. The
// store is changed but not saved, so the caller must call save afterwards.
RecordPtr KVKitImporter::importTessakitAtPath(const QString &source, const QString &libraryKitPath, bool showProgress,
                                              int index, int count, QString *problem)
{
    auto fail = [problem](const QString &reason) {
        if (problem)
            *problem = reason;
        return RecordPtr();
    };
    if (!m_library.store())
        return fail(QStringLiteral("the kit library cannot be opened"));
    TessakitFile kit;
    if (!kit.readFromURL(kitURL(source.isEmpty() ? libraryKitPath : source)))
        return fail(kit.errorString());
    // The identifier is what finds older copies of a kit, so a kit without one is refused; one
    // made only of spaces counts as missing.
    if (kit.info().UUID.trimmed().isEmpty())
        return fail(QStringLiteral("the kit has no identifier"));

    QWidget *window = m_window ? m_window() : nullptr;
    VLProgressWindow *progress = nullptr;
    if (showProgress) {
        const int n = int(kit.objects().size());
        // Two steps more than there are graphics: one for the copy and one for the end. For 3
        // graphics the range is 5; the copy sets 1, the graphics 2 to 4, and the end 5.
        progress = VLProgressWindow::startProgressWindowWithTitle(QString(), n + 2, window);
        const QString name = kit.info().name;
        if (count < 2)
            progress->setMessage(KVTessakitStrings::view(QStringLiteral("Importing %@\u2026")).replace(QStringLiteral("%@"), name));
        else
            progress->setMessage(KVTessakitStrings::view(QStringLiteral("Importing %@ (%d of %d)\u2026"))
                                     .replace(QStringLiteral("%@"), name)
                                     .replace(QStringLiteral("%d of %d"), QStringLiteral("%1 of %2").arg(index + 1).arg(count)));
    }
    // Closes the progress window on each return below, the failures included.
    struct EndProgress {
        VLProgressWindow *progress;
        ~EndProgress()
        {
            if (progress)
                progress->endProgressWindow();
        }
    } endProgress{progress};

    // The copy first, checked, so that nothing of the old kit goes before the new one is in place.
    const TessakitFile *indexed = &kit;
    TessakitFile copy;
    if (!source.isEmpty()) {
        QString reason;
        if (!KVKitPackageCopier::copy(kit, libraryKitPath, m_limits, &reason))
            return fail(reason);
        // The copy is read back and compared with the source in both its info and its objects. A
        // copy that differs is removed at once, so that a later verifyAllKits does not index it.
        if (!copy.readFromPath(libraryKitPath) || copy.info() != kit.info() || copy.objects() != kit.objects()) {
            QDir(libraryKitPath).removeRecursively();
            return fail(QStringLiteral("the copy of the kit in the library does not read as the kit"));
        }
        // From here the record is built from the copy, which is what the library will use.
        indexed = &copy;
    }
    if (progress)
        progress->setValue(1);
    RecordPtr record = indexKit(*indexed, libraryKitPath, progress);
    // Only a folder this call has made is removed. A kit indexed in place was there before and
    // stays, even though it has no record.
    if (!record) {
        if (!source.isEmpty())
            QDir(libraryKitPath).removeRecursively();
        return fail(QStringLiteral("the kit could not be added to the library"));
    }
    // Comes last, so the older records are touched only once the new one is complete.
    deleteDuplicateKitWithUID(kit.info().UUID, record);
    return record;
}

// Inserts one kit record and one object record per graphic, and collects the graphics' types,
// subtypes and colours into summary strings on the kit. Saving is left to the caller.
RecordPtr KVKitImporter::indexKit(const TessakitFile &kit, const QString &libraryKitPath, VLProgressWindow *progress)
{
    ObjectStore *store = m_library.store();
    if (!store)
        return nullptr;
    const TessakitInfo &info = kit.info();
    RecordPtr record = store->insert(KVTessakitModel::KitEntity);
    if (!record)
        return nullptr;
    record->setValue(K::UID, info.UUID);
    record->setValue(K::name, info.name.isNull() ? QString(QLatin1String("")) : info.name);
    // Only the folder's name is stored; the full path is worked out again through
    // KVKitPaths::kitFolder when needed.
    record->setValue(K::filename, lastPathComponent(libraryKitPath));
    // The designer's name is preferred, then the contact's name.
    const QString author = !info.designerName.isEmpty() ? info.designerName
                           : !info.designerContactName.isEmpty() ? info.designerContactName
                                                                  : QString(QLatin1String(""));
    record->setValue(K::author, author);
    record->setValue(K::kitType, englishNameForKitType(info.kitType));
    record->setValue(K::kitSize, kitSizeString(info.kitSize));
    record->setValue(K::kitDescription, info.description.isNull() ? QString(QLatin1String("")) : info.description);
    record->setValue(K::tagString, KVTessakitLibraryStore::combinedStringFromArray(info.tags));

    QStringList types, subtypes, primaries, secondaries;
    const QList<TessakitObject> &objects = kit.objects();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const TessakitObject &graphic = objects[i];
        if (progress)
            progress->setValue(double(i + 2));
        RecordPtr object = store->insert(KVTessakitModel::ObjectEntity);
        // One graphic that cannot be inserted gives up the whole kit, so no kit is reported as
        // indexed with some graphics absent.
        if (!object) {
            store->remove(record);
            return nullptr;
        }
        const QString type = display(graphic.type);
        const QString primary = display(graphic.primaryColorName);
        // Made here rather than read from the kit, so it does not tie a graphic to its record from
        // an earlier import.
        object->setValue(O::UID, UUIDString());
        object->setValue(O::filename, graphic.filename);
        object->setValue(O::name, graphic.name.isNull() ? QString(QLatin1String("")) : graphic.name);
        object->setValue(O::type, type);
        if (!graphic.subtype.isNull())
            object->setValue(O::subtype, display(graphic.subtype));
        object->setValue(O::orientation, display(graphic.orientation));
        object->setValue(O::paperType, display(graphic.paperType));
        object->setValue(O::numberOfPictures, QString::number(graphic.numberOfPictures));
        object->setValue(O::tagString, KVTessakitLibraryStore::combinedStringFromArray(graphic.tags));
        object->setValue(O::primaryColorName, primary);
        object->setValue(O::primaryColorValue, veltraneStringRepresentation(graphic.primaryColor));
        // Names and values are parallel lists: entry i of one belongs to entry i of the other.
        // Repeats are therefore kept here and dropped only in the kit's own summary.
        QStringList names, values;
        for (const QVariantMap &color : graphic.secondaryColors) {
            names.append(display(color.value(Tessakit::AOName).toString()));
            values.append(veltraneStringRepresentation(color.value(Tessakit::AOColorActual).value<QColor>()));
        }
        object->setValue(O::secondaryColorNames, KVTessakitLibraryStore::combinedStringFromArray(names));
        object->setValue(O::secondaryColorValues, KVTessakitLibraryStore::combinedStringFromArray(values));
        object->setRelated(O::kit, record);

        appendOnce(types, type);
        // The subtype is optional, so an empty one stays out of the summary, unlike type and
        // primary colour, which are added as they are.
        if (!graphic.subtype.isNull()) {
            const QString subtype = display(graphic.subtype);
            if (!subtype.isEmpty())
                appendOnce(subtypes, subtype);
        }
        appendOnce(primaries, primary);
        for (const QString &name : std::as_const(names))
            appendOnce(secondaries, name);
    }
    // Graphics of types Paper, Overlay and Paper leave Paper and Overlay here, in that order.
    record->setValue(K::typeString, KVTessakitLibraryStore::combinedStringFromArray(types));
    record->setValue(K::subtypeString, KVTessakitLibraryStore::combinedStringFromArray(subtypes));
    record->setValue(K::primaryColorString, KVTessakitLibraryStore::combinedStringFromArray(primaries));
    record->setValue(K::secondaryColorString, KVTessakitLibraryStore::combinedStringFromArray(secondaries));
    if (progress)
        progress->setValue(double(objects.size() + 2));
    return record;
}

void KVKitImporter::deleteDuplicateKitWithUID(const QString &uid, const RecordPtr &except)
{
    ObjectStore *store = m_library.store();
    if (!store || uid.isEmpty())
        return;  // an empty identifier names no kit
    const StoreFetchResult found = store->fetch({KVTessakitModel::KitEntity, StorePredicate::equals(K::UID, uid)});
    // An older record can name the same folder as the new one. That folder must not be queued, or
    // the kit just indexed would lose its files.
    const QString keep = except ? KVKitPaths::kitFolder(except->text(K::filename)) : QString();
    for (const RecordPtr &kit : found.records) {
        // The fetch can return the new record too, since it carries the same identifier.
        if (kit == except || kit->isDeleted())
            continue;
        const QString folder = KVKitPaths::kitFolder(kit->text(K::filename));
        store->remove(kit);
        // The record is removed now, but its folder only queued, as the removal is not final until
        // save succeeds.
        if (!folder.isNull() && folder != keep && !m_pendingTrash.contains(folder))
            m_pendingTrash.append(folder);
    }
}

void KVKitImporter::trashPendingFolders()
{
    const QStringList folders = m_pendingTrash;
    m_pendingTrash.clear();
    // Only real folders are passed on: one that is already gone needs nothing, and a symbolic link
    // is skipped.
    QStringList present;
    for (const QString &folder : folders)
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
            present.append(folder);
    // A replaced kit's folder must not stay: the next rebuild would index the old copy again over
    // the new one. One the Trash refuses is removed.
    for (const QString &left : Workspace::recycleFiles(present))
        if (isPathInside(left, KVKitPaths::kitsFolder()))
            QDir(left).removeRecursively();
}

// Works in both directions: records whose folder is gone are removed, then kit folders without a
// record are indexed. The list returned is fetched again whenever either step may have changed it.
QList<RecordPtr> KVKitImporter::verifyAllKits(const QList<RecordPtr> &kits)
{
    ObjectStore *store = m_library.store();
    if (!store)
        return kits;
    const QString folder = KVKitPaths::kitsFolder();
    // Hidden and system entries are listed as well, so that a record naming one is not taken for a
    // kit whose folder is gone.
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    QList<RecordPtr> list = kits;
    bool deleted = false;
    QSet<QString> known;
    for (const RecordPtr &kit : kits) {
        const QString filename = kit->text(K::filename);
        if (!names.contains(filename)) {
            store->remove(kit);
            deleted = true;
        } else {
            known.insert(filename);
        }
    }
    // The list passed in still holds the records just removed.
    if (deleted)
        list = m_library.allKits();
    VLProgressWindow *progress = nullptr;
    int indexed = 0, tried = 0;
    for (const QString &name : names) {
        if (pathExtension(name) != QLatin1String("tessakit") || known.contains(name))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        if (QFileInfo(path).isSymLink())
            continue;  // a link in the library could lead anywhere; the reader would follow it
        // The window opens at the first folder that needs indexing, so a library already in step
        // shows none. The number of kits to come is not known yet, hence the indeterminate bar.
        if (!progress) {
            progress = VLProgressWindow::startProgressWindowWithTitle(QString(), 0, m_window ? m_window() : nullptr);
            progress->setIndeterminate(true);
        }
        // tried also counts kits that fail to index, so the number shown can end up higher than
        // indexed.
        progress->setMessage(KVTessakitStrings::view(QStringLiteral("Rebuilding Tessakit Library (Kit %d)\u2026"))
                                 .replace(QStringLiteral("%d"), QString::number(++tried)));
        // The inner call shows no progress window because this method has its own; index and count
        // serve only that window's message.
        if (importTessakitAtPath(QString(), path, false, 0, 0)) {
            known.insert(name);
            ++indexed;
        }
    }
    // One save covers the whole run, and the folders of replaced duplicates are dealt with there.
    if (indexed > 0) {
        save();
        list = m_library.allKits();
    }
    if (progress)
        progress->endProgressWindow();
    return list;
}
