// albumora-kitgen: writes a generated kit file.
//   albumora-kitgen --sample PATH           the program's sample kit
//   albumora-kitgen --graphics N PATH       a kit of N small generated graphics
#include "TessakitGenerator.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);  // image writers are plug-ins, found through the application
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    TessakitGenerator::Options options;
    QString path;
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--sample")) {
        options = TessakitGenerator::sampleKit();
        path = arguments[1];
    } else if (arguments.size() == 3 && arguments[0] == QLatin1String("--graphics") && arguments[1].toInt() > 0) {
        options = TessakitGenerator::manyGraphics(arguments[1].toInt());
        path = arguments[2];
    } else {
        std::fprintf(stderr, "usage: albumora-kitgen --sample PATH | --graphics N PATH\n");
        return 2;
    }
    QString error;
    if (!TessakitGenerator::generate(path, options, &error)) {
        std::fprintf(stderr, "albumora-kitgen: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
