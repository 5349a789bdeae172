// albumora-shapes PATH: writes the Shapes library the program ships, read-only, beside its other data
// files: collections of shape codes, each item's thumbnail drawn by the program's own shape class for
// the code. Run by the build; the store is written beside and renamed into place, so a failed run
// leaves no half file.
#include "ASGraphic.h"
#include "ASCurvedLine.h"
#include "ASLibraryModel.h"
#include "ASLibraryStore.h"
#include "ASModifiedShape.h"
#include "ASShapeCodeTable.h"
#include "ObjectStore.h"
#include "StoreError.h"
#include "StringForms.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <initializer_list>
#include <vector>

using namespace ASLibraryModel;

namespace {

struct ShippedCollection {
    const char *name;
    std::vector<qint64> codes;
};

// The collections, each with its one category "Standard", and their shapes in grid order.
const std::vector<ShippedCollection> &collections()
{
    static const std::vector<ShippedCollection> all{
        {"Basic Shapes",
         {9999, 10000, 10009, 10005, 10006, 10007, 10008, 10025, 10010, 10011, 10012, 10013, 10014, 10015, 10021, 10022,
          10020, 10023, 10024}},
        {"Stars and Symbols", {10017, 10018, 10016, 10019, 10026}},
        {"Rounded Corners", {10032, 10033, 10034, 10035, 10036, 10037}},
        {"Lines and Arrows", {10002, 10001, 10004, 10003, 10027, 10028, 10029, 10030, 10031}},
    };
    return all;
}

// The size a class's picture is drawn at: the proportions of a new shape of the class.
QSizeF pictureSize(const QString &className, qint64 alternate)
{
    if (className == QLatin1String("ASSemiCircle"))
        return {100, 50};
    if (className == QLatin1String("ASArrow"))
        return {100, 50};
    if (className == QLatin1String("ASRoundedRect") && alternate != 0)
        return {100, 40};
    return {100, 100};
}

// The shape of a code as its thumbnail shows it: the class's own drawing in a plain style.
GraphicPtr pictureShape(const ASShapeCodeRow &row)
{
    const QString className = QString::fromLatin1(row.className);
    const ASGraphic::GraphicFactory make = ASGraphic::graphicClassNamed(className);
    if (!make)
        return {};
    GraphicPtr shape = make();
    if (row.alternateShape != 0)
        if (auto *modified = dynamic_cast<ASModifiedShape *>(shape.get()))
            modified->setAlternateShape(row.alternateShape);
    const bool line = className == QLatin1String("ASLine") || className == QLatin1String("ASCurvedLine");
    shape->setStrokeColor(QColor(60, 60, 60));
    shape->setStrokeLineWidth(line ? 4.0 : 3.0);
    shape->setDrawsStroke(true);
    if (!line) {
        shape->setFillColor(QColor(176, 196, 222));
        shape->setFillType(1);
    }
    shape->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), pictureSize(className, row.alternateShape)));
    if (auto *curve = dynamic_cast<ASCurvedLine *>(shape.get())) {
        // A new curve is a single point that the user draws on from; the picture shows an S.
        // Each handle pair is stored as a rectangle: its origin the in-handle, its size the out-handle.
        curve->setControlPoints({stringFromPoint({0.0, 0.8}), stringFromPoint({1.0, 0.2})});
        curve->setModifierRects({stringFromRect({0.0, 0.8, 0.5, -0.4}), stringFromRect({0.5, 1.4, 1.0, 0.2})});
    }
    ASShapeCodeTable::applySetUp(row, *shape);
    return shape;
}

// The shape drawn at its own size, the way it stands on the page. A curve is drawn like every other
// shape here, flipped into the picture's y-up drawing, with its handles left out of its bounds.
QImage picture(const GraphicPtr &shape)
{
    auto *curve = dynamic_cast<ASCurvedLine *>(shape.get());
    if (curve)
        curve->setIncludeModifierRectsInBounds(false);
    return shape->copyToImageWithScale(1.0, 1.0, true, false);
}

QByteArray thumbnailData(const ASShapeCodeRow &row)
{
    const GraphicPtr shape = pictureShape(row);
    const QImage drawn = shape ? picture(shape) : QImage();
    if (drawn.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASLibraryStore::thumbnailFromImage(drawn).save(&buffer, "PNG");
    return bytes;
}

StoreError writeStore(const QString &path)
{
    ObjectStore store;
    if (StoreError e = store.open(path, schema()); !e.ok())
        return e;
    for (const ShippedCollection &c : collections()) {
        const RecordPtr collection = store.insert(CollectionEntity);
        const RecordPtr category = store.insert(CategoryEntity);
        if (!collection || !category)
            return StoreError::make(StoreError::Other, QStringLiteral("cannot add a collection"));
        collection->setValue(Collection::name, QString::fromLatin1(c.name));
        category->setValue(Category::name, QStringLiteral("Standard"));
        category->setRelated(Category::collection, collection);
        qint64 index = 0;
        for (const qint64 code : c.codes) {
            const ASShapeCodeRow *row = ASShapeCodeTable::rowForCode(code);
            const QByteArray thumbnail = row ? thumbnailData(*row) : QByteArray();
            if (thumbnail.isEmpty())
                return StoreError::make(StoreError::Other, QStringLiteral("no picture for the shape code %1").arg(code));
            const RecordPtr object = store.insert(ObjectEntity);
            if (!object)
                return StoreError::make(StoreError::Other, QStringLiteral("cannot add an item"));
            object->setValue(Object::type, code);
            object->setValue(Object::index, index++);
            object->setValue(Object::thumbnail, thumbnail);
            object->setRelated(Object::category, category);
        }
    }
    return store.save();
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const QString partial = path + QStringLiteral(".new");
    ObjectStore::removeFiles(partial);
    const StoreError error = writeStore(partial);
    if (!error.ok()) {
        ObjectStore::removeFiles(partial);
        std::fprintf(stderr, "albumora-shapes: %s\n", qPrintable(error.message));
        return 1;
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        ObjectStore::removeFiles(partial);
        std::fprintf(stderr, "albumora-shapes: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
