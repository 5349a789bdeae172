#pragma once
// The application controller: the one object that drives the program from the process start to the
// first usable main window and back to the exit.
//
//   initialising  class initialisation (initialize: defaults, folders), then the constructor with the
//                 AutoRecover check; files asked to open are queued
//   welcome       the first half of the launch showed the welcome window (only when there is one
//                 and "SkipWelcomeWindow" is off); files are still queued
//   launched      the second half made and showed the main window and handed the queued files on
//   terminating   the quit command ran; a page-save prompt may hold it, and a prompt the user
//                 cancels puts the program back to launched
//
// Files arrive from the command line and from later starts of the program, which hand them over a
// local socket (ASInstanceChannel). Closing the main window is the same as quitting.
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include "Alert.h"
#include "SoftwareUpdater.h"
#include "VLWelcomeWindowDelegate.h"

#include <functional>

class ASWindowController;
class QAction;
class QMenu;
class HUDWindowController;
class PreferencesWindowController;
class VLWelcomeWindowController;

class ASAppController : public QObject, public SoftwareUpdaterDelegate, public VLWelcomeWindowDelegate
{
    Q_OBJECT
public:
    enum State { Initialising, Welcome, Launched, Terminating };

    // Instance initialisation: the AutoRecover check, then the context's ASSharedAppController.
    explicit ASAppController(QObject *parent = nullptr);
    ~ASAppController() override;

    // ---- Class initialisation ----

    // Once per process, before anything reads a preference or a folder global: registers the
    // defaults, caches the display resolution, creates the folders and has page documents that open
    // on their own get a window controller. Answers false when a folder could not be made private and
    // usable.
    static bool initialize();

    // The registered defaults in the order of registration, each with its kind: bool, qint64,
    // double, QString (strings and the text forms of sizes and points), QByteArray, QVariantList.
    static QList<QPair<QString, QVariant>> registeredDefaultList();
    static QVariantMap registeredDefaultValues();
    // Into the registration domain only: nothing reaches the user's preferences file.
    static void registerDefaults();

    // Creates the temporary-files folder (private to the user), the support, clip-art, templates and
    // elements folders, and sets the context's folder paths.
    static bool createFolders();
    static QString cacheFolder();
    static QString temporaryFilesFolder();   // ends in a path separator
    static QString supportFolder();          // the maker's folder
    static QString applicationSupportFolder();
    static QString documentsFolder();        // the maker's folder under the user's documents
    static QString localizedApplicationName();
    // The computer-wide support folder (clip art shared by every user); tests point it elsewhere.
    static QString systemSupportFolder();
    static void setSystemSupportFolder(const QString &folder);
    // A resource shipped beside the program ("Clip Art", "Elements"), or empty when there is none.
    static QString bundleResourcePath(const QString &name);
    // The folder of the resources shipped beside the program (bin/../share/albumora).
    static QString bundleResourceFolder();
    static void setBundleResourceFolder(const QString &folder);
    static void setupClipArtFolders();
    // Moves the shipped clip-art folders the user does not have yet into the user's clip-art folder,
    // then deletes the shipped "Clip Art". Answers false, deleting nothing shipped, when a copy failed.
    static bool moveBundledClipArt();
    static bool setupElementsFolder();

    // ---- Launch ----

    State state() const { return m_state; }
    // Offers to open or trash the page copies an abnormal end left in the temporary-files folder.
    void checkForTemporaryFiles();
    // Files the desktop, the command line or a later start asks to open: routed to the main window
    // once it exists, else kept (a later batch replaces an earlier one).
    void applicationOpenFiles(const QStringList &paths);
    QStringList filesToOpen() const { return m_filesToOpen; }
    // First half of the launch: the documents folders, then the welcome window or the second half.
    void applicationDidFinishLaunching(QObject *notification);
    // Second half: the main window, the inspectors and the queued files.
    void applicationDidFinishLaunching();
    bool didFinishLaunching() const { return m_applicationDidFinishLaunching; }
    // Shows the welcome window (a window kept from before is replaced) with the program's pictures
    // and movie; the download offer comes with it only at start-up (no sender) and only until the
    // user silenced it. Answers false when there is none to show, and the launch then goes on at
    // once.
    virtual bool openWelcomeWindowAction(QObject *sender);
    VLWelcomeWindowController *welcomeWindowController() const;
    // The welcome window's buttons: 1 and 4 the user guide, 2 the videos page, 3 the free artwork
    // page. Its close releases it and, at start-up, runs the second half of the launch.
    void welcomeWindowButtonClicked(VLWelcomeWindowController *controller, int button) override;
    void welcomeWindowDidClose(VLWelcomeWindowController *controller) override;
    // Kit files: asked about once for the batch (unless "DisableImportTessakitConfirmation"), then,
    // on the next pass, handed one by one to the kit import of the main window, whose graphics
    // drawer opens first.
    virtual void importTessakits(const QStringList &paths);
    static constexpr int ImportButtonCode = 1000;
    // The question's end: answer null when it was not asked.
    void importTessakitSheetDidEnd(const Alert::Answer *answer, int returnCode, const QStringList &paths);
    void importSelectedTessakits(const QStringList &paths);

    bool applicationShouldOpenUntitledFile() const { return false; }
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    bool validateMenuItem(const QString &action) const;

    ASWindowController *windowController() const;
    // The menu items the controller keeps: the arrange items get their key equivalents at launch,
    // the inspector item its title.
    QAction *bringToFrontMenuItem() const;
    QAction *sendToBackMenuItem() const;
    QAction *toggleInspectorMenuItem() const;

    // ---- Quit ----

    void myTerminateAction(QObject *sender);
    bool isTerminating() const { return m_isTerminating; }
    // The page-save prompt of a quit was cancelled: the program goes on running.
    void cancelTermination();
    // What ends the process at the end of a quit; QCoreApplication::quit unless a test installs
    // another.
    using Terminator = std::function<void(QObject *sender)>;
    void setTerminator(Terminator terminator) { m_terminator = std::move(terminator); }

    // ---- Inspectors ----
    // The main inspector: contextual (it follows the selection) while "Show Contextual Inspector" is
    // on, else a panel the Tools menu opens. The menu item's title says what choosing it does.
    HUDWindowController *smartInspector() const;
    void toggleContextualInspector(QObject *sender);
    // The Tools menu's items carry a tool tag (their data): the standalone inspectors take it while
    // the main inspector is hidden, else the main inspector shows that tool, or collapses or expands
    // when it shows it already.
    void inspectorToolsAction(int toolTag);
    QMenu *inspectorToolsMenu() const;

    // Standalone inspectors (ASStandaloneInspectors), in the order they were made; each closes itself
    // and leaves the list. The list exists once the first one was made or restored.
    static constexpr int NewStandaloneToolTag = 2;
    // The menu command: one more, on the dimensions tool, below the last one or at the top right of
    // the screen (or where "Standalone Inspector Location" says).
    void newStandaloneInspector(QObject *sender);
    // One more on the tool at the origin (the top-left corner of its window), as restored at launch.
    HUDWindowController *newStandaloneInspector(int toolTag, const QPointF &origin);
    QList<HUDWindowController *> standaloneInspectors() const;
    bool hasStandaloneInspectorList() const { return m_hasStandaloneInspectorList; }
    void restoreStandaloneInspectors();
    // Where a standalone inspector goes when nothing says otherwise: 285 points in from the right
    // edge of the main screen's visible area and 160 points down from its top.
    static QPointF topRightInspectorOrigin();
    // How far a new standalone inspector sits below the previous one.
    static constexpr double StandaloneInspectorSpacing = 149.0;

    // ---- Preferred printer ----
    // Items 0 and 1 stay (the system's default printer and a separator); then one item per printer
    // name. "Preferred Printer" 0 is the default printer, n the n-th name (item n + 1).
    QMenu *preferredPrinterMenu() const;
    void buildPreferredPrinterMenu();
    void preferredPrinterAction(QAction *item);

    // ---- Preferences ----
    // The Preferences command: the window (made on first use), on the pane it showed last, or on
    // General the first time.
    void showPrefsPanel(QObject *sender);
    // The window on the pane of that identifier ("DisplayPrefs" from the edit area's resolution
    // pop-up).
    void selectPrefPaneNamed(const QString &identifier);
    // Makes the window once, with the program's panes, and keeps it until the controller goes.
    void createPrefsWindow();
    // Null until the first Preferences command or pane request.
    PreferencesWindowController *prefsWindow() const;

    // ---- Help ----
    // The Help menu's command: tag 1 opens the support page in the browser; any other tag (and 0,
    // which the welcome window's guide buttons send) opens the user guide in the desktop's document
    // viewer, or tells the user why it cannot.
    void myShowHelp(int tag);
    static constexpr int SupportHelpTag = 1;
    // The web pages the help and welcome commands open: settings of the program's strings table
    // "Miscellaneous", looked up with the default address as the key.
    static QUrl supportPageAddress();
    static QUrl videosPageAddress();
    static QUrl artworkPageAddress();
    // The user guide the build makes ("Albumora.pdf" among the program's installed files), or
    // empty when it is not installed.
    static QString userGuidePath();

    // ---- Software update ----
    // The launch's policy: the first launch asks whether to check; later launches check when more
    // than "Update Frequency" days have passed since the last check. With no configured updater
    // nothing can be checked, and only the first-launch flags change.
    void runUpdatePolicy();
    // The menu command (sender set) and the automatic check (null).
    void checkForAppUpdates(QObject *sender);
    bool isManualUpdateCheck() const { return m_manualUpdateCheck; }
    void updaterDidFindValidUpdate(const QString &version) override;
    void updaterDidNotFindUpdate() override;
    // The updater is about to restart the program: nothing needs preparing.
    void prepareForUpdate() {}
    // The major version of a version string: the integer before the first ".".
    static int majorVersion(const QString &version);
    // The program's own version (its "CFBundleVersion").
    static QString bundleVersion();
    // Seconds since the first instant of 2001 (UTC), the form "Last Checked For Updates" keeps;
    // tests set the clock.
    using Clock = std::function<double()>;
    static double currentTime();
    static void setClock(Clock clock);
    // The update feed's address: an install setting (ALBUMORA_UPDATE_FEED when the program is
    // built), empty by default, in which case nothing is ever looked up; tests set their own.
    static QString updateFeedAddress();
    static void setUpdateFeedAddress(const QString &address);
    // With a feed address and no configured updater yet, installs the feed's updater and the major
    // version check on the same feed. Answers whether a feed updater was installed.
    static bool installFeedUpdater();

private:
    void buildMainMenu();
    void addStandaloneInspector(HUDWindowController *inspector);
    void publishStandaloneInspectors();
    void routeFiles(const QStringList &paths);
    void createDocumentsFolders();

    State m_state = Initialising;
    bool m_isTerminating = false;
    bool m_applicationDidFinishLaunching = false;
    QStringList m_filesToOpen;
    QPointer<ASWindowController> m_windowController;
    QPointer<HUDWindowController> m_smartInspector;
    QList<QPointer<HUDWindowController>> m_standaloneInspectors;
    bool m_hasStandaloneInspectorList = false;
    bool m_manualUpdateCheck = false;
    QPointer<QMenu> m_inspectorToolsMenu;
    QPointer<QMenu> m_preferredPrinterMenu;
    Terminator m_terminator;
    QPointer<QAction> m_bringToFrontMenuItem;
    QPointer<QAction> m_sendToBackMenuItem;
    QPointer<QAction> m_toggleInspectorMenuItem;
    QPointer<VLWelcomeWindowController> m_welcomeWindowController;
    QPointer<PreferencesWindowController> m_prefsWindow;  // a child of the controller
};
