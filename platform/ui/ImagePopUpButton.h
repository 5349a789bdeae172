#pragma once
// A pull-down button that always shows its icon, whichever of its menu's items was chosen last: the
// grid and slideshow buttons of the toolbar. As in every pull-down, the menu's first item is the
// button's title and is not offered in the menu.
#include <QImage>
#include <QToolButton>

class QMenu;

class ImagePopUpButton : public QToolButton
{
    Q_OBJECT
public:
    ImagePopUpButton(const QRect &frame, bool pullsDown, QWidget *parent = nullptr);
    ~ImagePopUpButton() override;

    bool pullsDown() const { return m_pullsDown; }
    QImage iconImage() const { return m_iconImage; }
    void setIconImage(const QImage &image);
    // The button's menu; the first item added is the title item (hidden in a pull-down).
    QMenu *buttonMenu() const { return m_menu; }
    QAction *addItem(const QString &title, int tag);
    // The items offered, without the title item of a pull-down.
    QList<QAction *> offeredItems() const;

    QSize sizeHint() const override { return m_frameSize; }
    QSize minimumSizeHint() const override { return m_frameSize; }

private:
    bool m_pullsDown;
    QSize m_frameSize;
    QImage m_iconImage;
    QMenu *m_menu;
};
