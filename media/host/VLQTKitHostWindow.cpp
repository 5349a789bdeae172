/*
 * Sets up a window with three attachment views on tabs above a list of received files, and keeps
 * track of one recorder window. The views report file changes to it as their delegate, while the
 * recorder window's news arrives through NotificationCenter. A QPointer follows the recorder
 * window, so once that is deleted the pointer reads null and the next request makes a new one.
 */
#include "VLQTKitHostWindow.h"

#include "NotificationCenter.h"
#include "VLAudioBrowserView.h"
#include "VLImageBrowserView.h"
#include "VLMovieBrowserView.h"
#include "VLRecorderWinController.h"

#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>

VLQTKitHostWindow::VLQTKitHostWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("VLQTKit"));
    auto *split = new QSplitter(Qt::Vertical, this);
    m_tabs = new QTabWidget(split);
    // The views are made without a parent; addTab() hands them to the tab widget, which then owns
    // them.
    m_movieView = new VLMovieBrowserView;
    m_audioView = new VLAudioBrowserView;
    m_imageView = new VLImageBrowserView;
    m_tabs->addTab(m_movieView, QStringLiteral("Movie"));
    m_tabs->addTab(m_audioView, QStringLiteral("Audio"));
    m_tabs->addTab(m_imageView, QStringLiteral("Picture"));
    // The casts give the list's entries one common type, which the loop needs to deduce it.
    for (VLFileBrowserView *view : {static_cast<VLFileBrowserView *>(m_movieView),
                                    static_cast<VLFileBrowserView *>(m_audioView),
                                    static_cast<VLFileBrowserView *>(m_imageView)})
        view->setDelegate(this);
    m_received = new QListWidget(split);
    // Extra height is shared 4 to 1 between the tabs and the list.
    split->setStretchFactor(0, 4);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    QMenu *recorder = menuBar()->addMenu(QStringLiteral("&Recorder"));
    m_recorderWindowAction = recorder->addAction(QStringLiteral("Recorder Window…"), this, [this] { openRecorderWindow(); });
    m_recorderWindowAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));

    NotificationCenter::defaultCenter().addObserver(
        this, VLRecorderWinController::CreateNoteWithRecordedContent, nullptr, [this](const Notification &note) {
            m_received->addItem(note.userInfo().value(QStringLiteral("temporaryFilePath")).toString());
        });
    NotificationCenter::defaultCenter().addObserver(this, VLRecorderWinController::RecorderWindowWillClose, nullptr,
                                                    [this](const Notification &note) {
        // Only the tracked window is let go here, not some other sender. deleteLater() lets it
        // finish the closing it is just announcing, where deleting it at once would pull it from
        // under its own code.
        if (note.object() == m_recorderWindow.data())
            m_recorderWindow->deleteLater();
    });
    resize(640, 620);
}

VLQTKitHostWindow::~VLQTKitHostWindow()
{
    // The callbacks use this window, so they are removed before its members go and before the
    // recorder window is deleted.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The recorder window has no parent that would delete it; if it is already gone, deleting null
    // does nothing.
    delete m_recorderWindow.data();
}

void VLQTKitHostWindow::openRecorderWindow()
{
    if (m_recorderWindow) {
        m_recorderWindow->raise();
        m_recorderWindow->activateWindow();
        return;
    }
    m_recorderWindow = new VLRecorderWinController;
}

void VLQTKitHostWindow::fileBrowserFileChanged(VLFileBrowserView *view)
{
    // The three values are filled in by one arg() call, so a file name that itself contains "%3"
    // is shown as it is. Chained calls would substitute into it.
    statusBar()->showMessage(QStringLiteral("%1: %2%3").arg(view->noun(), view->filename(),
                                                             view->isLinked() ? QStringLiteral(" (linked)") : QString()));
}
