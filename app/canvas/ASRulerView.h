#pragma once
// The edit area's rulers: inches, centimetres or points at the zoom of the ruled view, with halves and
// quarters labelled when zoomed in and several units to a label when zoomed out.
//
// Unit size: one labelled step's length along the ruler. A unit shorter than 30 is grouped with its
// neighbours (unitMultiplier units per label); a unit longer than 200 is split into halves or quarters
// (unitDivider). Points are ruled in hundreds. Each labelled step is then divided by halving while the
// half is at least 6 long; the first finer level is 8 long when the rule is thicker than 8, the rest 5.
//
// The vertical ruler is unflipped, as the page backdrop it rules; its labels count downward from the
// origin, so a page reads the same on both rulers.
//
// Zoom: the ruler keeps no zoom of its own. It reads the zoom of the view it rules from its zoom source
// (the edit area's) at every use, so it cannot fall behind the view; the unit figures below follow.
#include "RulerView.h"

#include <QColor>

#include <functional>

class ASRulerView : public RulerView
{
    Q_OBJECT
public:
    // No labels in a drawMarks call.
    static constexpr qint64 NoLabels = -9999;

    ASRulerView(ScrollView *scrollView, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~ASRulerView() override;

    // Makes every scroll view rule with this class.
    static void installAsRulerClass();

    // Where the zoom of the ruled view is read; without a source the ruler rules at zoom 1.
    using ZoomSource = std::function<double()>;
    void setZoomSource(ZoomSource source);
    double zoomFactor() const;
    void setMeasurementUnits(const QString &unitName) override;
    void calculateUnitSizeForUnitName(const QString &unitName) const;
    double unitSize() const { return units().size; }
    qint64 unitMultiplier() const { return units().multiplier; }
    qint64 unitDivider() const { return units().divider; }
    qint64 labelMultiplier() const { return units().labelMultiplier; }

    // Ruler lines echoing a moving selection, at locations in the ruler's pixels along its axis: the
    // line at `from` moves to `to`; -1 for `from` adds one, -1 for `to` removes one.
    void moveRulerlineFromLocation(double from, double to);
    const QList<double> &rulerlines() const { return m_rulerlines; }

    // The text of the label of step l (-l is shown on the vertical ruler).
    QString labelForStep(qint64 l) const;

    // One level of ticks over band (in the ruler's content units along the ruler), and the finer
    // levels below it; labels from startLabel unless it is NoLabels.
    void drawMarksInRect(QPainter *painter, const QRectF &band, double tickSpacing, qint64 rangeLocation,
                         qint64 rangeLength, double scrollPosition, qint64 startLabel);

    // The colour of the echo lines across the rule.
    static QColor rulerlineColor();

protected:
    // The rule, then the echo lines over it.
    void drawRect(QPainter *painter, const QRectF &dirty) override;
    void drawHashMarksAndLabelsInRect(QPainter *painter, const QRectF &rect) override;

private:
    // The unit figures as last worked out, with the zoom and unit name they were worked out for.
    struct Units {
        double size = 72.0;
        qint64 multiplier = 1;
        qint64 divider = 1;
        qint64 labelMultiplier = 1;
        double zoom = 1.0;
        QString unitName;
    };
    // The figures for the zoom in force and the ruler's units, worked out again when either changed.
    const Units &units() const;

    ZoomSource m_zoomSource;
    mutable Units m_units;
    QList<double> m_rulerlines;
    // Lines and labels along the ruler's axis at content position c, scrolled by p.
    void strokeTick(QPainter *painter, const QRectF &band, double position);
    void drawLabel(QPainter *painter, const QRectF &band, double position, const QString &text);
};
