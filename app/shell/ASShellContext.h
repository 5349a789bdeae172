#pragma once
// The process-wide state that only the shell reads, kept as the shell's part of the application
// context: it comes and goes with the context in force, so a test that puts its own context in place
// (ASApplicationContext::Scope) starts with every value here at its default and leaves none behind.
#include "ASApplicationContext.h"

#include <QString>

#include <functional>
#include <memory>

class ASAppController;
class ASLayersController;

struct ASShellContext {
    ASAppController *ASSharedAppController = nullptr;  // the one application controller, once initialised
    // The one Layers window controller, made by the edit area's "Edit Layers..." on first use.
    std::shared_ptr<ASLayersController> ASSharedLayersController;
    QString ASSystemClipArtPath;  // the computer-wide clip-art folder, ending in "/", or empty
    QString ASUserClipArtPath;    // the user's clip-art folder, ending in "/", or empty
    // Stand-ins a test installs: the update check's clock (seconds since 2001), the computer-wide
    // support and bundle folders, and the update feed's address. Empty: the system's.
    std::function<double()> clock;
    QString systemSupportFolder;
    QString bundleResourceFolder;
    QString updateFeedAddress;  // empty: the install setting

    // The part of the context in force.
    static ASShellContext &current() { return ASApplicationContext::current().part<ASShellContext>(); }
};
