#pragma once
// A rectangle that a layout manager fills with lines of text: one text box, or one box of a linked
// flow. Lines start lineFragmentPadding in from either side; the container's text view, if it has
// one, is the editor showing the container's part of the text.
//
// A container belongs to at most one layout manager, which owns it once it is added. Changing the
// size or the padding lays the text out again from this container on.
#include <QObject>
#include <QPointer>
#include <QSizeF>

class LayoutManager;
class TextView;

class TextContainer : public QObject
{
    Q_OBJECT
public:
    explicit TextContainer(const QSizeF &size = QSizeF(1e7, 1e7), QObject *parent = nullptr);
    ~TextContainer() override;

    QSizeF containerSize() const { return m_size; }
    void setContainerSize(const QSizeF &size);  // negative or not-a-number extents become 0

    qreal lineFragmentPadding() const { return m_lineFragmentPadding; }
    void setLineFragmentPadding(qreal padding);  // default 5

    // Whether the container's width (height) follows its text view's size, less the view's inset.
    bool widthTracksTextView() const { return m_widthTracksTextView; }
    void setWidthTracksTextView(bool on);
    bool heightTracksTextView() const { return m_heightTracksTextView; }
    void setHeightTracksTextView(bool on);

    LayoutManager *layoutManager() const { return m_layoutManager; }
    TextView *textView() const;
    // Binds the view to this container (and unbinds both from their old partners); null unbinds.
    void setTextView(TextView *view);

    bool isSimpleRectangularTextContainer() const { return true; }
    bool containsPoint(const QPointF &point) const;

private:
    QSizeF m_size;
    qreal m_lineFragmentPadding = 5.0;
    bool m_widthTracksTextView = false;
    bool m_heightTracksTextView = false;
    LayoutManager *m_layoutManager = nullptr;
    QPointer<TextView> m_textView;
    void changedGeometry();
    friend class LayoutManager;
    friend class TextView;
};
