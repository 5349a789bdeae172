/*
 * Paints a table in two layers: gradients for the selected rows go onto the viewport first, then
 * the base class draws the cells over them. For the gradients to stay visible the cells must leave
 * out their own selection, which initViewItemOption arranges with a transparent highlight brush
 * and ItemDelegate by dropping the selected state. Focus is looked up afresh while painting and
 * picks both the colour pair and the text colour.
 */
#include "GradientTableView.h"

#include "PainterStateGuard.h"

#include <QApplication>
#include <QHeaderView>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>

GradientTableView::GradientTableView(QWidget *parent) : QTableWidget(parent) {}

void GradientTableView::setDrawsGradients(bool on)
{
    m_drawGradients = on;
    // The rows are painted on the viewport, and an update of the table itself would not repaint
    // it.
    viewport()->update();
}

void GradientTableView::setHighlightTopColorWhenFirstResponder(const QColor &color)
{
    m_topColorWhenFirstResponder = color;
    viewport()->update();
}

void GradientTableView::setHighlightBottomColorWhenFirstResponder(const QColor &color)
{
    m_bottomColorWhenFirstResponder = color;
    viewport()->update();
}

void GradientTableView::setHighlightTopColorWhenNotFirstResponder(const QColor &color)
{
    m_topColorWhenNotFirstResponder = color;
    viewport()->update();
}

void GradientTableView::setHighlightBottomColorWhenNotFirstResponder(const QColor &color)
{
    m_bottomColorWhenNotFirstResponder = color;
    viewport()->update();
}

bool GradientTableView::isFirstResponderInKeyWindow() const
{
    const QWidget *focus = QApplication::focusWidget();
    // An editor open in a cell holds the focus itself, so the table then shows its unfocused
    // colours.
    const bool focused = focus == this || focus == viewport();
    return focused && isActiveWindow() && QGuiApplication::applicationState() == Qt::ApplicationActive;
}

QColor GradientTableView::blendedHalfway(const QColor &from, const QColor &toward)
{
    return QColor::fromRgbF((from.redF() + toward.redF()) / 2, (from.greenF() + toward.greenF()) / 2,
                            (from.blueF() + toward.blueF()) / 2, (from.alphaF() + toward.alphaF()) / 2);
}

void GradientTableView::fillGradient(QPainter *painter, const QRectF &rect, const QColor &top, const QColor &bottom, bool topLine)
{
    // The gradient spans the whole row, not the clip, so a partial repaint matches what is already
    // on screen.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    painter->fillRect(rect, gradient);
    // With the default focused colours the line's red is (0.1 + 0.31) / 2 = 0.205.
    if (topLine)
        painter->fillRect(QRectF(rect.x(), rect.y(), rect.width(), 1.0), blendedHalfway(bottom, top));
}

QRect GradientTableView::rowRect(int row) const
{
    // Starts at 0 and takes the viewport's width, so the highlight ignores horizontal scrolling
    // and runs on past the last column.
    return QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

void GradientTableView::highlightSelectionInClipRect(QPainter *painter, const QRect &clip)
{
    if (!m_drawGradients || !selectionModel())
        return;
    const bool focused = isFirstResponderInKeyWindow();
    QList<int> rows;
    // The selection lists cells, so a row with three selected cells turns up three times; filling
    // it more than once would build up translucent colours.
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        const QRect rect = rowRect(row);
        if (!rect.intersects(clip))
            continue;
        if (focused)
            fillGradient(painter, rect, m_topColorWhenFirstResponder, m_bottomColorWhenFirstResponder, true);
        else
            fillGradient(painter, rect, m_topColorWhenNotFirstResponder, m_bottomColorWhenNotFirstResponder, false);
    }
}

void GradientTableView::paintEvent(QPaintEvent *event)
{
    {
        // This painter must end before the base class opens its own on the viewport, hence the
        // inner block: a widget takes one painter at a time.
        QPainter painter(viewport());
        highlightSelectionInClipRect(&painter, event->rect());
    }
    QTableWidget::paintEvent(event);
}

void GradientTableView::initViewItemOption(QStyleOptionViewItem *option) const
{
    QTableWidget::initViewItemOption(option);
    if (drawsOwnSelection())
        option->palette.setBrush(QPalette::Highlight, Qt::transparent);
}

void GradientTableView::ItemDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const GradientTableView *table = m_table;
    if (!table->drawsOwnSelection() || !(option->state & QStyle::State_Selected))
        return;
    // Without this state the style draws no panel and takes the text colour from Text instead of
    // HighlightedText, which is why the white goes into Text below.
    option->state &= ~QStyle::State_Selected;
    // Text on the focused gradient reads white; on the unfocused one it stays dark.
    if (table->drawsGradients() && table->isFirstResponderInKeyWindow())
        option->palette.setColor(QPalette::Text, Qt::white);
}
