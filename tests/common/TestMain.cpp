// The shared main of every test executable: an offscreen QApplication with the project's test fonts,
// and a temporary home for the whole run. gtest_discover_tests runs the binaries outside CTest's
// environment, so the platform is chosen here when the caller did not choose one.
#include "TempHome.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {
void loadTestFonts()
{
    const char *const fonts[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
        "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf",
    };
    for (const char *file : fonts)
        if (QFile::exists(QString::fromLatin1(file)))
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
}
}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    ::testing::InitGoogleTest(&argc, argv);
    // The home must be in place before QApplication reads any standard location.
    TempHome home;
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Veltrane"));
    QApplication::setApplicationName(QStringLiteral("Albumora"));
    loadTestFonts();
    return RUN_ALL_TESTS();
}
