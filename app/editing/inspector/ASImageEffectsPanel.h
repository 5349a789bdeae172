#pragma once
// The image effects panel (tool 9): picks an effect kind for the selected graphics' pictures, shows
// it at once as a preview, tunes it with up to six sliders and a colour, and keeps it (add) or drops
// it (remove). Three kinds are masks that cut the picture to a shape: eight built-in shapes or, for
// two of them, the shapes of the read-only masks library shipped with the program (ASMasksLibrary).
//
// The kind shown is that of the first graphic's last effect that is not the perspective (which the
// Dimensions panel sets up); 0 when it has no other. Each kind has its rows, its window height, its
// colour and mask rows and whether the canvas shows a knob for its centre (kindInfo, one table).
//
// Preview and keep: choosing a kind the graphic does not have adds it with its defaults as a preview;
// choosing another kind next replaces the preview, but leaves an effect that was kept; add keeps the
// shown effect (and for star shine and halo, which may repeat, adds another with the sliders'
// values when the graphic has one already); remove takes it away. Kind 0 removes every effect but
// the perspective. Every action of the panel is one undo step named "Image Effect"; a drag of a
// slider is one too.
//
// The kind chooser marks kinds the graphic has with a bullet, except the preview; items tagged 9999
// are headings and stay disabled. The mask chooser holds separators before the library masks at 0,
// 4 and 44; the previous and next buttons wrap round and step over separators.
//
// The masks library is read on first use; a library that cannot be read is reported once and the
// four built-in shapes remain.
#include "ASInspectorPanel.h"
#include "ASMasksLibrary.h"

#include <QImage>
#include <QList>

#include <array>

class ASCompImageButton;
class ASPanelDragStep;
class ColorWell;
class HUDLabel;
class HUDPopUpButton;
class HUDSlider;
class HUDTextField;


class ASImageEffectsPanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASImageEffectsPanel(QObject *parent = nullptr);
    ~ASImageEffectsPanel() override;

    static constexpr int PanelWidth = 200;
    static constexpr int DisabledTag = 9999;
    static constexpr qint64 PerspectiveKind = 32;
    static constexpr int BuiltInShapeCount = 8;

    // What the panel shows for a kind.
    enum class Field1 { Plain, MinusFifty, Turn };  // modifier1, modifier1 − 50, trunc(modifier1) × 3.6 − 180
    enum class Masks { None, ShapesAndLibrary, FourShapes };
    struct KindInfo {
        qint64 kind = -1;
        int windowHeight = 0;  // the inspector window, title strip included
        std::array<const char *, 6> labels{};  // "HUD Image Effect Labels" keys; null: the row is hidden
        bool colour = false;
        Masks masks = Masks::None;
        bool centreKnob = false;
        Field1 field1 = Field1::Plain;
    };
    // The kind's row of the table, or null for a kind the panel does not present.
    static const KindInfo *kindInfo(qint64 kind);
    // What field 1 shows for modifier1 of the kind.
    static qint64 field1Value(qint64 kind, qint64 modifier1);
    // The size and softness (or blur) a built-in shape starts a mask of the kind with.
    static std::pair<qint64, qint64> maskShapeDefaults(qint64 kind, int shape);
    // The kind shown for a graphic: its last effect that is not the perspective, or 0.
    static qint64 shownKind(const ASGraphic &graphic);

    HUDPopUpButton *kindPopup() const { return m_imageEffectPopup; }
    HUDPopUpButton *maskPopup() const { return m_imageEffectPopup0; }
    HUDSlider *slider(int row) const { return m_sliders[size_t(row)]; }
    HUDTextField *field(int row) const { return m_fields[size_t(row)]; }
    HUDLabel *label(int row) const { return m_labels[size_t(row)]; }
    QWidget *sliderRow(int row) const { return m_sliderRows[size_t(row)]; }
    QWidget *colorRow() const { return m_imageEffectColorView; }
    QWidget *maskRow() const { return m_imageEffectPopup0View; }
    ColorWell *colorWell() const { return m_imageEffectColor; }
    ASCompImageButton *addButton() const { return m_addEffectButton; }
    ASCompImageButton *removeButton() const { return m_removeEffectButton; }
    ASCompImageButton *maskLeftButton() const { return m_maskEffectLeftButton; }
    ASCompImageButton *maskRightButton() const { return m_maskEffectRightButton; }
    ASCompImageButton *maskReverseButton() const { return m_maskEffectReverseButton; }
    ASCompImageButton *maskRotateButton() const { return m_maskEffectRotateButton; }
    bool effectWasAdded() const { return m_effectWasAdded; }
    bool removeEffectWhenSwitching() const { return m_removeEffectWhenSwitching; }
    // The kind chooser's selected kind (its item's tag).
    qint64 selectedKind() const;
    // Selects the chooser item of the kind (as the user's choice would, without acting).
    bool selectKind(qint64 kind);
    // The library masks read so far (empty until a mask kind is shown, or when the library failed).
    int libraryMaskCount() const { return int(m_masks.size()); }

    // Mask Image opened the panel: the mask effect is chosen (kind 34), as a preview like any choice.
    void wasForcedOpen() override;

    // The actions.
    void kindAction();
    void addAction();
    void removeAction();
    void colorAction();
    void maskShapeAction();
    void maskStepAction(int direction);
    void maskReverseAction();
    void maskRotateAction();
    void sliderAction(int row);

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;

private:
    void updateModifierNamesForEffect(qint64 kind);
    void updateControlsForGraphic(const ASGraphic &graphic);
    void setHeightForEffect(qint64 kind);
    void initializeEffectLocationInGraphics();
    void loadMasksForEffect(qint64 kind);
    void fetchLibrary();
    // Runs an edit of every selected graphic as one "Image Effect" step; the controls are loaded from
    // the first graphic after it.
    void applyEffectChange(const std::function<void(ASGraphic &)> &change);

    HUDPopUpButton *m_imageEffectPopup = nullptr;
    HUDPopUpButton *m_imageEffectPopup0 = nullptr;
    std::array<HUDSlider *, 6> m_sliders{};
    std::array<HUDTextField *, 6> m_fields{};
    std::array<HUDLabel *, 6> m_labels{};
    std::array<QWidget *, 6> m_sliderRows{};
    QWidget *m_imageEffectPopup0View = nullptr;
    QWidget *m_imageEffectColorView = nullptr;
    ColorWell *m_imageEffectColor = nullptr;
    ASCompImageButton *m_addEffectButton = nullptr;
    ASCompImageButton *m_removeEffectButton = nullptr;
    QWidget *m_dividerLine = nullptr;
    ASCompImageButton *m_maskEffectLeftButton = nullptr;
    ASCompImageButton *m_maskEffectRightButton = nullptr;
    ASCompImageButton *m_maskEffectReverseButton = nullptr;
    ASCompImageButton *m_maskEffectRotateButton = nullptr;
    ASPanelDragStep *m_dragStep = nullptr;
    bool m_effectWasAdded = false;
    bool m_removeEffectWhenSwitching = false;
    bool m_libraryFetched = false;
    QList<ASMaskRecord> m_masks;
};
