#pragma once
// The main window's outline views (the Favorites list): keys arrive as the standard actions of
// KeyBindings, Up and Down move the selection one visible row at a time (the outline's own selection,
// nothing asked first), and the delete keys go to the delegate.
#include <QModelIndex>
#include <QTreeView>

class QKeyEvent;

class ASOutlineView : public QTreeView
{
    Q_OBJECT
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // Delete or Backspace; a delegate without it leaves the keys doing nothing.
        virtual void deleteKeyPressedInOutlineView(ASOutlineView *outline) { (void)outline; }
    };

    explicit ASOutlineView(QWidget *parent = nullptr);

    void setDelegate(Delegate *delegate) { m_delegate = delegate; }
    Delegate *delegate() const { return m_delegate; }

    // The visible row the keyboard moves from: the current one when selected, else the last selected
    // one; an invalid index with nothing selected.
    QModelIndex selectedRow() const;
    // The row above or below, selected alone; Down with nothing selected selects the first row.
    void moveUp();
    void moveDown();
    void deleteForward();
    void deleteBackward();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool performKeyAction(const QString &action);

private:
    void selectAlone(const QModelIndex &index);

    Delegate *m_delegate = nullptr;
};
