#pragma once
// The page of mixed shapes that bench_shapes draws and bench_vectorpage compares with a vector
// renderer: every plain shape class, gradient- or colour-filled and stroked, some dashed, turned or
// mirrored, the triangles at all four angles, a third of them shadowed when asked. Laid out the same
// on every run.
#include "ASCircle.h"
#include "ASCloud.h"
#include "ASDiamond.h"
#include "ASFlowDocument.h"
#include "ASRectangle.h"
#include "ASRightTriangle.h"
#include "ASSemiCircle.h"
#include "ASSpeechBubble.h"
#include "ASStar.h"
#include "ASTriangle.h"
#include "BenchSupport.h"
#include "GraphicPtr.h"

#include <QColor>

#include <memory>
#include <vector>

namespace ShapesPage {

using BenchSupport::Numbers;

inline constexpr int ClassCount = 10;
inline const char *const ClassNames[ClassCount] = {"rectangle", "oval",     "semicircle",    "star",     "diamond",
                                            "cloud",     "document", "speech bubble", "triangle", "right triangle"};

inline std::shared_ptr<ASShape> makeShapeOfClass(int index, Numbers &n)
{
    switch (index) {
    case 0: return std::make_shared<ASRectangle>();
    case 1: return std::make_shared<ASCircle>();
    case 2: return std::make_shared<ASSemiCircle>();
    case 3: return std::make_shared<ASStar>();
    case 4: return std::make_shared<ASDiamond>();
    case 5: return std::make_shared<ASCloud>();
    case 6: return std::make_shared<ASFlowDocument>();
    case 7: return std::make_shared<ASSpeechBubble>();
    case 8: {
        auto t = std::make_shared<ASTriangle>();
        t->setAngle(qint64(n.next() % 4) * 90);
        return t;
    }
    default: {
        auto t = std::make_shared<ASRightTriangle>();
        t->setAngle(qint64(n.next() % 4) * 90);
        return t;
    }
    }
}

inline QColor anyColor(Numbers &n)
{
    return QColor::fromRgb(int(n.next() % 256), int(n.next() % 256), int(n.next() % 256));
}

// Shapes front to back, as a layer holds them.
inline std::vector<GraphicPtr> makePage(int count, double pageSide, double maxSide, bool shadows)
{
    Numbers n(77003u);
    std::vector<GraphicPtr> page;
    page.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto shape = makeShapeOfClass(i % ClassCount, n);
        const double w = n.real(24, maxSide), h = n.real(24, maxSide);
        shape->setBounds(QRectF(n.real(0, pageSide - w), n.real(0, pageSide - h), w, h));
        shape->setFillColor(anyColor(n));
        shape->setFillColor1(anyColor(n));
        // Colour, linear and radial gradient fills, two in three of them gradients.
        shape->setFillType(1 + qint64(n.next() % 3));
        shape->setGradientAngle(double(n.next() % 360));
        shape->setGradientCenter(n.real(0, 1));
        shape->setStrokeColor(anyColor(n));
        shape->setStrokeLineWidth(n.real(0.5, 5));
        shape->setDrawsStroke(n.next() % 5 != 0);
        if (n.next() % 6 == 0)
            shape->setLineDash({3, 1, 0, 0}, 2);
        if (n.next() % 4 == 0)
            shape->setRotation(n.real(-60, 60));
        if (n.next() % 8 == 0)
            shape->flipHorizontally();
        if (shadows && i % 3 == 0)
            shape->setShadowInfo(1, 3, 4, qint64(n.next() % 360), 0.35, QColor(Qt::black));
        page.push_back(shape);
    }
    return page;
}

inline constexpr double PageSide = 864.0;  // a 12-inch page at 72 points per inch

}  // namespace ShapesPage
