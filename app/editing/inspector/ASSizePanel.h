#pragma once
// The Dimensions panel (tool 2): position and size of the selected graphics in the user's display
// unit ("Units Type": inches, centimetres or points), keeping or releasing their proportions, and for
// images only the perspective knobs.
//
// Shown values: x and y are the left and top of the first graphic's rotated bounding box, from the
// page's origin; width and height are its unrotated size. A value the selection does not share shows
// as an empty field. Exactly one selected group shows the group's drawing bounds and size; a rotated
// group keeps its proportions (the box is on and off limits).
//
// Typing: a field acts on Return or half a second after the last keystroke. Text equal to what the
// field was filled with does nothing (a rotated x typed back moves nothing); otherwise the leading
// number, in the display unit, goes back to points. x and y set the unrotated left and top; a text
// that is no number reads 0 there. A width or height that is no number, not above 0 or not finite is
// refused: nothing changes and the field shows the last value again. With proportions kept the other
// side follows. Members of a group move or scale about their group. The steppers step in points.
// Size edits name no undo step of their own; the box names "Constrain Proportions".
//
// Perspective: the first button puts a perspective effect (kind 32) on each selected image that has
// none and shows its four corner knobs; again, or a change of selection or tool, hides them; the
// reset button removes the effect.
#include "ASInspectorPanel.h"

#include <array>

class ASCompImageButton;
class HUDCheckbox;
class HUDStepper;
class HUDTextField;

class ASSizePanel : public ASInspectorPanel
{
    Q_OBJECT
public:
    explicit ASSizePanel(QObject *parent = nullptr);
    ~ASSizePanel() override;

    enum Field { XField = 0, YField, WidthField, HeightField };
    static constexpr int PanelWidth = 200;
    static constexpr int PanelHeight = 116;       // a window of 136
    static constexpr int ImagePanelHeight = 160;  // a window of 180, with the perspective buttons
    static constexpr int PerspectiveEffect = 32;

    // The unit's abbreviation and the factor from points, for a "Units Type" value.
    struct Unit {
        QString abbreviation;
        double perPoint;
        bool decimal;  // decimals for inches and centimetres, whole numbers for points
    };
    static Unit unitFor(qint64 unitsType);
    // A length in points as the field shows it: the number in the unit, a space, the abbreviation.
    static QString fieldText(double points, const Unit &unit);

    HUDTextField *field(Field which) const { return m_fields[which]; }
    HUDStepper *stepper(Field which) const { return m_steppers[which]; }
    HUDCheckbox *constrainProportionsCheckbox() const { return m_constrainProportionsCheckbox; }
    ASCompImageButton *adjustPerspectiveButton() const { return m_adjustPerspectiveButton; }
    ASCompImageButton *resetPerspectiveButton() const { return m_resetPerspectiveButton; }
    bool adjustingPerspective() const { return m_adjustingPerspective; }

    // The actions of the controls.
    void fieldAction(Field which);
    void stepperAction(Field which);
    void constrainProportionsAction();
    void adjustPerspectiveAction();
    void resetPerspectiveAction();

    void endTemporaryModes() override;

protected:
    QWidget *makeView() override;
    void showSelection(const GraphicList &selection) override;
    void showNothing() override;

private:
    // Sets one of the four values of every selected graphic to points (page units for x and y).
    void applyValue(Field which, double points);
    void setPerspectiveImages(bool adjusting);

    std::array<HUDTextField *, 4> m_fields{};
    std::array<HUDStepper *, 4> m_steppers{};
    std::array<QString, 4> m_origFieldStr;
    HUDCheckbox *m_constrainProportionsCheckbox = nullptr;
    ASCompImageButton *m_adjustPerspectiveButton = nullptr;
    ASCompImageButton *m_resetPerspectiveButton = nullptr;
    bool m_adjustingPerspective = false;
};
