/*
 * Puts a question to the user through one replaceable callback and hands back the button pressed
 * and the state of the suppression box. Modal calls and sheets both pass through present(), which
 * stores the preference before the caller hears the answer. With no presenter installed, a
 * QMessageBox asks. ScriptedAlerts installs itself for its lifetime and restores the presenter
 * before it, so nested scopes must end in reverse order.
 */
#include "Alert.h"

#include "UserDefaults.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace {
Alert::Presenter &installedPresenter()
{
    static Alert::Presenter presenter;
    return presenter;
}

QMessageBox::Icon iconFor(Alert::Style style)
{
    switch (style) {
    case Alert::Informational: return QMessageBox::Information;
    case Alert::Critical: return QMessageBox::Critical;
    default: return QMessageBox::Warning;
    }
}
}  // namespace

Alert::Presenter Alert::setPresenter(Presenter presenter)
{
    Presenter previous = installedPresenter();
    installedPresenter() = std::move(presenter);
    return previous;
}

void Alert::present(QWidget *window, bool sheet, std::function<void(Answer)> done) const
{
    // The preference is the alert's own business, so every presenter, scripted or not, sets it alike.
    const QString key = showsSuppressionButton ? suppressionPreferenceKey : QString();
    // Captures the key and the callback by value, since a sheet may be answered after the Alert is
    // gone. Without a check box the key is empty, so nothing is stored whatever the presenter
    // reports.
    auto finish = [key, done = std::move(done)](Answer answer) {
        if (answer.suppressed && !key.isEmpty())
            UserDefaults::standardUserDefaults().setBool(true, key);
        if (done)
            done(answer);
    };
    if (const Presenter &presenter = installedPresenter())
        presenter(*this, window, sheet, finish);
    else
        defaultPresenter(*this, window, sheet, finish);
}

Alert::Answer Alert::runModal(QWidget *parent) const
{
    // Filled through a reference to this local, so a presenter must call done before it returns
    // when sheet is false; the default one does so by blocking in exec().
    Answer result;
    present(parent, false, [&result](Answer answer) { result = answer; });
    return result;
}

void Alert::beginSheet(QWidget *window, std::function<void(Answer)> done) const
{
    present(window, true, std::move(done));
}

void Alert::defaultPresenter(const Alert &alert, QWidget *window, bool sheet, std::function<void(Answer)> done)
{
    auto *box = new QMessageBox(iconFor(alert.style), QString(), alert.messageText, QMessageBox::NoButton, window);
    if (!alert.icon.isNull())
        box->setIconPixmap(QPixmap::fromImage(alert.icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    box->setInformativeText(alert.informativeText);
    if (alert.plainText) {
        box->setTextFormat(Qt::PlainText);
        // The informative text has a label of its own, which the box's format does not reach.
        if (auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
    }
    const QStringList titles = alert.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : alert.buttons;
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QPushButton *button = box->addButton(titles.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        if (i == 0)
            box->setDefaultButton(button);
        buttons.append(button);
    }
    if (alert.showsSuppressionButton) {
        const QString title = alert.suppressionTitle.isEmpty() ? QStringLiteral("Do not show this message again")
                                                               : alert.suppressionTitle;
        box->setCheckBox(new QCheckBox(title, box));
    }
    auto answerOf = [box, buttons]() {
        Answer answer;
        // indexOf() gives -1 if no listed button was clicked; that is raised to 0, the first
        // button.
        answer.button = int(qMax<qsizetype>(0, buttons.indexOf(box->clickedButton())));
        answer.suppressed = box->checkBox() && box->checkBox()->isChecked();
        return answer;
    };
    // A sheet asked for without a window falls through to the application-modal box.
    if (sheet && window) {
        box->setWindowModality(Qt::WindowModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QMessageBox::finished, box, [answerOf, done]() { done(answerOf()); });
        box->open();
        return;
    }
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    // Read before the box is deleted, since answerOf() asks the box.
    const Answer answer = answerOf();
    delete box;
    done(answer);
}

ScriptedAlerts::ScriptedAlerts()
{
    m_previous = Alert::setPresenter([this](const Alert &alert, QWidget *, bool sheet, std::function<void(Alert::Answer)> done) {
        m_shown.append(alert);
        m_sheets.append(sheet);
        const Alert::Answer answer = nextAnswer();
        if (sheet && m_deferSheets)
            m_pending.append([done, answer]() { done(answer); });
        else
            done(answer);
    });
}

ScriptedAlerts::~ScriptedAlerts()
{
    Alert::setPresenter(m_previous);
}

Alert::Answer ScriptedAlerts::nextAnswer()
{
    if (m_script.isEmpty())
        return {};
    // Past the end the last answer repeats: with two scripted, three alerts take entries 0, 1 and
    // 1.
    const Alert::Answer answer = m_script.at(qMin(m_next, m_script.size() - 1));
    ++m_next;
    return answer;
}

void ScriptedAlerts::answerPending()
{
    // The list is emptied first, so a sheet deferred while these callbacks run waits for the next
    // call.
    const auto pending = std::exchange(m_pending, {});
    for (const auto &work : pending)
        work();
}
