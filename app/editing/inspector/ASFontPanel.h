#pragma once
// The Font panel (tool 10): family, face, size and colour of the text being edited in place, or of
// the whole text of every selected box (ASTextPanel), with the paragraph alignment buttons.
//
// Shown values: what the texts share (ASTextPanel::selectedFontValues). A family or face that differs
// leaves its box empty; a size that differs leaves the size box empty and the stepper at 12. A family
// or face not in the lists shows without a selection (index -1). A refresh clears both dirty flags,
// so filling the controls never changes a font.
//
// The family and face boxes: the family list (every installed family, sorted case-insensitively) is
// made once for the panel's life; the face list is the chosen family's members, made again whenever
// the family changes. Each box completes through a QCompleter over its list (case-insensitive; the
// family list searched as a sorted model): typing completes to the first name in list order that
// begins with the letters typed, in any case, selecting that item, showing the name as listed and
// marking the box dirty; letters that begin no name stay as typed at index -1, and Return then does
// nothing; deleting letters completes nothing. Up and Down step the box's item (the family box does
// not move from -1; the face box's Down goes to the first face) and mark it dirty; Return or a pick
// from the list applies a dirty box's choice.
//
// Changes ("Set Font"), each run of a text converted on its own: a family keeps each run's face as
// close as the family has it and its size, a face keeps the size, a size keeps the rest. Whole boxes
// change run by run through the canvas's undoable primitive, so one undo gives every run its own
// font back. In an editor a non-empty selection changes the same way; at an insertion point only a
// family changes the typing font, a face or size leaves it as it was. A size that is no number, not
// above 0 or above MaxSize is refused and the last size shows again.
//
// Colour ("Set Text Color"): each run of one colour of every box's text is set on its own, so one undo
// restores every colour; an editor's selection takes it as the editor's own colour change.
//
// Alignment ("Set Alignment"): the four buttons set left, centre, right or justified on every
// paragraph the selection touches (boxes: the whole text, recorded through setContents so that undo
// restores it and the page counts as edited); the button of the shared alignment is lit.
#include "ASTextPanel.h"
#include "FontManager.h"

#include <QFont>
#include <QStringList>

#include <array>
#include <optional>

class ASCompImageButton;
class ColorWell;
class HUDComboBox;
class HUDStepper;
class TextStorage;

class ASFontPanel : public ASTextPanel
{
    Q_OBJECT
public:
    explicit ASFontPanel(QObject *parent = nullptr);
    ~ASFontPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 90;
    static constexpr double MaxSize = 1000.0;
    static constexpr double DefaultStepperSize = 12.0;

    enum Control { FamilyBox, FaceBox, SizeBox, SizeStepper, TextColorWell, PreviewButton };
    enum Box { Family, Face };
    // The alignment buttons in their order on the panel, and the alignment each sets.
    enum AlignmentButton { LeftButton = 0, CenterButton, RightButton, JustifiedButton };
    static int alignmentOfButton(AlignmentButton button);
    // A button's component image string, lit or not.
    static QString alignmentImages(AlignmentButton button, bool lit);

    HUDComboBox *familyBox() const { return m_familyBox; }
    HUDComboBox *faceBox() const { return m_faceBox; }
    HUDComboBox *sizeBox() const { return m_sizeBox; }
    HUDStepper *sizeStepper() const { return m_sizeStepper; }
    ColorWell *colorWell() const { return m_colorWell; }
    ASCompImageButton *previewButton() const { return m_previewButton; }
    ASCompImageButton *alignmentButton(AlignmentButton button) const { return m_alignmentButtons[button]; }
    // The alignment the buttons show, -1 for none.
    int shownAlignment() const { return m_shownAlignment; }

    // ---- The family and face boxes' data ----
    const QStringList &fontFamilies();
    // Offers these families instead of the installed ones (sorted as given); the family box is filled
    // again and shows no choice until the next refresh.
    void setFontFamilies(const QStringList &families);
    const QList<FontManager::FontMember> &fontFaces();
    int selectedFamilyIndex() const { return m_familyIndex; }
    int selectedFaceIndex() const { return m_faceIndex; }
    bool familyIsDirty() const { return m_familyDirty; }
    bool faceIsDirty() const { return m_faceDirty; }
    // Completion of typed text: the full name of the first match (selected, the box dirty), or the
    // text unchanged with the box's index at -1.
    QString completedString(Box box, const QString &typed);
    // The user picked an item of the box's list.
    void comboBoxSelectionDidChange(Box box, int index);
    // Up (-1) or Down (+1) in the box.
    void moveSelection(Box box, int direction);

    // ---- Actions ----
    void fontToolsAction(Control control);
    void textAlignmentAction(AlignmentButton button);
    void updateTextAlignmentButtons();

    // Converts each font run of the range (family, then face by full font name, then size; empty or
    // 0 keeps that part) through the canvas's undoable primitive; answers the font at the range's
    // start afterwards, none for an empty text.
    std::optional<QFont> setFontForText(TextStorage &text, TextRange range, const QString &family,
                                        const QString &faceFontName, double size);

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;
    void showNothing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadFaces();
    void selectItem(Box box, int index);
    HUDComboBox *boxFor(Box box) const { return box == Family ? m_familyBox : m_faceBox; }
    void showSize(double size);
    void typed(Box box, const QString &text);
    // The box's completer found a name for the letters typed: it becomes the box's choice.
    void completionFound(Box box);
    // The box takes the completer's current match as its choice; answers its index, -1 for none.
    int takeCompletion(Box box);
    QString nameAt(Box box, int index);
    void applyColor(const QColor &color);

    HUDComboBox *m_familyBox = nullptr;
    HUDComboBox *m_faceBox = nullptr;
    HUDComboBox *m_sizeBox = nullptr;
    HUDStepper *m_sizeStepper = nullptr;
    ColorWell *m_colorWell = nullptr;
    ASCompImageButton *m_previewButton = nullptr;
    std::array<ASCompImageButton *, 4> m_alignmentButtons{};
    std::optional<QStringList> m_fontFamilyArray;
    std::optional<QList<FontManager::FontMember>> m_fontFaceArray;
    int m_familyIndex = -1;
    int m_faceIndex = -1;
    bool m_familyDirty = false;
    bool m_faceDirty = false;
    int m_shownAlignment = -1;
    double m_lastSize = 0;
};
