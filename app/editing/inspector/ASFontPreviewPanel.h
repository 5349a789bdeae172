#pragma once
// The Font Preview panel (tool 23): the font preview (ASFontPreview) inside the inspector. It shows
// the selection's text as its preview string (read again after every change of selection) and the
// font the selection shares; a font chosen there goes to the text being edited (its selection, and
// what is typed next) or to the whole text of every selected box, size included, as one undo step
// ("Set Font") that gives every run its own font back.
//
// Size: the panel opens at the size the user last gave the inspector window with the panel's resize
// grip (HUDResizeBox, in its bottom-right corner, which stores the window's width and height under
// "ASFontPreviewWindowWidth" and "ASFontPreviewWindowHeight"): the saved width by the saved height
// less 22, or 495 by 350 while no width was saved. The preview fills the panel as it is resized.
#include "ASTextPanel.h"

#include <QSize>

class ASFontPreview;
class HUDResizeBox;

class ASFontPreviewPanel : public ASTextPanel
{
    Q_OBJECT
public:
    explicit ASFontPreviewPanel(QObject *parent = nullptr);
    ~ASFontPreviewPanel() override;

    static constexpr int DefaultPanelWidth = 495;
    static constexpr int DefaultPanelHeight = 350;
    // What the saved height counts beyond the panel (the window's title row and frame).
    static constexpr int SavedHeightOverPanel = 22;
    // The largest saved side taken: the preferences are the user's file, and the window's backing
    // store is allocated at that size.
    static constexpr int MaximumSavedSide = 4096;

    // The panel's size each time the inspector shows it, from the saved window size.
    static QSize chosenPanelSize();

    ASFontPreview *preview() const { return m_preview; }
    HUDResizeBox *resizeBox() const { return m_resizeBox; }
    // The preview string is read from the selection at the next refresh.
    void reloadFontPreviewString(bool reload) { m_reloadFontPreviewString = reload; }
    // The user chose a font in the preview.
    void fontChosen();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();

    ASFontPreview *m_preview = nullptr;
    HUDResizeBox *m_resizeBox = nullptr;
    bool m_ignoreFontChanges = false;
    bool m_reloadFontPreviewString = true;
};
