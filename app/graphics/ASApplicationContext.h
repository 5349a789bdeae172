#pragma once
// The process-wide state of the program in one object: what the application controller sets at start-up
// (the private folders, the display resolution of images) and the objects that exist once per process
// (the application controller, the main window controller, the main inspector, the layers window).
//
// The fields keep the names the rest of the program knows them by. The graphics layer is the lowest
// layer that reads any of them, so the object is declared here; the objects of higher layers are only
// held here, by pointers to classes or interfaces that those layers declare and include themselves.
//
// There is one current context. The program uses the one made at start-up for its whole run; a test
// makes its own with Scope, which puts a fresh context in force and gives the previous one back when
// it ends, so no test has to save and restore single values by hand.
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ASAppController;
class ASDocument;
class ASInspectorHost;
class ASLayersController;
class ASWindowHost;

struct ASApplicationContext {
    ASAppController *ASSharedAppController = nullptr;    // the one application controller, once initialised
    ASWindowHost *ASSharedWindowController = nullptr;    // the main window controller; null until launched
    ASInspectorHost *ASSmartInspector = nullptr;         // the main inspector; null until launched
    ASLayersController *ASSharedLayersController = nullptr;  // the layers window; null until first used
    QList<ASInspectorHost *> ASStandaloneInspectors;     // the standalone inspectors, in list order

    QString ASTemporaryFilesPath;      // temporary-files folder, ending in a path separator
    QString ASApplicationSupportPath;  // the per-application support folder
    QString ASSystemClipArtPath;       // the computer-wide clip-art folder, ending in "/", or empty
    QString ASUserClipArtPath;         // the user's clip-art folder, ending in "/", or empty
    double ASImageDisplayDPI = 150.0;  // resolution images are prepared at for the screen ("Image Quality")
    QString ASPendingOpenFilePath;     // a page file asked to open before the main window existed
    bool ASAllowPagePreviewWhileLoading = true;  // false while pages open off screen
    bool ASCreatingFilePreview = false;          // while the open canvas is drawn into the file preview
    bool ASPrintingCalibrationPage = false;      // the next print is the calibration page

    // Makes the window controller of a page document that opens on its own; the shell installs it.
    // Without one such a document has no window controller.
    std::function<void(ASDocument *)> makeWindowControllerForDocument;

    // The context in force.
    static ASApplicationContext &current();

    // Puts a fresh context (every field at its default) in force for its lifetime.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        ASApplicationContext &context() { return *m_context; }

    private:
        std::unique_ptr<ASApplicationContext> m_context;
        ASApplicationContext *m_previous;
    };
};
