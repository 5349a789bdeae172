#pragma once
// Small picture folders for the graphics drawer's tests: PNG files written where the test says, a
// clip-art folder with categories, a Pictures folder, and a sample kit in a sandboxed program bundle.
#include "ASAppController.h"
#include "ASShellContext.h"
#include "TessakitGenerator.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

namespace drawerfixture {

inline QString writePng(const QString &path, int w = 20, int h = 10, const QColor &color = Qt::red)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
}

// "<root>/Animals/cat.png", "<root>/Animals/dog.png", "<root>/Flowers/rose.png" and "<root>/star.png".
inline QString writeClipArt(const QString &root)
{
    writePng(root + QStringLiteral("/Animals/cat.png"), 30, 20);
    writePng(root + QStringLiteral("/Animals/dog.png"), 30, 20, Qt::blue);
    writePng(root + QStringLiteral("/Flowers/rose.png"), 12, 12, Qt::magenta);
    writePng(root + QStringLiteral("/star.png"), 8, 8, Qt::yellow);
    return root;
}

// The user's clip-art folder as start-up finds it.
inline void useClipArtFolder(const QString &root)
{
    ASShellContext::current().ASUserClipArtPath = root + QLatin1Char('/');
}

// A program bundle holding a small "Sample Kit.tessakit" (three generated graphics, a paper first).
inline QString writeSampleKitBundle(const QString &bundle)
{
    TessakitGenerator::Options kit = TessakitGenerator::manyGraphics(3, 16);
    kit.info.name = QStringLiteral("Sample Kit");
    QDir().mkpath(bundle);
    QString error;
    EXPECT_TRUE(TessakitGenerator::generate(bundle + QStringLiteral("/Sample Kit.tessakit"), kit, &error))
        << error.toStdString();
    // The bundle ships the Shapes library too, as the installed program's does.
    QFile::copy(QStringLiteral(ALBUMORA_SHAPES_LIBRARY), bundle + QStringLiteral("/Shapes Library"));
    ASAppController::setBundleResourceFolder(bundle);
    return bundle + QStringLiteral("/Sample Kit.tessakit");
}

}  // namespace drawerfixture
