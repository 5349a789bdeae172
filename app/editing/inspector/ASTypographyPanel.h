#pragma once
// The Typography panel (tool 16): paragraph values, kerning, case and the text block's placement of
// the text being edited in place or of the whole text of every selected box (ASTextPanel).
//
// Paragraph values: line-height multiple, line spacing, space after the paragraph, first-line indent
// and the indent of the other lines, each a field with its stepper. A value the texts do not share
// shows as an empty field, its stepper at the first text's value. A field changes only its own value
// in each paragraph the edit reaches, keeping the paragraphs' other settings. A value that is no
// number or not finite is refused, as are a line multiple not above 0 and a negative spacing; the
// last values show again.
//
// Kerning: each step of the stepper moves the kerning of every run by its font size / 72 points (a
// sixth of a point for 12-point text), up or down as the stepper went; the default button
// removes all kerning. In an editor they are the editor's loosen, tighten and standard kerning.
//
// Case: lower, upper or capitalised (every word's first letter upper case, the rest lower), over the
// editor's selection (which stays selected) or the boxes' whole texts.
//
// Recording: whole boxes change through setContents with the changed copy, so each change is one undo
// step ("Set Paragraph", "Set Kerning", "Change Case") and the page counts as edited; an editor's
// selection changes as one user edit of the editor. The balance buttons set the text block's place in
// its box (left, centre, right; top, middle, bottom) on every selected box ("Perfect Balance").
#include "ASTextPanel.h"

#include <array>

class ASCompImageButton;
class HUDStepper;
class HUDTextField;

class ASTypographyPanel : public ASTextPanel
{
    Q_OBJECT
public:
    explicit ASTypographyPanel(QObject *parent = nullptr);
    ~ASTypographyPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 204;

    enum CaseButton { LowerCaseButton = 0, UpperCaseButton, NormalCaseButton };
    static int caseCodeOfButton(CaseButton button);
    enum BalanceButton { BalanceLeft = 0, BalanceCenter, BalanceRight, BalanceTop, BalanceMiddle, BalanceBottom };

    HUDTextField *field(ASTextRuns::ParagraphValue which) const { return m_fields[which]; }
    HUDStepper *stepper(ASTextRuns::ParagraphValue which) const { return m_steppers[which]; }
    HUDStepper *kernStepper() const { return m_kernStepper; }
    ASCompImageButton *defaultKernButton() const { return m_defaultKernButton; }
    ASCompImageButton *caseButton(CaseButton button) const { return m_caseButtons[button]; }
    ASCompImageButton *balanceButton(BalanceButton button) const { return m_balanceButtons[button]; }
    // Whether a balance button is lit (the selection's block sits there).
    bool balanceButtonIsLit(BalanceButton button) const;

    // ---- Actions ----
    void fieldAction(ASTextRuns::ParagraphValue which);
    void stepperAction(ASTextRuns::ParagraphValue which);
    void kernStepperAction();
    void defaultKernAction();
    void caseAction(CaseButton button);
    void balanceAction(BalanceButton button);
    void updatePerfectBalanceTools();

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;
    void showNothing() override;

private:
    void applyParagraphValue(ASTextRuns::ParagraphValue which, double value);

    std::array<HUDTextField *, ASTextRuns::ParagraphValueCount> m_fields{};
    std::array<HUDStepper *, ASTextRuns::ParagraphValueCount> m_steppers{};
    HUDStepper *m_kernStepper = nullptr;
    ASCompImageButton *m_defaultKernButton = nullptr;
    std::array<ASCompImageButton *, 3> m_caseButtons{};
    std::array<ASCompImageButton *, 6> m_balanceButtons{};
    std::array<bool, 6> m_balanceLit{};
    double m_kernStepperValue = 0;
};
