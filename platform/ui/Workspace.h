#pragma once
// Opening outside things for the user: a web address in the default browser. Only http and https
// addresses are opened; anything else (a file, a script, a custom scheme) is refused, whatever text
// it came from. Tests install an opener that records instead.
#include <QUrl>

#include <functional>

namespace Workspace {

// Answers false, opening nothing, for an address that is not http or https or when the browser
// could not be started.
bool openURL(const QUrl &url);
bool isOpenableWebAddress(const QUrl &url);
// Replaces what opens an accepted address; an empty function puts the desktop's back.
void setURLOpener(std::function<bool(const QUrl &)> opener);

} // namespace Workspace
