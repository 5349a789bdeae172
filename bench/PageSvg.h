#pragma once
// A page of shapes written as SVG, for the vector renderers it is compared with: each shape's outline
// as a path with the same flips and turn, its colour or a linear or radial gradient between its two
// colours, its stroke with width and dash, and its shadow as a blur of the shape's alpha at the same
// offset in page space, all on a white page of the same size. The renderers do the same work as our
// drawing of the page; their pixels need not be ours exactly (the gradients are spread in SVG's way).
#include "ASGraphic.h"
#include "BezierPath.h"
#include "Shadow.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTransform>

#include <cmath>
#include <vector>

namespace PageSvg {

inline QByteArray number(double v)
{
    return QByteArray::number(v, 'f', 3);
}

inline QByteArray colour(const QColor &c)
{
    return QColor(c.red(), c.green(), c.blue()).name().toLatin1();
}

inline QByteArray pathData(const BezierPath &path)
{
    QByteArray d;
    for (const BezierPath::Element &e : path.elements()) {
        switch (e.type) {
        case BezierPath::ElementType::MoveTo:
            d += "M" + number(e.points[0].x()) + " " + number(e.points[0].y());
            break;
        case BezierPath::ElementType::LineTo:
            d += "L" + number(e.points[0].x()) + " " + number(e.points[0].y());
            break;
        case BezierPath::ElementType::CurveTo:
            d += "C" + number(e.points[0].x()) + " " + number(e.points[0].y()) + " " + number(e.points[1].x()) + " "
                 + number(e.points[1].y()) + " " + number(e.points[2].x()) + " " + number(e.points[2].y());
            break;
        case BezierPath::ElementType::ClosePath:
            d += "Z";
            break;
        }
    }
    return d;
}

// The SVG of the page, its graphics front to back as a layer holds them (drawn back to front).
inline QByteArray svgOfPage(const std::vector<GraphicPtr> &page, double side)
{
    QByteArray defs, body;
    int id = 0;
    for (auto it = page.rbegin(); it != page.rend(); ++it) {
        const ASGraphic &g = **it;
        const BezierPath outline = g.shapeBezierPath();
        if (outline.isEmpty())
            continue;
        ++id;
        const QRectF b = g.bounds();
        QByteArray element = "<path d=\"" + pathData(outline) + "\"";
        if (const std::optional<QTransform> t = ASGraphic::transformForBounds(
                b, g.flippedVertically(), g.flippedHorizontally(), g.rotation() + g.groupRotation()))
            element += " transform=\"matrix(" + number(t->m11()) + " " + number(t->m12()) + " " + number(t->m21())
                       + " " + number(t->m22()) + " " + number(t->dx()) + " " + number(t->dy()) + ")\"";
        const QColor fill = g.fillColor(), fill1 = g.fillColor1();
        if (g.fillType() == 2 || g.fillType() == 3) {
            const QByteArray gid = "g" + QByteArray::number(id);
            const QByteArray stops = "<stop offset=\"0\" stop-color=\"" + colour(fill) + "\"/><stop offset=\"1\" stop-color=\""
                                     + colour(fill1) + "\"/>";
            if (g.fillType() == 2) {
                const double a = g.gradientAngle() * M_PI / 180.0;
                defs += "<linearGradient id=\"" + gid + "\" x1=\"" + number(0.5 - 0.5 * std::cos(a)) + "\" y1=\""
                        + number(0.5 + 0.5 * std::sin(a)) + "\" x2=\"" + number(0.5 + 0.5 * std::cos(a)) + "\" y2=\""
                        + number(0.5 - 0.5 * std::sin(a)) + "\">" + stops + "</linearGradient>\n";
            } else {
                defs += "<radialGradient id=\"" + gid + "\" cx=\"0.5\" cy=\"0.5\" r=\"0.7\">" + stops
                        + "</radialGradient>\n";
            }
            element += " fill=\"url(#" + gid + ")\"";
        } else if (g.fillType() == 1 && fill.isValid()) {
            element += " fill=\"" + colour(fill) + "\"";
        } else {
            element += " fill=\"none\"";
        }
        if (g.drawsStroke() && g.strokeColor().isValid()) {
            const double w = g.strokeLineWidth();
            element += " stroke=\"" + colour(g.strokeColor()) + "\" stroke-width=\"" + number(w) + "\"";
            if (g.lineDashCount() > 0) {
                const std::array<double, 4> dash = g.getLineDashPattern();
                QByteArray list;
                for (qint64 i = 0; i < g.lineDashCount() && i < 4; ++i)
                    list += (i ? " " : "") + number(dash[size_t(i)] * w);
                element += " stroke-dasharray=\"" + list + "\"";
            }
        }
        element += "/>";
        const Shadow *shadow = g.shadowType() == 1 ? g.shadow() : nullptr;
        if (shadow) {
            // In page space, outside the shape's own transform: the shadow falls the same way however
            // the shape is turned. The offset's y points up.
            const QByteArray fid = "s" + QByteArray::number(id);
            const QColor c = shadow->shadowColor();
            defs += "<filter id=\"" + fid
                    + "\" x=\"-20%\" y=\"-20%\" width=\"140%\" height=\"140%\"><feGaussianBlur in=\"SourceAlpha\" "
                      "stdDeviation=\""
                    + number(shadow->shadowBlurRadius() / 2.0) + "\"/><feOffset dx=\""
                    + number(shadow->shadowOffset().x()) + "\" dy=\"" + number(-shadow->shadowOffset().y())
                    + "\" result=\"o\"/><feFlood flood-color=\"" + colour(c) + "\" flood-opacity=\""
                    + number(c.alphaF()) + "\"/><feComposite in2=\"o\" operator=\"in\"/><feMerge><feMergeNode/>"
                    + "<feMergeNode in=\"SourceGraphic\"/></feMerge></filter>\n";
            body += "<g filter=\"url(#" + fid + ")\">" + element + "</g>\n";
        } else {
            body += element + "\n";
        }
    }
    const QByteArray s = number(side);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s
           + "\" height=\"" + s + "\" viewBox=\"0 0 " + s + " " + s + "\">\n<defs>\n" + defs
           + "</defs>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" + body + "</svg>\n";
}

}  // namespace PageSvg
