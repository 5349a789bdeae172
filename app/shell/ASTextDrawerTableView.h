#pragma once
// The text drawer's table: each row drawn in its own box's font at the row's height, the delete keys
// (as the key bindings name them, deleteBackward: and deleteForward:) and a double-click handed to
// the controller, and a dragged row shown as its box drawn with its outline at the drawer's zoom.
#include "GraphicPtr.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QTableView>

class ASTextDrawerController;

class ASTextDrawerTableView : public QTableView
{
    Q_OBJECT
public:
    explicit ASTextDrawerTableView(QWidget *parent = nullptr);
    ~ASTextDrawerTableView() override;

    void setController(ASTextDrawerController *controller);
    void setDraggedTextObject(const GraphicPtr &textBox) { m_draggedTextObj = textBox; }
    GraphicPtr draggedTextObject() const { return m_draggedTextObj; }
    void setZoomFactor(double zoom) { m_zoomFactor = zoom; }
    double zoomFactor() const { return m_zoomFactor; }

    // Every row's height from the controller, plus the 6-point spacing between rows.
    void updateRowHeights();

    void deleteForward();
    void deleteBackward();

    // The picture of the dragged box and where it goes: with w and h its size, z the zoom, p the
    // pointer in the table and y0 the top of the first dragged row, the offset is
    // (0.5 w − z (p.x + 5), z (p.y − y0) − 0.5 h) from the picture centred on the pointer, y up.
    struct DragImage {
        QImage image;
        QPointF offset;
        // The offset as the point of the picture under the pointer (Qt's hot spot), y down.
        QPoint hotSpot() const;
    };
    DragImage dragImageForRows(const QList<int> &rows, const QPointF &pointer) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    QPointer<ASTextDrawerController> m_controller;
    GraphicPtr m_draggedTextObj;
    double m_zoomFactor = 1.0;
    QPointF m_pressPoint;
};
