#pragma once
// Alerts and sheets. Every question the program asks goes through one presenter, so tests can answer
// it with a script and nothing a test runs waits for a person. The default presenter shows a
// QMessageBox: application-modal for runModal, window-modal on the given window for beginSheet.
//
// Buttons are given in order, the first being the default; the answer is the index of the button
// pressed (FirstButton, SecondButton, ...). A question the user may silence carries a suppression
// check box; when it is ticked and the alert names a preference key, that boolean preference is set
// to true (and only then; an unticked box leaves the preference alone).
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct Alert {
    enum Style { Warning, Informational, Critical };
    enum Response { FirstButton = 0, SecondButton = 1, ThirdButton = 2 };

    QString messageText;
    QString informativeText;
    QStringList buttons;         // empty: one "OK" button
    Style style = Warning;
    bool showsSuppressionButton = false;
    QString suppressionTitle;    // empty: "Do not show this message again"
    QString suppressionPreferenceKey;
    // Texts from outside the program (a feed's notes, a server's reason) are shown as they stand,
    // never read as markup; the program's own texts keep the message box's usual reading.
    bool plainText = false;
    // A picture shown in place of the style's icon (the program's icon on its own sheets); null
    // keeps the style's.
    QImage icon;

    struct Answer {
        int button = FirstButton;
        bool suppressed = false;
    };

    // Shows the alert and answers at once.
    Answer runModal(QWidget *parent = nullptr) const;
    // Shows the alert as a sheet on window; done runs with the answer once the user answered (from
    // the event loop with the default presenter, possibly at once with a test's).
    void beginSheet(QWidget *window, std::function<void(Answer)> done) const;

    // What a presenter is told: the alert, the window it belongs to (null for an application-modal
    // alert) and whether it is a sheet. It calls done exactly once, now or later.
    using Presenter = std::function<void(const Alert &alert, QWidget *window, bool sheet,
                                         std::function<void(Answer)> done)>;
    // Installs a presenter; an empty one restores the default. Answers the one that was in place.
    static Presenter setPresenter(Presenter presenter);
    static void defaultPresenter(const Alert &alert, QWidget *window, bool sheet, std::function<void(Answer)> done);

private:
    void present(QWidget *window, bool sheet, std::function<void(Answer)> done) const;
};

// A scripted presenter for a scope: each alert shown is recorded and answered with the next scripted
// answer (the last one repeats; with none scripted, the first button). The previous presenter is put
// back when the scope ends.
class ScriptedAlerts
{
public:
    ScriptedAlerts();
    ~ScriptedAlerts();
    ScriptedAlerts(const ScriptedAlerts &) = delete;
    ScriptedAlerts &operator=(const ScriptedAlerts &) = delete;

    void answer(int button, bool suppressed = false) { m_script.append({button, suppressed}); }
    const QList<Alert> &shown() const { return m_shown; }
    const QList<bool> &shownAsSheet() const { return m_sheets; }
    // While deferred, sheets wait until answerPending() instead of being answered at once.
    void setDeferSheets(bool defer) { m_deferSheets = defer; }
    bool hasPendingSheet() const { return !m_pending.isEmpty(); }
    void answerPending();

private:
    Alert::Presenter m_previous;
    QList<Alert::Answer> m_script;
    qsizetype m_next = 0;
    QList<Alert> m_shown;
    QList<bool> m_sheets;
    bool m_deferSheets = false;
    QList<std::function<void()>> m_pending;
    Alert::Answer nextAnswer();
};
