// The Albumora executable: one running program per user. A later start hands the files it was given
// to the running program and ends; the first prepares the process-wide state, listens for later
// starts and runs the application controller's launch.
#include "ASAppController.h"
#include "ASInstanceChannel.h"
#include "ASWindowController.h"
#include "AlbumoraResources.h"
#include "FontSubstitutions.h"
#include "VLWelcomeWindowController.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {
// Takes "--screenshot PATH" out of the arguments; answers the path, or an empty one.
QString takeScreenshotOption(QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot"));
    if (at < 0 || at + 1 >= arguments.size())
        return {};
    const QString path = arguments.at(at + 1);
    arguments.remove(at, 2);
    return path;
}
}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Veltrane"));
    QApplication::setApplicationName(QStringLiteral("Albumora"));
    // The application controller decides when the program ends: closing the main window goes
    // through its quit path, which saves the page first.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList arguments = QApplication::arguments().mid(1);
    const QString screenshot = takeScreenshotOption(arguments);

    if (screenshot.isEmpty() && ASInstanceChannel::sendToRunningInstance(arguments))
        return 0;

    initAlbumoraResources();
    installFontSubstitutions();
    if (!ASAppController::initialize()) {
        QMessageBox::critical(nullptr, QStringLiteral("Albumora"),
                              QStringLiteral("Albumora could not prepare its private folders and cannot start."));
        return 1;
    }
    ASAppController controller;
    ASInstanceChannel channel;
    if (screenshot.isEmpty()) {
        QObject::connect(&channel, &ASInstanceChannel::filesReceived, &controller, [&controller](const QStringList &paths) {
            std::fprintf(stderr, "albumora: a later start handed over %d file(s)\n", int(paths.size()));
            controller.applicationOpenFiles(paths);
            if (ASWindowController *window = controller.windowController(); window && window->window()) {
                window->window()->raise();
                window->window()->activateWindow();
            }
        });
        if (!channel.listen())
            std::fprintf(stderr, "albumora: later starts cannot hand files to this one\n");
    }
    QStringList files;
    for (const QString &argument : std::as_const(arguments))
        files.append(QFileInfo(argument).absoluteFilePath());
    controller.applicationOpenFiles(files);
    QTimer::singleShot(0, &controller, [&controller] { controller.applicationDidFinishLaunching(nullptr); });

    if (!screenshot.isEmpty()) {
        // Once the library is loaded and the first page is open, the window is drawn into a file.
        QTimer::singleShot(1500, &controller, [&controller, screenshot] {
            // The main window, or the welcome window while the program waits for it to close.
            ASWindowController *window = controller.windowController();
            QWidget *shown = window ? window->window() : nullptr;
            if (!shown && controller.welcomeWindowController())
                shown = controller.welcomeWindowController()->window();
            const bool saved = shown && shown->grab().save(screenshot, "PNG");
            std::fprintf(stderr, saved ? "albumora: screenshot written to %s\n" : "albumora: no screenshot written to %s\n",
                         qPrintable(screenshot));
            controller.setTerminator([saved](QObject *) { QApplication::exit(saved ? 0 : 1); });
            controller.myTerminateAction(nullptr);
        });
    }
    return app.exec();
}
