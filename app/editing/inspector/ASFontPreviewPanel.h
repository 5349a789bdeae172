#pragma once
// The Font Preview panel (tool 23): the font preview (ASFontPreview) inside the inspector. It shows
// the selection's text as its preview string (read again after every change of selection) and the
// font the selection shares; a font chosen there goes to the text being edited (its selection, and
// what is typed next) or to the whole text of every selected box, size included, as one undo step
// ("Set Font") that gives every run its own font back.
#include "ASTextPanel.h"

class ASFontPreview;

class ASFontPreviewPanel : public ASTextPanel
{
    Q_OBJECT
public:
    explicit ASFontPreviewPanel(QObject *parent = nullptr);
    ~ASFontPreviewPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 230;

    ASFontPreview *preview() const { return m_preview; }
    // The preview string is read from the selection at the next refresh.
    void reloadFontPreviewString(bool reload) { m_reloadFontPreviewString = reload; }
    // The user chose a font in the preview.
    void fontChosen();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    ASFontPreview *m_preview = nullptr;
    bool m_ignoreFontChanges = false;
    bool m_reloadFontPreviewString = true;
};
