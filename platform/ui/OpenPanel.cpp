#include "OpenPanel.h"

#include <QFileDialog>

#include <memory>

namespace {

OpenPanel::Presenter &installedPresenter()
{
    static OpenPanel::Presenter presenter;
    return presenter;
}

}  // namespace

OpenPanel::Presenter OpenPanel::setPresenter(Presenter presenter)
{
    Presenter previous = installedPresenter();
    installedPresenter() = std::move(presenter);
    return previous;
}

void OpenPanel::beginSheet(QWidget *window, std::function<void(int, const QStringList &)> done) const
{
    if (const Presenter &presenter = installedPresenter())
        presenter(*this, window, std::move(done));
    else
        defaultPresenter(*this, window, std::move(done));
}

void OpenPanel::defaultPresenter(const OpenPanel &panel, QWidget *window, std::function<void(int, const QStringList &)> done)
{
    auto *dialog = new QFileDialog(window, panel.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // A folder among the chosen files is taken as a whole; a dialog of folders only cannot mix.
    dialog->setFileMode(panel.canChooseDirectories && !panel.allowsMultipleSelection ? QFileDialog::Directory
                        : panel.allowsMultipleSelection                               ? QFileDialog::ExistingFiles
                                                                                      : QFileDialog::ExistingFile);
    if (!panel.nameFilters.isEmpty())
        dialog->setNameFilters(panel.nameFilters);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done, answered](int result) {
        if (*answered)
            return;
        *answered = true;
        done(result == QDialog::Accepted ? OK : Cancel, result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    dialog->open();
}

ScriptedOpenPanels::ScriptedOpenPanels()
{
    m_previous = OpenPanel::setPresenter([this](const OpenPanel &panel, QWidget *, std::function<void(int, const QStringList &)> done) {
        m_shown.append(panel);
        const QStringList paths = m_next < m_script.size() ? m_script.at(m_next++) : QStringList();
        done(paths.isEmpty() ? OpenPanel::Cancel : OpenPanel::OK, paths);
    });
}

ScriptedOpenPanels::~ScriptedOpenPanels()
{
    OpenPanel::setPresenter(std::move(m_previous));
}
