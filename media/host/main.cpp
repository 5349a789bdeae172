// vlqtkit-host: a window holding VLQTKit's attachment views and its recorder window, to try them.
#include "VLQTKit.h"
#include "VLQTKitHostWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VLQTKit Host"));
    VLQTKit::initializeResources();
    VLQTKitHostWindow window;
    window.show();
    return app.exec();
}
