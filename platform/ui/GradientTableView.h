#pragma once
// A table that draws its selected rows as a vertical gradient instead of a flat highlight.
//
// Two pairs of colours: one while the table has the keyboard focus in the active window, one
// otherwise. With gradients on, the table fills each selected row that meets the area being painted
// before the cells are drawn; the cells then draw no selection panel of their own (a delegate derived
// from GradientTableView::ItemDelegate, or one that asks drawsOwnSelection()). With gradients off the
// cells draw the style's selection as any table does.
//
// highlightSelectionInClipRect() is the one place the selection is painted, so a subclass that
// draws its selection differently (or not at all) overrides only that.
#include <QColor>
#include <QStyledItemDelegate>
#include <QTableWidget>

class GradientTableView : public QTableWidget
{
    Q_OBJECT
public:
    explicit GradientTableView(QWidget *parent = nullptr);

    bool drawsGradients() const { return m_drawGradients; }
    void setDrawsGradients(bool on);

    QColor highlightTopColorWhenFirstResponder() const { return m_topColorWhenFirstResponder; }
    QColor highlightBottomColorWhenFirstResponder() const { return m_bottomColorWhenFirstResponder; }
    QColor highlightTopColorWhenNotFirstResponder() const { return m_topColorWhenNotFirstResponder; }
    QColor highlightBottomColorWhenNotFirstResponder() const { return m_bottomColorWhenNotFirstResponder; }
    void setHighlightTopColorWhenFirstResponder(const QColor &color);
    void setHighlightBottomColorWhenFirstResponder(const QColor &color);
    void setHighlightTopColorWhenNotFirstResponder(const QColor &color);
    void setHighlightBottomColorWhenNotFirstResponder(const QColor &color);

    // The table has the keyboard focus, its window is the active window and the application is active:
    // the focused colours apply.
    bool isFirstResponderInKeyWindow() const;
    // The cells must not draw a selection panel: the table paints (or hides) the selection itself.
    virtual bool drawsOwnSelection() const { return m_drawGradients; }

    // Fills rect with the vertical gradient top → bottom; with topLine, the top 1-point line in the
    // bottom colour blended half-way toward the top colour.
    static void fillGradient(QPainter *painter, const QRectF &rect, const QColor &top, const QColor &bottom, bool topLine);
    static QColor blendedHalfway(const QColor &from, const QColor &toward);

    // Cells that leave the selection to the table: no panel, and the highlighted text colour only where
    // the table paints a highlight under them.
    class ItemDelegate : public QStyledItemDelegate
    {
    public:
        explicit ItemDelegate(GradientTableView *table) : QStyledItemDelegate(table), m_table(table) {}

    protected:
        void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

    private:
        GradientTableView *m_table;
    };

protected:
    void paintEvent(QPaintEvent *event) override;
    // While the table paints the selection, the rows' own selection panel is transparent.
    void initViewItemOption(QStyleOptionViewItem *option) const override;
    // Paints the selection of the rows that meet clip, in viewport coordinates.
    virtual void highlightSelectionInClipRect(QPainter *painter, const QRect &clip);
    // The rectangle of a whole row in viewport coordinates.
    QRect rowRect(int row) const;

private:
    bool m_drawGradients = true;
    QColor m_topColorWhenFirstResponder = QColor::fromRgbF(0.31f, 0.66f, 0.96f);
    QColor m_bottomColorWhenFirstResponder = QColor::fromRgbF(0.1f, 0.45f, 0.85f);
    QColor m_topColorWhenNotFirstResponder = QColor::fromRgbF(0.66f, 0.73f, 0.83f);
    QColor m_bottomColorWhenNotFirstResponder = QColor::fromRgbF(0.53f, 0.62f, 0.72f);
};
