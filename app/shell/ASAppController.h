#pragma once
// The application controller: start-up state that the rest of the program relies on before any
// window exists. Registered defaults, the private folders and the application context they fill.
#include <QObject>
#include <QString>
#include <QVariantMap>

// No signals or slots of its own yet, so no meta-object: nothing that links the model has to link
// the preferences with it.
class ASAppController : public QObject
{
public:
    explicit ASAppController(QObject *parent = nullptr);  // becomes the context's ASSharedAppController
    ~ASAppController() override;

    // Once per process, before anything reads a preference or a folder global: registers the
    // defaults, caches the display resolution, creates the folders and has page documents that open
    // on their own get a window controller. Answers false when a folder could not be made private and
    // usable.
    static bool initialize();

    static QVariantMap registeredDefaultValues();
    static void registerDefaults();

    // Creates the temporary-files folder (private to the user) and the support folders, and sets
    // the context's ASTemporaryFilesPath and ASApplicationSupportPath.
    static bool createFolders();
    // Under the platform's cache and data locations.
    static QString temporaryFilesFolder();   // ends in a path separator
    static QString supportFolder();          // the maker's folder
    static QString applicationSupportFolder();
};
