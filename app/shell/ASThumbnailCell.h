#pragma once
// A thumbnail with its title below: the image centred in the cell and raised 9 points, on a white
// backing that casts one soft shadow shared by every thumbnail cell, and the title in a 14-point band
// 19 points above the cell's bottom edge, where in-place editing happens too.
//
// The image is drawn at its own size in points, or shrunk in proportion so that its longer side is
// maxImageSize (0: no limit); it is never enlarged. With the background off the image is drawn bare,
// without backing or shadow. The title is drawn in every case, also without an image.
//
// As an item delegate the cell draws each index from its Qt::DecorationRole image and Qt::DisplayRole
// title; drawWithFrame() draws the cell's own fields (a cell prepared by hand, as for a drag image).
#include <QColor>
#include <QFont>
#include <QImage>
#include <QStyledItemDelegate>

class Shadow;

class ASThumbnailCell : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ASThumbnailCell(QObject *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    double maxImageSize() const { return m_maxImageSize; }
    void setMaxImageSize(double size) { m_maxImageSize = size; }
    bool drawsBackground() const { return !m_inhibitBackground; }
    void setDrawsBackground(bool on) { m_inhibitBackground = !on; }
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color) { m_titleColor = color; }
    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // Black, offset 1 point down (y-up (0, -1)), blur radius 4.
    static Shadow &sharedShadow();
    // The image's rectangle in a cell frame, and the title's.
    QRectF imageFrameForCellFrame(const QRectF &frame) const;
    static QRectF textFrameForCellFrame(const QRectF &frame);
    // The image's size in points after maxImageSize.
    QSizeF drawnImageSize() const;

    virtual void drawWithFrame(QPainter *painter, const QRectF &frame) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // Fills the cell's fields for drawing the index: image and title.
    virtual void prepareForIndex(const QStyleOptionViewItem &option, const QModelIndex &index);
    // The image and the title, without anything a subclass draws beneath them.
    void drawThumbnailAndTitle(QPainter *painter, const QRectF &frame, const QColor &titleColor) const;

private:
    QImage m_image;
    QString m_title;
    double m_maxImageSize = 0.0;
    bool m_inhibitBackground = false;
    QColor m_titleColor = Qt::black;
    QFont m_font;
};
