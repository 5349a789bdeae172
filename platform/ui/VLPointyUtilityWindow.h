#pragma once
// A small dark utility window that floats above its parent window (a child window: it moves and hides
// with it): frameless, with a content view that draws a title band and a bottom band as vertical
// gradients, a highlight line along the top of the bottom band, and a small arrow at the middle of the
// top edge pointing up at what opened it. Controls are added to the content view by the owner.
//
// The bands' heights and gradients are set by the owner (a height of 0 draws no band); between them
// the content view is black. Gradients run from the first colour at the band's top to the second at
// its bottom.
#include <QColor>
#include <QWidget>

class VLPointyContentView : public QWidget
{
    Q_OBJECT
public:
    explicit VLPointyContentView(QWidget *parent = nullptr);

    static constexpr int ArrowWidth = 14;
    static constexpr int ArrowHeight = 7;

    void setTitleGradientHeight(double height);
    void setTitleGradient(const QColor &top, const QColor &bottom);
    void setBottomGradientHeight(double height);
    void setBottomGradient(const QColor &top, const QColor &bottom);
    void setHorizontalArrowColor(const QColor &color);
    void setBottomHighlightLineColor(const QColor &color);

    double titleGradientHeight() const { return m_titleHeight; }
    double bottomGradientHeight() const { return m_bottomHeight; }
    QColor horizontalArrowColor() const { return m_arrowColor; }
    QColor bottomHighlightLineColor() const { return m_highlightColor; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_titleHeight = 0;
    QColor m_titleTop = Qt::black, m_titleBottom = Qt::black;
    double m_bottomHeight = 0;
    QColor m_bottomTop = Qt::black, m_bottomBottom = Qt::black;
    QColor m_arrowColor = Qt::black;
    QColor m_highlightColor;
};

class VLPointyUtilityWindow : public QWidget
{
    Q_OBJECT
public:
    // A child window of parent (which may be null: a free-standing tool window).
    explicit VLPointyUtilityWindow(QWidget *parent = nullptr);

    VLPointyContentView *contentView() const { return m_content; }
    // Shows the window above its parent and makes it the active one.
    void orderFront();
    void orderOut() { hide(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    VLPointyContentView *m_content;
};
