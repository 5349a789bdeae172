// albumora-masks PATH: draws the masks library (the shapes the image effects panel offers beside its
// eight built-in ones) with the program's own shape classes, and writes it as the store the program
// reads. Run by the build; the store is written beside and renamed into place.
//
// Twelve shapes, each in four forms: plain, soft-edged, as a frame, and turned an eighth. The first
// four plain shapes come first (the menu's first group), the other forty next, the last four after.
#include "ASCloud.h"
#include "ASCross.h"
#include "ASDiamond.h"
#include "ASGear.h"
#include "ASMasksLibrary.h"
#include "ASPolygon.h"
#include "ASRoundedRect.h"
#include "ASSpeechBubble.h"
#include "ASStar.h"
#include "ASStarPolygon.h"
#include "ASTriangle.h"
#include "ASWedge.h"
#include "ASCircle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTransform>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int Side = 256;

struct Shape {
    const char *name;
    std::function<std::shared_ptr<ASGraphic>()> make;
};

// The shape's outline filling most of the mask, centred.
QPainterPath outlineOf(const Shape &shape)
{
    const std::shared_ptr<ASGraphic> graphic = shape.make();
    graphic->setBounds(QRectF(0, 0, Side - 32, Side - 32));
    QPainterPath path = graphic->bezierPathForStrokeWidth(0).toQPainterPath();
    path.translate(16, 16);
    return path;
}

QImage blank()
{
    QImage image(Side, Side, QImage::Format_Grayscale8);
    image.fill(Qt::black);
    return image;
}

QImage filled(const QPainterPath &path, const QTransform &turn = {})
{
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.setTransform(turn);
    painter.drawPath(path);
    return image;
}

// Soft edges: drawn small and brought back up smoothly.
QImage softened(const QImage &mask)
{
    return mask.scaled(Side / 10, Side / 10, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .scaled(Side, Side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

QImage framed(const QPainterPath &path)
{
    QImage image = filled(path);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QTransform inner;
    inner.translate(Side / 2.0, Side / 2.0);
    inner.scale(0.7, 0.7);
    inner.translate(-Side / 2.0, -Side / 2.0);
    painter.setTransform(inner);
    painter.drawPath(path);
    return image;
}

QTransform eighthTurn()
{
    QTransform turn;
    turn.translate(Side / 2.0, Side / 2.0);
    turn.rotate(45);
    turn.scale(0.8, 0.8);
    turn.translate(-Side / 2.0, -Side / 2.0);
    return turn;
}

template <class T>
std::function<std::shared_ptr<ASGraphic>()> maker()
{
    return [] { return std::make_shared<T>(); };
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    const Shape shapes[] = {
        {"Star", maker<ASStar>()},         {"Cloud", maker<ASCloud>()},     {"Rounded Square", maker<ASRoundedRect>()},
        {"Hexagon", maker<ASPolygon>()},   {"Burst", maker<ASStarPolygon>()}, {"Speech", maker<ASSpeechBubble>()},
        {"Cross", maker<ASCross>()},       {"Wedge", maker<ASWedge>()},     {"Diamond", maker<ASDiamond>()},
        {"Triangle", maker<ASTriangle>()}, {"Circle", maker<ASCircle>()},   {"Gear", maker<ASGear>()},
    };
    struct Form {
        const char *prefix;
        qint64 softness;
        std::function<QImage(const QPainterPath &)> draw;
    };
    const Form forms[] = {
        {"", 20, [](const QPainterPath &p) { return filled(p); }},
        {"Soft ", 40, [](const QPainterPath &p) { return softened(filled(p)); }},
        {"Framed ", 10, [](const QPainterPath &p) { return framed(p); }},
        {"Turned ", 20, [](const QPainterPath &p) { return filled(p, eighthTurn()); }},
    };
    QList<ASMaskRecord> records;
    QList<QImage> pictures;
    for (const Form &form : forms) {
        for (const Shape &shape : shapes) {
            const QPainterPath path = outlineOf(shape);
            const QImage mask = form.draw(path);
            ASMaskRecord record;
            record.index = records.size();
            record.name = QString::fromLatin1(form.prefix) + QString::fromLatin1(shape.name);
            record.thumbnail = mask.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            record.defaultSoftness = form.softness;
            records.append(record);
            pictures.append(mask);
        }
    }
    const QString error = ASMasksLibrary::write(QString::fromLocal8Bit(argv[1]), records, pictures);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "albumora-masks: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
