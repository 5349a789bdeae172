#pragma once
// One undo step per drag of a panel's slider: from the press on a watched control to its release,
// every change the control's actions make falls into one group on the page's undo manager, named by
// the last of them. Sliders send their action on every move (so the page follows the knob); without
// this a drag across a slider would leave a step per move.
//
// The group opens on the left-button press and closes after the control has handled the release, so
// the value sent on the release still belongs to it. A control that goes away, or an undo manager
// that does, mid-drag leaves nothing open.
#include <QObject>
#include <QPointer>

#include "UndoManager.h"

#include <functional>

class QWidget;

class ASPanelDragStep : public QObject
{
    Q_OBJECT
public:
    // manager answers the undo manager of the page the panel edits now (null for none).
    explicit ASPanelDragStep(std::function<UndoManager *()> manager, QObject *parent = nullptr);
    ~ASPanelDragStep() override;

    void watch(QWidget *control);
    bool isDragging() const { return m_open != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open();
    void close();

    std::function<UndoManager *()> m_manager;
    QPointer<UndoManager> m_open;
};
