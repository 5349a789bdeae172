#pragma once
// A combo box used as a pull-down button: item 0 is the button's title and is never listed in its
// menu; choosing another item sends activated(index) as usual, and the box then goes back to item 0
// (a pull-down button's owner draws item 0's title whatever is current). Installed on a combo box as
// its child, it lives as long as the box.
#include <QObject>

class QComboBox;

class PullDownBehaviour : public QObject
{
    Q_OBJECT
public:
    explicit PullDownBehaviour(QComboBox *box);

    static void install(QComboBox *box) { new PullDownBehaviour(box); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *m_box;
    const QObject *m_view = nullptr;  // the list the filter was installed on, compared only
};
