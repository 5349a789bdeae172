// The Albumora executable: hands control to the application object.
#include "AlbumoraResources.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Veltrane"));
    QApplication::setApplicationName(QStringLiteral("Albumora"));
    initAlbumoraResources();
    // The main window arrives with the application shell; until then the program shows what it is.
    QLabel label(QStringLiteral("Albumora"));
    label.setMinimumSize(480, 320);
    label.setAlignment(Qt::AlignCenter);
    label.show();
    return app.exec();
}
