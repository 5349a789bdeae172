// The Albumora executable: prepares the process-wide state and hands control to the application object.
#include "ASAppController.h"
#include "AlbumoraResources.h"
#include "FontSubstitutions.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Veltrane"));
    QApplication::setApplicationName(QStringLiteral("Albumora"));
    initAlbumoraResources();
    installFontSubstitutions();
    if (!ASAppController::initialize()) {
        QMessageBox::critical(nullptr, QStringLiteral("Albumora"),
                              QStringLiteral("Albumora could not prepare its private folders and cannot start."));
        return 1;
    }
    ASAppController controller;
    // The main window arrives with the application shell; until then the program shows what it is.
    QLabel label(QStringLiteral("Albumora"));
    label.setMinimumSize(480, 320);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
