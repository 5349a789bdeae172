#pragma once
// The save panel, shown as a sheet on a window through one presenter, so tests answer it with a script
// and nothing a test runs waits for a person. The panel is a live object while it is open: an accessory
// view may change its allowed file types, and a delegate may change the name the user typed.
//
// The file name it answers is the folder joined with the typed name after the delegate had it; when
// file types are allowed and the name has none of them, the first is appended.
#include <QString>
#include <QStringList>
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

class SavePanel
{
public:
    struct Answer {
        bool ok = false;
        QString fileName;          // the chosen path
        bool extensionHidden = false;
    };

    QString title;
    QString directory;             // the folder the panel opens in
    QString nameFieldValue;        // the proposed name
    QStringList allowedFileTypes;  // extensions without the dot; empty: any
    bool canSelectHiddenExtension = false;
    bool extensionHidden = false;
    QPointer<QWidget> accessoryView;  // not owned; shown below the file list
    // The save-panel delegate's say on the typed name (confirmed or not); empty: the name stays.
    std::function<QString(const QString &name)> userEnteredFilename;

    // The path for a typed name: the delegate's name in the folder, with the first allowed extension
    // appended when the name has none of the allowed ones.
    QString fileNameForTypedName(const QString &typed) const;

    // Shows the panel as a sheet on window; done runs once with the answer.
    static void beginSheet(const std::shared_ptr<SavePanel> &panel, QWidget *window, std::function<void(Answer)> done);

    // A presenter gets the open panel and the window; it calls done exactly once, now or later.
    using Presenter = std::function<void(SavePanel &panel, QWidget *window, std::function<void(Answer)> done)>;
    static Presenter setPresenter(Presenter presenter);
    static void defaultPresenter(SavePanel &panel, QWidget *window, std::function<void(Answer)> done);
};

// A scripted presenter for a scope: each panel shown is recorded (a copy of what it showed, and the
// live panel while it is open) and answered by the next scripted step, which may first act on the
// panel (choose items in its accessory view) and then types a name or cancels.
class ScriptedSavePanels
{
public:
    struct Step {
        std::function<void(SavePanel &panel)> before;  // may be empty
        QString typedName;                             // empty: Cancel
        bool extensionHidden = false;
    };
    ScriptedSavePanels();
    ~ScriptedSavePanels();
    ScriptedSavePanels(const ScriptedSavePanels &) = delete;
    ScriptedSavePanels &operator=(const ScriptedSavePanels &) = delete;

    void answer(const Step &step) { m_script.append(step); }
    int shownCount() const { return m_shown; }
    // The allowed types and the proposed name each panel had when it was answered.
    const QList<QStringList> &allowedTypesWhenAnswered() const { return m_types; }
    const QStringList &proposedNames() const { return m_names; }

private:
    SavePanel::Presenter m_previous;
    QList<Step> m_script;
    int m_shown = 0;
    QList<QStringList> m_types;
    QStringList m_names;
};
