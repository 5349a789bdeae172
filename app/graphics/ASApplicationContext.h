#pragma once
// The process-wide state of the program in one object, and every piece of it under one Scope.
//
// The fields are what the layers below the shell read: the private folders the application
// controller sets at start-up, the resolution images are prepared at for the screen, the objects that
// exist once per process (the main window controller, the inspectors), the print system in force, and
// the text editor that standalone text boxes share. They keep the names the rest of the program knows
// them by. The graphics layer is the lowest layer that reads any of them, so the object is declared
// here; the objects of higher layers are only held, by pointers to classes or interfaces that those
// layers declare and include themselves.
//
// A higher layer keeps its own process-wide state in a part: a default-constructible struct of its
// own, reached with part<T>() and made on first use. Parts belong to the context, so they come and go
// with it like the fields.
//
// There is one current context. The program uses the one made at start-up for its whole run; a test
// makes its own with Scope, which puts a fresh context in force (every field at its default, no parts)
// and gives the previous one back when it ends, so no test has to save and restore single values by
// hand.
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

class ASDocument;
class ASInspectorHost;
class ASPrintSystem;
class ASWindowHost;
class TextView;

struct ASApplicationContext {
    ASWindowHost *ASSharedWindowController = nullptr;    // the main window controller; null until launched
    ASInspectorHost *ASSmartInspector = nullptr;         // the main inspector; null until launched
    QList<ASInspectorHost *> ASStandaloneInspectors;     // the standalone inspectors, in list order

    QString ASTemporaryFilesPath;      // temporary-files folder, ending in a path separator
    QString ASApplicationSupportPath;  // the per-application support folder
    double ASImageDisplayDPI = 150.0;  // resolution images are prepared at for the screen ("Image Quality")
    QString ASPendingOpenFilePath;     // a page file asked to open before the main window existed
    bool ASAllowPagePreviewWhileLoading = true;  // false while pages open off screen
    bool ASPrintingCalibrationPage = false;      // the next print is the calibration page

    // The print system a test installed in place of the platform's; null for the platform's.
    ASPrintSystem *installedPrintSystem = nullptr;
    // The text editor standalone text boxes share, and whether a box is editing with it. The canvas
    // that hosts it may take it down with itself; the guarded pointer then lets the next box build a
    // new one.
    QPointer<TextView> sharedTextEditor;
    bool sharedTextEditorInUse = false;

    // Makes the window controller of a page document that opens on its own; the shell installs it.
    // Without one such a document has no window controller.
    std::function<void(ASDocument *)> makeWindowControllerForDocument;

    // The part of type T of this context, made on first use.
    template <typename T>
    T &part()
    {
        std::shared_ptr<void> &held = m_parts[std::type_index(typeid(T))];
        if (!held)
            held = std::make_shared<T>();
        return *static_cast<T *>(held.get());
    }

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

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_parts;
};
