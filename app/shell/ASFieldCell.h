#pragma once
// A text cell that can draw a rounded field behind its text from three pictures (left cap, stretched
// middle, right cap), as wide as the part of its table that shows: the field and the text stop where
// the enclosing scroll view's visible width (less its 13-point scroller allowance) ends.
#include <QImage>
#include <QRectF>
#include <QStyledItemDelegate>

class ASFieldCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ASFieldCell(QObject *parent = nullptr);

    // Each picture is replaced only when it differs.
    void setImageLeft(const QImage &left, const QImage &middle, const QImage &right);
    void setShowImages(bool on) { m_showImages = on; }
    bool showImages() const { return m_showImages; }

    struct Layout {
        QRectF left, middle, right;  // empty when no field is drawn
        QRectF text;
    };
    // Where the pieces and the text go in a cell frame (y down) of a view `viewWidth` wide inside a
    // scroll view `scrollWidth` wide.
    Layout layoutForFrame(const QRectF &frame, double viewWidth, double scrollWidth) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QImage m_imageLeft;
    QImage m_imageMiddle;
    QImage m_imageRight;
    bool m_showImages = false;
};
