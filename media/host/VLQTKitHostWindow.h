#pragma once
// A small host of VLQTKit's attachment views and recorder window, to try them by hand
// (scripts/run --recorder) and for the end-to-end tests: one note with a movie, a sound and a
// picture attachment, each in its view on its own tab, and the Recorder menu's "Recorder Window…"
// (Ctrl+Shift+R), whose notes ("Save As Note") land in the note's list of received files. Albumora
// itself hosts none of these.
#include "VLFileBrowserViewDelegate.h"
#include "VLRecorderWinController.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QListWidget;
class QTabWidget;
class VLAudioBrowserView;
class VLImageBrowserView;
class VLMovieBrowserView;

class VLQTKitHostWindow : public QMainWindow, public VLFileBrowserViewDelegate
{
    Q_OBJECT
public:
    explicit VLQTKitHostWindow(QWidget *parent = nullptr);
    ~VLQTKitHostWindow() override;

    VLMovieBrowserView *movieView() const { return m_movieView; }
    VLAudioBrowserView *audioView() const { return m_audioView; }
    VLImageBrowserView *imageView() const { return m_imageView; }
    QTabWidget *tabs() const { return m_tabs; }
    QAction *recorderWindowAction() const { return m_recorderWindowAction; }
    VLRecorderWinController *recorderWindow() const { return m_recorderWindow; }
    QListWidget *receivedFiles() const { return m_received; }

    void openRecorderWindow();

    void fileBrowserFileChanged(VLFileBrowserView *view) override;

private:
    QTabWidget *m_tabs;
    VLMovieBrowserView *m_movieView;
    VLAudioBrowserView *m_audioView;
    VLImageBrowserView *m_imageView;
    QListWidget *m_received;
    QAction *m_recorderWindowAction;
    QPointer<VLRecorderWinController> m_recorderWindow;
};
