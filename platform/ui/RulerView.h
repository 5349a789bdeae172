#pragma once
// A ruler of a scroll view: a band along the top (horizontal) or the left side (vertical) of the
// scroll view that rules its document view. It is its own widget, placed by the scroll view in the
// margins it keeps around its viewport.
//
// Thickness: the rule itself (ruleThickness, 16 by default) plus room reserved for markers and for an
// accessory view above it; requiredThickness is the sum. The rule lies on the document side (the
// bottom of a horizontal ruler, the right of a vertical one).
//
// Coordinates: a horizontal ruler is flipped (y down), a vertical one unflipped (y up), as their
// document views are ruled. originOffset is where the document view's origin lies along the ruler, in
// the ruler's own coordinates less the rule thickness.
//
// The client (the view that shows the ruler, usually the first responder inside the document view)
// may keep markers on the ruler; this ruler keeps only their count of kinds, as a list of names.
#include "View.h"

#include <QPointer>
#include <QStringList>

class ScrollView;

class RulerView : public View
{
    Q_OBJECT
public:
    RulerView(ScrollView *scrollView, Qt::Orientation orientation, QWidget *parent = nullptr);
    ~RulerView() override;

    Qt::Orientation orientation() const { return m_orientation; }
    bool isHorizontal() const { return m_orientation == Qt::Horizontal; }
    bool isFlipped() const override { return isHorizontal(); }
    bool isOpaque() const override { return true; }
    ScrollView *scrollView() const;

    double ruleThickness() const { return m_ruleThickness; }
    void setRuleThickness(double thickness);
    double reservedThicknessForMarkers() const { return m_reservedMarkers; }
    void setReservedThicknessForMarkers(double thickness);
    double reservedThicknessForAccessoryView() const { return m_reservedAccessory; }
    void setReservedThicknessForAccessoryView(double thickness);
    double requiredThickness() const { return m_ruleThickness + m_reservedMarkers + m_reservedAccessory; }

    double originOffset() const { return m_originOffset; }
    void setOriginOffset(double offset);

    // "Inches", "Centimeters", "Points" or another name a subclass understands.
    QString measurementUnits() const { return m_measurementUnits; }
    virtual void setMeasurementUnits(const QString &unitName);

    QWidget *accessoryView() const { return m_accessoryView; }
    virtual void setAccessoryView(QWidget *view);

    QStringList markers() const { return m_markers; }
    void setMarkers(const QStringList &markers) { m_markers = markers; }

protected:
    // Background, then the hash marks and labels, then the markers area: subclasses draw the marks.
    void drawRect(QPainter *painter, const QRectF &dirty) override;
    virtual void drawHashMarksAndLabelsInRect(QPainter *painter, const QRectF &rect);

private:
    QPointer<ScrollView> m_scrollView;
    Qt::Orientation m_orientation;
    double m_ruleThickness = 16.0;
    double m_reservedMarkers = 0.0;
    double m_reservedAccessory = 0.0;
    double m_originOffset = 0.0;
    QString m_measurementUnits = QStringLiteral("Inches");
    QPointer<QWidget> m_accessoryView;
    QStringList m_markers;
    void thicknessChanged();
};
