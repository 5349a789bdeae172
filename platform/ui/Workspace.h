#pragma once
// Opening outside things for the user: a web address in the default browser, an installed document
// in its viewer. Only http and https addresses are opened; anything else (a file, a script, a custom scheme) is refused, whatever text
// it came from. Tests install an opener that records instead.
//
// Moving files and folders to the Trash (the desktop's trash can, under $XDG_DATA_HOME/Trash for the
// home's own disk). Each item is moved on its own and reported on its own: a folder that could not be
// moved stays where it was. Tests may install a recycler that records or refuses instead.
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace Workspace {

// Answers false, opening nothing, for an address that is not http or https or when the browser
// could not be started.
bool openURL(const QUrl &url);
bool isOpenableWebAddress(const QUrl &url);
// Opens a document the program installed (the user guide) in the desktop's viewer for its kind.
// Only a regular file that lies inside installedFolder once links are resolved is opened; anything
// else answers false and opens nothing, so a path from elsewhere cannot reach the desktop's
// opener through this call.
bool openInstalledFile(const QString &path, const QString &installedFolder);
// Replaces what opens an accepted address or installed file (as a file address); an empty function
// puts the desktop's back.
void setURLOpener(std::function<bool(const QUrl &)> opener);

// Moves each path to the Trash; answers the paths that are still where they were (empty: every one
// moved). A path that does not exist counts as not moved.
QStringList recycleFiles(const QStringList &paths);
// Replaces what moves one path to the Trash (true: moved); an empty function puts the desktop's back.
void setRecycler(std::function<bool(const QString &path)> recycler);

} // namespace Workspace
