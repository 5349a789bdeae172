#pragma once
// Open panels. Like alerts, every panel that asks the user for files goes through one presenter, so
// tests answer it with a script and nothing a test runs waits for a person. The default presenter
// shows a file dialog, window-modal on the given window.
//
// The answer is a return code (1 OK, 0 Cancel) and the chosen paths, empty on Cancel.
//
// Accessory: a view of the caller's (choices that go with the files, such as copy or link) shown at
// the bottom of the panel while it is open. The panel borrows it: when the panel closes the view is
// hidden and given back to the parent it had, so the caller reads its choices in done and keeps it
// for the next time. The desktop's own dialog takes no views of ours, so the panel is always our own
// file dialog.
//
// Packages: some of the program's files are folders (a kit file is a folder named "….tessakit").
// Folders whose extension is listed in packageExtensions are chosen like files: opening one (a double
// click, or Open with it selected) answers it instead of entering it, and it can be chosen with other
// files. Other folders are entered as usual.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct OpenPanel {
    enum ReturnCode { Cancel = 0, OK = 1 };

    QString title;
    QStringList nameFilters;  // e.g. "Images (*.png *.jpg)"; empty: every file
    bool allowsMultipleSelection = true;
    bool canChooseDirectories = false;
    QStringList packageExtensions;  // without the dot, compared ignoring case: {"tessakit"}
    QWidget *accessoryView = nullptr;  // not owned; see above

    // Whether path is a folder that the panel chooses as a file.
    bool isPackage(const QString &path) const;

    // Shows the panel as a sheet on window; done runs once with the answer (from the event loop with
    // the default presenter, possibly at once with a test's).
    void beginSheet(QWidget *window, std::function<void(int returnCode, const QStringList &paths)> done) const;

    using Presenter = std::function<void(const OpenPanel &panel, QWidget *window,
                                         std::function<void(int returnCode, const QStringList &paths)> done)>;
    // Installs a presenter; an empty one restores the default. Answers the one that was in place.
    static Presenter setPresenter(Presenter presenter);
    static void defaultPresenter(const OpenPanel &panel, QWidget *window,
                                 std::function<void(int returnCode, const QStringList &paths)> done);
};

// A scripted presenter for a scope: each panel shown is recorded and answered with the next scripted
// paths (an empty list answers Cancel; with none scripted every panel is cancelled). The previous
// presenter is put back when the scope ends.
class ScriptedOpenPanels
{
public:
    ScriptedOpenPanels();
    ~ScriptedOpenPanels();
    ScriptedOpenPanels(const ScriptedOpenPanels &) = delete;
    ScriptedOpenPanels &operator=(const ScriptedOpenPanels &) = delete;

    void answer(const QStringList &paths) { m_script.append(paths); }
    const QList<OpenPanel> &shown() const { return m_shown; }

private:
    OpenPanel::Presenter m_previous;
    QList<QStringList> m_script;
    qsizetype m_next = 0;
    QList<OpenPanel> m_shown;
};
