/*
 * Lays out fourteen captioned buttons and turns each click into one call on the selected canvas. A
 * single table drives both halves: makeView creates one button per row and gives it a tag of the
 * row's command number times 1000, and arrangeToolsAction divides the tag back and finds the row
 * whose member function to run. On the other path, showSelection asks enablingFor what the
 * selection permits and switches the buttons of three holder widgets on or off. Those holders
 * exist only once makeView has run.
 */
#include "ASArrangePanel.h"

#include "ASCompImageButton.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"

#include <QWidget>

namespace {

const QString kButtonImages = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");

using Command = void (ASGraphicView::*)(QObject *);
// The command number does three jobs: it gives the button's tag, its place in makeView and the row
// to run. Renumbering a row therefore also moves its button. Numbers must be unique, since the
// lookup stops at the first match.
struct ArrangeRow {
    int command;
    const char *title;
    Command run;
};
const ArrangeRow kCommands[] = {
    {0, "Raise", &ASGraphicView::bringForward},
    {1, "Lower", &ASGraphicView::sendBackward},
    {2, "Front", &ASGraphicView::bringToFront},
    {3, "Back", &ASGraphicView::sendToBack},
    {4, "Left", &ASGraphicView::alignLeftEdges},
    {5, "Right", &ASGraphicView::alignRightEdges},
    {6, "Top", &ASGraphicView::alignTopEdges},
    {7, "Bottom", &ASGraphicView::alignBottomEdges},
    {8, "Centre", &ASGraphicView::alignHorizontalCenters},
    {9, "Middle", &ASGraphicView::alignVerticalCenters},
    {10, "Width", &ASGraphicView::makeSameWidth},
    {11, "Height", &ASGraphicView::makeSameHeight},
    {12, "Across", &ASGraphicView::distributeEvenly},
    {13, "Down", &ASGraphicView::distributeEvenly},
};

// findChildren descends through all levels, so nested widgets are switched too; the holder itself
// is left as it is.
void enableChildren(QWidget *holder, bool enable)
{
    for (QWidget *child : holder->findChildren<QWidget *>())
        child->setEnabled(enable);
}

}  // namespace

ASArrangePanel::ASArrangePanel(QObject *parent) : ASInspectorPanel(15, parent) {}

ASArrangePanel::~ASArrangePanel() = default;

ASArrangePanel::Enabling ASArrangePanel::enablingFor(const GraphicList &selection, const ASGraphicView *canvas)
{
    Enabling e;
    // An empty selection skips the loop and leaves all three flags false.
    const qsizetype count = selection.size();
    e.align = count > 1;
    bool anyMember = false;
    bool scanning = true;
    for (const GraphicPtr &g : selection) {
        if (!g->isGrouped())
            continue;
        anyMember = true;
        if (!scanning)
            continue;
        // Exactly one whole group has nothing to align to; a group with more beside it has.
        const GraphicPtr parent = canvas ? canvas->groupParentOfGraphic(g.get(), true) : GraphicPtr();
        // With a group of 3 children, a selection of 4 gives 3 == 4 - 1 and turns alignment off,
        // while a selection of 5 gives 3 against 4, which keeps it and ends the lookups. Without a
        // canvas the parent is null, so grouped graphics never turn alignment off.
        if (parent && parent->groupedChildrenCount() == count - 1)
            e.align = false;
        else
            scanning = false;
    }
    e.sameSize = e.align && !anyMember;
    e.distribute = !anyMember && count >= 3;
    return e;
}

ASCompImageButton *ASArrangePanel::button(int command) const
{
    for (ASCompImageButton *b : m_buttons)
        if (b->tag() / 1000 == command)
            return b;
    return nullptr;
}

QWidget *ASArrangePanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_alignControls = new QWidget(view);
    m_alignControls->setGeometry(0, 30, PanelWidth, 44);
    m_sameSizeControls = new QWidget(view);
    m_sameSizeControls->setGeometry(0, 76, 100, 22);
    m_distributeControls = new QWidget(view);
    m_distributeControls->setGeometry(100, 76, 100, 22);
    for (const ArrangeRow &row : kCommands) {
        QWidget *holder = view;
        int x = 4 + row.command * 48;
        int y = 4;
        if (row.command >= 4 && row.command <= 9) {
            holder = m_alignControls;
            // Three columns, two rows: command 8 gives (8 - 4) % 3 = 1, so x = 68, and (8 - 4) / 3
            // = 1, so y = 22.
            x = 4 + ((row.command - 4) % 3) * 64;
            y = ((row.command - 4) / 3) * 22;
        } else if (row.command == 10 || row.command == 11) {
            holder = m_sameSizeControls;
            x = 4 + (row.command - 10) * 48;
            y = 0;
        } else if (row.command >= 12) {
            holder = m_distributeControls;
            // Relative to a holder that starts at 100, so the two buttons stand at 100 and 148,
            // under commands 2 and 3.
            x = (row.command - 12) * 48;
            y = 0;
        }
        auto *b = new ASCompImageButton(holder);
        b->setComponentImageString(kButtonImages);
        b->setText(QString::fromLatin1(row.title));
        b->setTitleColor(Qt::white);
        const int tag = row.command * 1000;
        b->setTag(tag);
        // The canvas tells the distribute directions apart by the sender's tag.
        b->setProperty(ASGraphicView::SenderTagProperty, tag);
        b->setGeometry(x, y, row.command >= 4 && row.command <= 9 ? 62 : 46, 20);
        connect(b, &QAbstractButton::clicked, this, [this, b] { arrangeToolsAction(b); });
        m_buttons.append(b);
    }
    return view;
}

void ASArrangePanel::showSelection(const GraphicList &selection)
{
    // The three holders are made together, so testing one covers all.
    if (!m_alignControls)
        return;
    const Enabling e = enablingFor(selection, selectedGraphicView());
    enableChildren(m_alignControls, e.align);
    enableChildren(m_sameSizeControls, e.sameSize);
    enableChildren(m_distributeControls, e.distribute);
}

void ASArrangePanel::arrangeToolsAction(QAbstractButton *sender)
{
    ASGraphicView *canvas = selectedGraphicView();
    auto *b = qobject_cast<ASCompImageButton *>(sender);
    if (!canvas || !b)
        return;
    const int command = b->tag() / 1000;
    for (const ArrangeRow &row : kCommands) {
        if (row.command != command)
            continue;
        // Distribution is told which button; the others are sent by the inspector.
        (canvas->*row.run)(command >= 12 ? static_cast<QObject *>(b) : static_cast<QObject *>(this));
        break;
    }
    update();
}
