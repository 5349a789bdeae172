#pragma once
// The content of a kit preview or a graphic preview (shown in a TWAttachedWindow): the picture on top,
// then the title and two fields with their labels ("Description"/"Tags" for a kit, "Kit"/"Tags" for a
// graphic), a close button, and for a graphic the button that shows its kit. Every text is plain text.
//
// As made, the view is BaseSize with the picture area ImageFrame (y-down). When it is resized, the
// picture area keeps its proportion of the view's height (its top margin and height scale with it) and
// stays 20 points in from either side; the texts stay at the bottom.
#include <QImage>
#include <QWidget>

class ImageButton;
class QLabel;

class KVPreviewImageView : public QWidget
{
    Q_OBJECT
public:
    explicit KVPreviewImageView(QWidget *parent = nullptr) : QWidget(parent) {}
    void setImage(const QImage &image);
    QImage image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
};

class KVPreviewView : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Kit, Graphic };
    static constexpr QSize BaseSize{404, 560};
    static constexpr QRect ImageFrame{20, 20, 364, 400};
    static constexpr int TextAreaHeight = 130;

    explicit KVPreviewView(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    KVPreviewImageView *imageView() const { return m_image; }
    QLabel *titleField() const { return m_title; }
    QLabel *secondField() const { return m_second; }  // the kit's description, or the graphic's kit
    QLabel *tagsField() const { return m_tags; }
    QLabel *label(int index) const { return m_labels[index]; }
    ImageButton *closeButton() const { return m_close; }
    ImageButton *kitLinkButton() const { return m_kitLink; }  // null for a kit preview

    // Puts the view back to its size as made.
    void resetSize();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Kind m_kind;
    KVPreviewImageView *m_image;
    QLabel *m_title;
    QLabel *m_second;
    QLabel *m_tags;
    QLabel *m_labels[3];
    ImageButton *m_close;
    ImageButton *m_kitLink = nullptr;
};
