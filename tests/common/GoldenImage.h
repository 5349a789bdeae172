#pragma once
// Compares a drawing with a reviewed picture kept in tests/data/goldens/<name>.png, tolerant of the
// small differences that antialiasing and font rasterising make between machines: the drawing matches
// when it has the golden's size and no more than `maxFractionOff` of its pixels differ from the
// golden's by more than `tolerance` in any channel (premultiplied ARGB, 0 to 255).
//
// With ALBUMORA_UPDATE_GOLDENS=1 in the environment the drawing is written as the new golden instead
// (look at it before committing). On a mismatch the drawing is written to the current folder as
// <name>.actual.png, beside the failed run, for review.
#include <QDir>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

inline QString goldenPath(const QString &name)
{
    return QStringLiteral(ALBUMORA_TEST_DATA "/goldens/") + name + QStringLiteral(".png");
}

inline ::testing::AssertionResult matchesGolden(const QImage &drawing, const QString &name, int tolerance = 40,
                                                double maxFractionOff = 0.02)
{
    const QImage actual = drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (qEnvironmentVariableIntValue("ALBUMORA_UPDATE_GOLDENS") == 1) {
        QDir().mkpath(QStringLiteral(ALBUMORA_TEST_DATA "/goldens"));
        if (!actual.save(goldenPath(name), "PNG"))
            return ::testing::AssertionFailure() << "could not write the golden " << name.toStdString();
        return ::testing::AssertionSuccess();
    }
    const QImage golden = QImage(goldenPath(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (golden.isNull())
        return ::testing::AssertionFailure() << "no golden " << goldenPath(name).toStdString();
    auto failed = [&](const std::string &why) {
        actual.save(name + QStringLiteral(".actual.png"), "PNG");
        return ::testing::AssertionFailure() << name.toStdString() << ": " << why << " (drawing written to "
                                             << QDir::current().filePath(name + QStringLiteral(".actual.png")).toStdString() << ")";
    };
    if (golden.size() != actual.size())
        return failed("size " + std::to_string(actual.width()) + "x" + std::to_string(actual.height()) + ", golden "
                      + std::to_string(golden.width()) + "x" + std::to_string(golden.height()));
    qint64 off = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const QRgb *g = reinterpret_cast<const QRgb *>(golden.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int d = std::max({std::abs(qAlpha(a[x]) - qAlpha(g[x])), std::abs(qRed(a[x]) - qRed(g[x])),
                                    std::abs(qGreen(a[x]) - qGreen(g[x])), std::abs(qBlue(a[x]) - qBlue(g[x]))});
            if (d > tolerance)
                ++off;
        }
    }
    const double fraction = double(off) / std::max<qint64>(1, qint64(actual.width()) * actual.height());
    if (fraction > maxFractionOff)
        return failed(std::to_string(off) + " pixels off (" + std::to_string(fraction * 100) + " %)");
    return ::testing::AssertionSuccess();
}
