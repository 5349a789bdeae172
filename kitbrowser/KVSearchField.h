#pragma once
// A search field of the browser: a line edit with a magnifier at its left that opens the field's
// menu (the kit-size or filter menu of the mode, none in other modes) and a clear button. The search
// runs searchDelayMs after the last keystroke, at once on Return, and when the text is cleared.
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

class QAction;

class QTimer;

class KVSearchField : public QLineEdit
{
    Q_OBJECT
public:
    explicit KVSearchField(QWidget *parent = nullptr);

    void setSearchMenu(QMenu *menu);
    QMenu *searchMenu() const { return m_menu; }
    QAction *menuAction() const { return m_menuAction; }
    void setSearchDelay(int milliseconds) { m_delayMs = milliseconds; }
    // Runs the pending search now (what the delay would do).
    void searchNow();

signals:
    void searchRequested();

private:
    QPointer<QMenu> m_menu;
    QAction *m_menuAction;
    QTimer *m_timer;
    int m_delayMs = 250;
};
