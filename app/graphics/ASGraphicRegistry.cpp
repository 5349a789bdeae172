// The class table behind the property-list factory: class names as written under "Class", each with
// the function that makes a fresh graphic of that class. Every graphic class of the program is listed
// here, once; registerGraphicClass adds to the table at run time (tests register probes that way).
#include "ASGraphic.h"

#include "ASImage.h"
#include "ASTextArea.h"
#include "ASShape.h"
#include "ASLine.h"
#include "ASCurvedLine.h"
#include "ASModifiedShape.h"
#include "ASRoundedRect.h"
#include "ASReverseRoundedRect.h"
#include "ASOneRoundCorner.h"
#include "ASTwoRoundCorner.h"
#include "ASTwoRoundCorner2.h"
#include "ASReverseTwoRoundCorner.h"
#include "ASThreeRoundCorner.h"
#include "ASPolygon.h"
#include "ASCross.h"
#include "ASStarPolygon.h"
#include "ASArcEndRect.h"
#include "ASGear.h"
#include "ASWedge.h"
#include "ASIsocelesTrapezoid.h"
#include "ASArrowHead.h"
#include "ASArrow.h"
#include "ASCircle.h"
#include "ASRectangle.h"
#include "ASTriangle.h"
#include "ASRightTriangle.h"
#include "ASSemiCircle.h"
#include "ASStar.h"
#include "ASDiamond.h"
#include "ASCloud.h"
#include "ASFlowDocument.h"
#include "ASSpeechBubble.h"

#include <QHash>
#include <QReadWriteLock>

namespace {

template <typename Graphic>
GraphicPtr makeGraphic()
{
    return std::make_shared<Graphic>();
}

struct GraphicClassTable {
    // The table is explicit rather than filled by each class's own static initialiser: a static
    // library drops a source file nothing refers to, registration and all, and the order in which
    // initialisers run across files is not defined.
    GraphicClassTable()
    {
        add<ASGraphic>(QStringLiteral("ASGraphic"));
        add<ASImage>(QStringLiteral("ASImage"));
        add<ASTextArea>(QStringLiteral("ASTextArea"));
        add<ASShape>(QStringLiteral("ASShape"));
        add<ASLine>(QStringLiteral("ASLine"));
        add<ASCurvedLine>(QStringLiteral("ASCurvedLine"));
        add<ASModifiedShape>(QStringLiteral("ASModifiedShape"));
        add<ASRoundedRect>(QStringLiteral("ASRoundedRect"));
        add<ASReverseRoundedRect>(QStringLiteral("ASReverseRoundedRect"));
        add<ASOneRoundCorner>(QStringLiteral("ASOneRoundCorner"));
        add<ASTwoRoundCorner>(QStringLiteral("ASTwoRoundCorner"));
        add<ASTwoRoundCorner2>(QStringLiteral("ASTwoRoundCorner2"));
        add<ASReverseTwoRoundCorner>(QStringLiteral("ASReverseTwoRoundCorner"));
        add<ASThreeRoundCorner>(QStringLiteral("ASThreeRoundCorner"));
        add<ASPolygon>(QStringLiteral("ASPolygon"));
        add<ASCross>(QStringLiteral("ASCross"));
        add<ASStarPolygon>(QStringLiteral("ASStarPolygon"));
        add<ASArcEndRect>(QStringLiteral("ASArcEndRect"));
        add<ASGear>(QStringLiteral("ASGear"));
        add<ASWedge>(QStringLiteral("ASWedge"));
        add<ASIsocelesTrapezoid>(QStringLiteral("ASIsocelesTrapezoid"));
        add<ASArrowHead>(QStringLiteral("ASArrowHead"));
        add<ASArrow>(QStringLiteral("ASArrow"));
        add<ASCircle>(QStringLiteral("ASCircle"));
        add<ASRectangle>(QStringLiteral("ASRectangle"));
        add<ASTriangle>(QStringLiteral("ASTriangle"));
        add<ASRightTriangle>(QStringLiteral("ASRightTriangle"));
        add<ASSemiCircle>(QStringLiteral("ASSemiCircle"));
        add<ASStar>(QStringLiteral("ASStar"));
        add<ASDiamond>(QStringLiteral("ASDiamond"));
        add<ASCloud>(QStringLiteral("ASCloud"));
        add<ASFlowDocument>(QStringLiteral("ASFlowDocument"));
        add<ASSpeechBubble>(QStringLiteral("ASSpeechBubble"));
    }
    template <typename Graphic>
    void add(const QString &name)
    {
        factories.insert(name, &makeGraphic<Graphic>);
    }
    QReadWriteLock lock;
    QHash<QString, ASGraphic::GraphicFactory> factories;
};

// Made on first use, so a registration from a static initialiser finds it whatever the order.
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
