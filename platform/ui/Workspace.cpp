/*
 * Opens web addresses and installed files with the desktop's handler and moves files to the trash.
 * Each action checks its input first and then uses the function set by setURLOpener or
 * setRecycler, or Qt's own service while none is set.
 */
#include "Workspace.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A static inside the function is built at first use, so it is ready whenever a caller sets or
// reads it.
std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> installed;
    return installed;
}

std::function<bool(const QString &)> &recycler()
{
    static std::function<bool(const QString &)> installed;
    return installed;
}
}  // namespace

namespace Workspace {

bool isOpenableWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool openURL(const QUrl &url)
{
    if (!isOpenableWebAddress(url))
        return false;
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

bool openInstalledFile(const QString &path, const QString &installedFolder)
{
    if (path.isEmpty() || installedFolder.isEmpty())
        return false;
    // Canonical paths resolve links and "..", so a link in the folder that leads outside is
    // refused below; a path that does not exist gives an empty string.
    const QString folder = QFileInfo(installedFolder).canonicalFilePath();
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (folder.isEmpty() || canonical.isEmpty() || !QFileInfo(canonical).isFile())
        return false;
    // The slash ends the folder's name: without it, /opt/app would also match /opt/application/x.
    if (!canonical.startsWith(folder + QLatin1Char('/')))
        return false;
    const QUrl url = QUrl::fromLocalFile(canonical);
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setURLOpener(std::function<bool(const QUrl &)> open)
{
    opener() = std::move(open);
}

QStringList recycleFiles(const QStringList &paths)
{
    QStringList left;
    for (const QString &path : paths) {
        const QFileInfo item(path);
        // exists() follows links, so a link whose target is gone needs the second test to be
        // recycled itself.
        if (!item.exists() && !item.isSymLink()) {
            left.append(path);
            continue;
        }
        const bool moved = recycler() ? recycler()(path) : QFile::moveToTrash(path);
        if (!moved)
            left.append(path);
    }
    return left;
}

void setRecycler(std::function<bool(const QString &)> recycle)
{
    recycler() = std::move(recycle);
}

} // namespace Workspace
