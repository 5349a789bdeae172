#pragma once
// A text view for the program's own windows (not for text on the page): it draws a thin black border
// round itself, and its paste-and-match-style pastes the pasteboard's words in the style of the text
// they replace, as one undo step "Paste". The paste-and-match-style item (action
// "pasteAndMatchStyle:") is enabled only while the pasteboard offers text. In a sheet no main menu
// reaches the view, so it answers that command's key (Ctrl+Alt+Shift+V) itself and offers the edit
// commands in its contextual menu, each judged by validateMenuItem.
#include "TextContainer.h"  // complete for the inline container accessor the generated code reaches
#include "TextView.h"

class QMenu;

class ASTextEditorView : public TextView
{
    Q_OBJECT
public:
    using TextView::TextView;
    static ASTextEditorView *makeEditor(const QRectF &frame, const QSizeF &containerSize, QWidget *parent = nullptr);

    bool validateMenuItem(const QAction *item) override;
    // Whether the general pasteboard offers text: plain, or styled (whose words are taken then).
    static bool pasteboardOffersText();
    // Replaces view's selection with the pasteboard's words, which take the attributes of the first
    // character they replace (at a caret, of the one before it); undoable as "Paste". Without text on
    // the pasteboard, the ordinary paste. attributeLeftOut is not carried over. False when nothing was
    // pasted.
    static bool pasteMatchingStyle(TextView *view, const QString &attributeLeftOut = QString());
    // Cut, Copy, Paste and Paste and Match Style (actions named "cut:", "copy:", "paste:",
    // "pasteAndMatchStyle:"), enabled as validateMenuItem judges them now; the caller owns the menu.
    QMenu *makeEditMenu(QWidget *parent);
    void keyDown(QKeyEvent *event) override;

public slots:
    void pasteAndMatchStyle() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
