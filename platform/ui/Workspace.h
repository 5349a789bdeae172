#pragma once
// Opening outside things for the user: a web address in the default browser, an installed document
// in its viewer. Only http and https addresses are opened; anything else (a file, a script, a custom scheme) is refused, whatever text
// it came from. Tests install an opener that records instead.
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

} // namespace Workspace
