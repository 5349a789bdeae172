#pragma once
// A command that reached no object able to carry it out: a menu item, toolbar item or key whose
// receiver is missing or has no command of that name. That is a fault of the program, never of the
// user, so it is never passed over in silence:
// - a release build beeps and logs the command's name, and the program goes on;
// - a debug build (the one the tests run) stops with the command's name, so a test that reaches a
//   command nobody receives fails at that point.
// A test that checks the reporting itself installs a handler of its own for its scope.
#include <QString>
#include <functional>

namespace MissingReceiver {

// Reports that `action` ("bringForward:", "createTextBoxAction:") reached no receiver.
void report(const QString &action);

using Handler = std::function<void(const QString &action)>;
// Installs a handler in place of the build's own reaction; an empty one restores it. Answers the
// handler that was in place.
Handler setHandler(Handler handler);

}  // namespace MissingReceiver
