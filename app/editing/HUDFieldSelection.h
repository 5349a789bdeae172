#pragma once
// The inspector fields' first click: when a field takes the keyboard focus its whole text is
// selected, and the next press selects the whole text again instead of placing the insertion point
// (the click that gives the focus counts as that press); later presses behave as usual. A press that
// lands within `passThroughWidth` points of the owner's right edge (a combo box's arrow) is left to
// the owner. A press also lets the field's window take the keyboard (HUDWindow::takeKeyboard).
//
// Installed on the QLineEdit that shows the text, as its event filter; `owner` is the control the
// user sees (the line edit itself, or the combo box around it).
#include <QObject>

class QLineEdit;
class QWidget;

class HUDFieldSelection : public QObject
{
    Q_OBJECT
public:
    HUDFieldSelection(QLineEdit *field, QWidget *owner, int passThroughWidth = 0);

    // The next press selects all (set when the field takes the focus).
    bool selectsAllOnNextPress() const { return m_selectAllText; }
    // A press the owner takes (its arrow): the next press is no longer the first.
    void pressTakenByOwner() { m_selectAllText = false; }
    // Whether a press at `ownerX` (owner's pixels) belongs to the owner.
    bool passesThrough(double ownerX) const;

Q_SIGNALS:
    // A press within the pass-through width of the owner's right edge.
    void pressPassedToOwner();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QWidget *m_owner;
    int m_passThroughWidth;
    bool m_selectAllText = false;
    bool m_pressTookFocus = false;
    bool m_swallowing = false;  // until the release of a press taken here
    bool m_forwarding = false;  // passing a focus event on to the owner itself
};
