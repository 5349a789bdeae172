/*
 * Routes a save panel to one process-wide presenter, or to a Qt file dialog when none is
 * installed, and turns the typed or chosen name into a full path. beginSheet wraps the caller's
 * callback together with the shared panel, and the presenter hands the answer to that wrapper.
 * Both presenters here build the path through fileNameForTypedName, so a scripted answer obeys the
 * same naming rules as the dialog's.
 */
#include "SavePanel.h"

#include "PathUtilities.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QStandardPaths>

namespace {
SavePanel::Presenter &installedPresenter()
{
    static SavePanel::Presenter presenter;
    return presenter;
}
}  // namespace

QString SavePanel::fileNameForTypedName(const QString &typed) const
{
    // The delegate goes first, so the extension check below judges the name it returns.
    QString name = userEnteredFilename ? userEnteredFilename(typed) : typed;
    if (!allowedFileTypes.isEmpty()) {
        // Only the name's extension is lower-cased: "Photo.TIFF" matches an allowed "tiff", so the
        // list's entries must be lower case to match.
        const QString extension = pathExtension(name).toLower();
        if (!allowedFileTypes.contains(extension))
            name = stringByAppendingPathExtension(name, allowedFileTypes.first());
    }
    // A full path, which is what the file dialog selects, keeps its own folder.
    if (QFileInfo(name).isAbsolute())
        return name;
    const QString folder = directory.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : directory;
    return stringByAppendingPathComponent(folder, name);
}

SavePanel::Presenter SavePanel::setPresenter(Presenter presenter)
{
    Presenter previous = installedPresenter();
    installedPresenter() = std::move(presenter);
    return previous;
}

void SavePanel::beginSheet(const std::shared_ptr<SavePanel> &panel, QWidget *window, std::function<void(Answer)> done)
{
    if (!panel)
        return;
    // The panel stays alive until it was answered, whoever holds it meanwhile.
    auto finish = [panel, done = std::move(done)](Answer answer) {
        if (done)
            done(answer);
    };
    if (const Presenter &presenter = installedPresenter())
        presenter(*panel, window, finish);
    else
        defaultPresenter(*panel, window, finish);
}

void SavePanel::defaultPresenter(SavePanel &panel, QWidget *window, std::function<void(Answer)> done)
{
    auto *dialog = new QFileDialog(window, panel.title);
    // Qt's own dialog is a widget with a grid layout, which the accessory view below needs; a
    // native one offers no such layout.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDirectory(panel.directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                   : panel.directory);
    dialog->selectFile(panel.nameFieldValue);
    if (panel.accessoryView) {
        // rowCount() is the first row after the existing ones, and the view spans all columns.
        if (auto *grid = qobject_cast<QGridLayout *>(dialog->layout()))
            grid->addWidget(panel.accessoryView, grid->rowCount(), 0, 1, grid->columnCount());
    }
    // A bare pointer is enough because the done passed by beginSheet holds the shared panel; a
    // direct caller must keep the panel alive until the answer.
    SavePanel *live = &panel;
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, live, done](int result) {
        Answer answer;
        // The accessory belongs to whoever made it, not to the dialog that is about to go.
        if (live->accessoryView)
            live->accessoryView->setParent(nullptr);
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            answer.ok = true;
            answer.fileName = live->fileNameForTypedName(dialog->selectedFiles().first());
            answer.extensionHidden = live->extensionHidden;
        }
        done(answer);
    });
    dialog->open();
}

ScriptedSavePanels::ScriptedSavePanels()
{
    m_previous = SavePanel::setPresenter([this](SavePanel &panel, QWidget *, std::function<void(SavePanel::Answer)> done) {
        ++m_shown;
        m_names.append(panel.nameFieldValue);
        // With the script used up, an empty step is taken, which cancels.
        const Step step = m_script.isEmpty() ? Step{} : m_script.takeFirst();
        if (step.before)
            step.before(panel);
        // Read after the step acted, so changes made through the accessory view are included; the
        // name above is recorded before it.
        m_types.append(panel.allowedFileTypes);
        SavePanel::Answer answer;
        if (!step.typedName.isEmpty()) {
            answer.ok = true;
            answer.fileName = panel.fileNameForTypedName(step.typedName);
            answer.extensionHidden = step.extensionHidden;
        }
        done(answer);
    });
}

ScriptedSavePanels::~ScriptedSavePanels()
{
    // The installed presenter captures this object, so it must be replaced here. Nested scopes
    // have to end in reverse order.
    SavePanel::setPresenter(m_previous);
}
