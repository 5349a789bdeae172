#pragma once
// The Arrange panel (tool 15): stacking order, alignment, same size and distribution of the selection,
// forwarded to the canvas's arrange commands, which name their own undo steps. Each button's tag
// divided by 1000 is its command: 0 forward, 1 backward, 2 to front, 3 to back, 4–9 align left,
// right, top, bottom, horizontal centres, vertical centres, 10 and 11 same width and height, 12 and
// 13 distribute across and down (the button itself is passed, the canvas reads the direction from its
// tag); other numbers do nothing.
//
// Enabling: alignment needs two graphics or more that are not exactly one group; same size also no
// group member; distribution three graphics or more and no group member; the stacking buttons are
// always on.
#include "ASInspectorPanel.h"

#include <QList>

class ASCompImageButton;
class QAbstractButton;

class ASArrangePanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASArrangePanel(QObject *parent = nullptr);
    ~ASArrangePanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 100;

    struct Enabling {
        bool align = false;
        bool sameSize = false;
        bool distribute = false;
    };
    // What the selection allows, the canvas telling a group's parent on the selected layer.
    static Enabling enablingFor(const GraphicList &selection, const ASGraphicView *canvas);

    // The button of a command number, or null.
    ASCompImageButton *button(int command) const;
    QWidget *alignControls() const { return m_alignControls; }
    QWidget *sameSizeControls() const { return m_sameSizeControls; }
    QWidget *distributeControls() const { return m_distributeControls; }

    void arrangeToolsAction(QAbstractButton *sender);

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    QWidget *m_alignControls = nullptr;
    QWidget *m_sameSizeControls = nullptr;
    QWidget *m_distributeControls = nullptr;
    QList<ASCompImageButton *> m_buttons;
};
