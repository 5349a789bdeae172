#pragma once
// The template chooser's cell: the template's preview on a white card with a soft shadow, centred
// across and 6 points above the middle to leave room for the title, a 3-point frame around the card
// when the template is the chosen one, and the title centred in the small system font below. A cell
// without a picture draws nothing at all, not even its title.
//
// As a delegate of an item view it takes the picture from the row's decoration, the title from its
// text and "chosen" from the selection; the chooser's own matrix calls drawInteriorWithFrame.
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStyledItemDelegate>

class QPainter;
class Shadow;

class ASTemplateCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr double CardLift = 6.0;
    static constexpr double SelectionLineWidth = 3.0;
    static constexpr double TitleFontSize = 10.0;

    explicit ASTemplateCell(QObject *parent = nullptr);

    void setImage(const QImage &image) { m_image = image; }
    QImage image() const { return m_image; }
    void setTitle(const QString &title) { m_title = title; }
    QString title() const { return m_title; }
    // 1 = chosen.
    void setState(int state) { m_state = state; }
    int state() const { return m_state; }

    // Black, offset one point down, blur 4; one for all template cells, made on first use.
    static const Shadow &sharedShadow();

    // The card for a cell frame and a picture size (y down), and the title's rectangle.
    static QRectF cardRectForFrame(const QRectF &frame, const QSizeF &imageSize);
    static QRectF titleRectForFrame(const QRectF &frame);

    void drawInteriorWithFrame(QPainter *painter, const QRectF &frame) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    // The drawing of one cell's picture, title and state.
    static void draw(QPainter *painter, const QRectF &frame, const QImage &image, const QString &title, bool chosen);

    QImage m_image;
    QString m_title;
    int m_state = 0;
};
