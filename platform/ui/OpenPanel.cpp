#include "OpenPanel.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QPointer>
#include <QItemSelectionModel>
#include <QLineEdit>

#include <memory>

namespace {

// The file dialog with package folders chosen as files. Qt's own dialog enters every folder and
// leaves folders out of a file selection, so the two places where that happens are caught: entering
// a package answers it, and Open with packages selected in the view answers them.
class PackageFileDialog : public QFileDialog
{
public:
    PackageFileDialog(QWidget *parent, const OpenPanel &panel) : QFileDialog(parent, panel.title), m_panel(panel)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);  // the desktop's dialog knows nothing of packages
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString &folder) {
            if (!m_answering && m_panel.isPackage(folder))
                answer({folder});
        });
        // Qt leaves folders out of the name field, which would keep Open disabled with only packages
        // selected: the field shows them as it shows files.
        for (QAbstractItemView *view : findChildren<QAbstractItemView *>())
            if (view->selectionModel())
                connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showSelectedPackages(); });
    }

    std::function<void(int, const QStringList &)> done;

    void accept() override
    {
        const QStringList chosen = selectedInView();
        bool packages = false;
        for (const QString &path : chosen)
            packages = packages || m_panel.isPackage(path);
        if (packages) {
            answer(chosen);
            return;
        }
        QFileDialog::accept();
    }

    void answer(int code, const QStringList &paths)
    {
        if (m_answered)
            return;
        m_answered = true;
        if (done)
            done(code, paths);
    }

private:
    void showSelectedPackages()
    {
        const QStringList chosen = selectedInView();
        QStringList names;
        bool packages = false;
        for (const QString &path : chosen) {
            packages = packages || m_panel.isPackage(path);
            names.append(QLatin1Char('"') + QFileInfo(path).fileName() + QLatin1Char('"'));
        }
        auto *field = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!packages || !field)
            return;
        field->setText(names.size() == 1 ? QFileInfo(chosen.first()).fileName() : names.join(QLatin1Char(' ')));
    }

    void answer(const QStringList &paths)
    {
        m_answering = true;
        answer(OpenPanel::OK, paths);
        QDialog::done(QDialog::Accepted);  // not QFileDialog::accept: that would enter the folder
    }

    // What is selected in the file list: plain files and packages, in the view's order.
    QStringList selectedInView() const
    {
        const auto *model = findChild<QFileSystemModel *>();
        QStringList paths;
        if (!model)
            return paths;
        for (const QAbstractItemView *view : findChildren<QAbstractItemView *>()) {
            if (view->model() != model || !view->isVisible() || !view->selectionModel())
                continue;
            for (const QModelIndex &index : view->selectionModel()->selectedRows()) {
                const QString path = model->filePath(index);
                if (m_panel.isPackage(path) || QFileInfo(path).isFile())
                    paths.append(path);
            }
            if (!paths.isEmpty())
                break;
        }
        if (!m_panel.allowsMultipleSelection && paths.size() > 1)
            paths = paths.mid(0, 1);
        return paths;
    }

    OpenPanel m_panel;
    bool m_answered = false;
    bool m_answering = false;
};

// Shows the panel's accessory at the bottom of the dialog and gives it back when the dialog closes.
void lendAccessory(const OpenPanel &panel, QFileDialog *dialog)
{
    QWidget *accessory = panel.accessoryView;
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    if (!accessory || !grid)
        return;
    QPointer<QWidget> owner = accessory->parentWidget();
    QPointer<QWidget> lent = accessory;
    grid->addWidget(accessory, grid->rowCount(), 0, 1, grid->columnCount());
    accessory->show();
    // Given back before the dialog is deleted on close, so the accessory outlives it.
    QObject::connect(dialog, &QDialog::finished, accessory, [lent, owner] {
        if (!lent)
            return;
        lent->hide();
        lent->setParent(owner);
    });
}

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

bool OpenPanel::isPackage(const QString &path) const
{
    if (packageExtensions.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    for (const QString &extension : packageExtensions)
        if (info.suffix().compare(extension, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void OpenPanel::defaultPresenter(const OpenPanel &panel, QWidget *window, std::function<void(int, const QStringList &)> done)
{
    if (!panel.packageExtensions.isEmpty()) {
        auto *dialog = new PackageFileDialog(window, panel);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(panel.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!panel.nameFilters.isEmpty())
            dialog->setNameFilters(panel.nameFilters);
        dialog->done = std::move(done);
        lendAccessory(panel, dialog);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog](int result) {
            dialog->answer(result == QDialog::Accepted ? OK : Cancel,
                           result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
        });
        dialog->open();
        return;
    }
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
    if (panel.accessoryView)
        dialog->setOption(QFileDialog::DontUseNativeDialog, true);  // the desktop's dialog takes no views of ours
    lendAccessory(panel, dialog);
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
