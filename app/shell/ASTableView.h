#pragma once
// The main window's tables (the album list, and the base of the page grid): keys arrive as the
// standard actions of KeyBindings, the selection moves one row at a time, every change of the
// selection is put to the delegate first, the delete keys go to the delegate, and the selected rows
// are drawn as the gradients of GradientTableView.
//
// Approval: the table's selection model asks the delegate's tableViewShouldSelectRowIndexes() before
// anything changes, whatever asks for the change: a click or drag handled by the base table, the
// keyboard moves, and selectRowIndexes() called by the window controller itself. A NO leaves the
// selection as it was. Only showSelectedRows() changes the selection without asking: it mirrors a
// selection that the delegate already holds, and tells nobody.
//
// After an approved change the delegate hears tableViewSelectionDidChange().
#include "GradientTableView.h"

#include <QList>

class QKeyEvent;

class ASTableView : public GradientTableView
{
    Q_OBJECT
public:
    // What the table asks and tells; every operation has the answer of a delegate that lacks it.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // rows: the whole selection the change would leave, ascending; extending: the change keeps the
        // rows selected now. True lets it happen.
        virtual bool tableViewShouldSelectRowIndexes(ASTableView *table, const QList<int> &rows, bool extending)
        {
            (void)table, (void)rows, (void)extending;
            return true;
        }
        virtual void tableViewSelectionDidChange(ASTableView *table) { (void)table; }
        // Delete or Backspace; a delegate without it leaves the keys doing nothing.
        virtual void deleteKeyPressedInTableView(ASTableView *table) { (void)table; }
    };

    explicit ASTableView(QWidget *parent = nullptr);
    ~ASTableView() override;

    void setDelegate(Delegate *delegate) { m_delegate = delegate; }
    Delegate *delegate() const { return m_delegate; }

    // The selected rows, ascending.
    QList<int> selectedRowIndexes() const;
    // The row the keyboard moves from: the current row when it is selected, else the last selected
    // row; -1 with nothing selected.
    int selectedRow() const;
    // Asks the delegate, then selects the rows (added to the selection when extending). Answers
    // whether the selection changed.
    bool selectRowIndexes(const QList<int> &rows, bool extending);
    // Shows the rows as selected without asking or telling: the delegate's own selection.
    void showSelectedRows(const QList<int> &rows);

    // Off: no selection is drawn at all, selected rows look like the others.
    void setDrawHighlighting(bool on);
    bool drawsHighlighting() const { return !m_disableHighlighting; }
    bool drawsOwnSelection() const override { return m_disableHighlighting || GradientTableView::drawsOwnSelection(); }

    // The key actions. Up and down move the selection one row, not extending it; left and right are
    // left to the base table here.
    virtual void moveUp();
    virtual void moveDown();
    virtual bool moveLeft() { return false; }
    virtual bool moveRight() { return false; }
    virtual void deleteForward();
    virtual void deleteBackward();

    // The approval of one proposed change (used by the selection model); true lets it happen.
    bool approveSelection(const QList<int> &rows, bool extending);
    // The selection changed through the approving model: tells the delegate.
    void selectionDidChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // The action a key press is bound to, carried out; false when the table has no such action.
    virtual bool performKeyAction(const QString &action);
    void highlightSelectionInClipRect(QPainter *painter, const QRect &clip) override;

private:
    Delegate *m_delegate = nullptr;
    bool m_disableHighlighting = false;
};
