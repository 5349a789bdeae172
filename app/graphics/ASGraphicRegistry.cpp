// The class table behind the property-list factory: class names as written under "Class", each with
// the function that makes a fresh graphic of that class. The classes listed here are in the table
// from the start; others add themselves from their own source files (see ASGraphic.h).
#include "ASGraphic.h"

#include "ASShape.h"
#include "ASTextArea.h"

#include <QHash>
#include <QReadWriteLock>

namespace {

template <typename Graphic>
GraphicPtr makeGraphic()
{
    return std::make_shared<Graphic>();
}

struct GraphicClassTable {
    // Naming a class here also keeps its code in every program that links the app library, which a
    // registration inside the class's own file cannot do when nothing else refers to that file.
    GraphicClassTable()
    {
        factories.insert(QStringLiteral("ASGraphic"), &makeGraphic<ASGraphic>);
        factories.insert(QStringLiteral("ASTextArea"), &makeGraphic<ASTextArea>);
        factories.insert(QStringLiteral("ASShape"), &makeGraphic<ASShape>);
    }
    QReadWriteLock lock;
    QHash<QString, ASGraphic::GraphicFactory> factories;
};

// Made on first use, so registrations from other files' static initialisers find it whatever order
// the linker put them in.
GraphicClassTable &classTable()
{
    static GraphicClassTable table;
    return table;
}

const QString ClassKey = QStringLiteral("Class");
const QString ClassPrefix = QStringLiteral("AS");

}  // namespace

void ASGraphic::registerGraphicClass(const QString &className, GraphicFactory factory)
{
    if (className.isEmpty() || !factory)
        return;
    GraphicClassTable &table = classTable();
    QWriteLocker locker(&table.lock);
    table.factories.insert(className, factory);
}

ASGraphic::GraphicFactory ASGraphic::graphicClassNamed(const QString &className)
{
    GraphicClassTable &table = classTable();
    QReadLocker locker(&table.lock);
    return table.factories.value(className, nullptr);
}

ASGraphic::ClassRegistration::ClassRegistration(const QString &className, GraphicFactory factory)
{
    registerGraphicClass(className, factory);
}

GraphicPtr ASGraphic::graphicWithPropertyListRepresentation(const QVariantMap &dictionary)
{
    const auto found = dictionary.constFind(ClassKey);
    if (found == dictionary.cend() || found->metaType().id() != QMetaType::QString)
        return nullptr;
    const QString name = found->toString();
    if (name.isEmpty())
        return nullptr;
    // Older dictionaries name some classes without their prefix ("TextArea" for ASTextArea).
    GraphicFactory factory = graphicClassNamed(name);
    if (!factory)
        factory = graphicClassNamed(ClassPrefix + name);
    if (!factory)
        return nullptr;
    GraphicPtr graphic = factory();
    if (!graphic)
        return nullptr;
    graphic->loadPropertyListRepresentation(dictionary);
    return graphic;
}
