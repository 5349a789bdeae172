// Each inspector-styled control in its states, drawn over the panel's colour and compared with its
// reviewed picture (tests/data/goldens).
#include "ASCompImageButton.h"
#include "GoldenImage.h"
#include "HUDCheckbox.h"
#include "HUDComboBox.h"
#include "HUDLabel.h"
#include "HUDPopUpButton.h"
#include "HUDRadioButton.h"
#include "HUDResizeBox.h"
#include "HUDSegmentedControl.h"
#include "HUDSlider.h"
#include "HUDStepper.h"
#include "HUDTestSupport.h"
#include "HUDTextField.h"
#include "HUDTextPopUpButton.h"
#include "ImageButton.h"
#include "SSCircularSlider.h"

#include <QFont>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace hudtest;

// The controls' text in the tests' own font, so the pictures hold on every machine.
QFont controlFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size, unlike a point size, does not depend on the screen's DPI, so the glyphs keep
    // their height in the pictures.
    font.setPixelSize(11);
    return font;
}

// Builds a control from its parent alone. The two specialisations below serve the controls whose
// constructor takes a flag first; they must stand before state() is used with those types, since a
// specialisation may not follow its first implicit instantiation.
template <class Control> Control *make(QWidget *parent)
{
    return new Control(parent);
}
// With the flag false the button is a pop-up; true makes it a pull-down, which draws no title.
template <> HUDPopUpButton *make<HUDPopUpButton>(QWidget *parent)
{
    return new HUDPopUpButton(false, parent);
}
template <> HUDTextPopUpButton *make<HUDTextPopUpButton>(QWidget *parent)
{
    return new HUDTextPopUpButton(false, parent);
}

// Wraps one state as a function that builds, sets up and draws a control when called. A fresh
// control per call keeps a pressed or disabled state out of the next picture. size and set are
// captured by value because the function outlives this call.
template <class Control> std::function<QImage()> state(QSize size, std::function<void(Control &)> set)
{
    return [size, set] {
        // Owns the control as its child, so both go when the function returns; the picture has to
        // be taken before that.
        QWidget holder;
        holder.resize(size);
        auto *control = make<Control>(&holder);
        control->setFont(controlFont());
        // The geometry comes before set because a control may refit itself there:
        // HUDTextPopUpButton changes its width when it gets its title, starting from the frame it
        // has at that moment.
        control->setGeometry(QRect(QPoint(), size));
        set(*control);
        return drawn(*control);
    };
}

TEST_F(HUDControlTest, SlidersInTheirStates)
{
    // No range is set, so 0, 0.5 and 1 are measured against the range a new HUDSlider starts with.
    const auto at = [](double value, bool down) {
        return state<HUDSlider>({100, 15}, [value, down](HUDSlider &s) {
            s.setDoubleValue(value);
            s.setSliderDown(down);
        });
    };
    EXPECT_TRUE(matchesGolden(sheet({at(0, false), at(0.5, false), at(1, false), at(0.5, true)}), QStringLiteral("hud-slider")));
}

TEST_F(HUDControlTest, CheckBoxesAndRadioButtonsInTheirStates)
{
    // Three check states by two, then two radio states by two: ten pictures, handed to sheet in
    // this order, so swapping the loops rearranges them.
    std::vector<std::function<QImage()>> states;
    // s and down are captured by value: the functions run after the loops have ended, when a
    // reference would dangle.
    for (Qt::CheckState s : {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked})
        for (bool down : {false, true})
            states.push_back(state<HUDCheckbox>({70, 16}, [s, down](HUDCheckbox &box) {
                box.setText(QStringLiteral("Shadow"));
                box.setCheckState(s);
                box.setDown(down);
            }));
    for (bool on : {false, true})
        for (bool down : {false, true})
            states.push_back(state<HUDRadioButton>({60, 16}, [on, down](HUDRadioButton &radio) {
                radio.setText(QStringLiteral("Solid"));
                radio.setChecked(on);
                radio.setDown(down);
            }));
    EXPECT_TRUE(matchesGolden(sheet(states), QStringLiteral("hud-check-and-radio")));
}

TEST_F(HUDControlTest, LabelsFieldsAndSteppers)
{
    EXPECT_TRUE(matchesGolden(sheet({state<HUDLabel>({60, 16}, [](HUDLabel &l) { l.setText(QStringLiteral("Width:")); }),
                                     state<HUDTextField>({70, 19}, [](HUDTextField &f) { f.setText(QStringLiteral("2.5 in")); }),
                                     state<HUDComboBox>({70, 19},
                                                        [](HUDComboBox &c) {
                                                            c.addItem(QStringLiteral("45º"));
                                                            // A line edit scrolls to keep its cursor in view; at
                                                            // 0 the text is shown from its start.
                                                            c.lineEdit()->setCursorPosition(0);
                                                        }),
                                     state<HUDStepper>({11, 22}, [](HUDStepper &) {}), state<HUDResizeBox>({16, 16}, [](HUDResizeBox &) {})}),
                              QStringLiteral("hud-label-field-stepper")));
}

TEST_F(HUDControlTest, PopUpsAndSegmentedControls)
{
    const auto popup = [](const QString &title) {
        return state<HUDPopUpButton>({90, 19}, [title](HUDPopUpButton &p) { p.addItem(title); });
    };
    // At 210 wide the three segments get 70 each. Selecting 0 and 2 pictures the selection at both
    // ends of the row.
    const auto segments = [](int selected) {
        return state<HUDSegmentedControl>({210, 21}, [selected](HUDSegmentedControl &s) {
            for (const char *label : {"Left", "Mid", "Right"})
                s.addTab(QString::fromLatin1(label));
            // Done after the tabs are added, as QTabBar ignores an index that has no tab yet.
            s.setCurrentIndex(selected);
        });
    };
    const auto textPopUp = state<HUDTextPopUpButton>({110, 18}, [](HUDTextPopUpButton &p) { p.addItem(QStringLiteral("Dimensions")); });
    EXPECT_TRUE(matchesGolden(sheet({popup(QStringLiteral("Solid Color")), popup(QStringLiteral("A very long fill name")),
                                     segments(0), segments(2), textPopUp}),
                              QStringLiteral("hud-popup-and-segments")));
}

TEST_F(HUDControlTest, ImageButtonsAndTheCircularSlider)
{
    // Three of the four pairings are pictured: at rest, pressed, and disabled while not pressed.
    const auto comp = [](bool down, bool enabled) {
        return state<ASCompImageButton>({70, 18}, [down, enabled](ASCompImageButton &b) {
            b.setComponentImageString(
                QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH"));
            b.setText(QStringLiteral("Crop"));
            b.setTitleColor(Qt::white);
            b.setDown(down);
            b.setEnabled(enabled);
        });
    };
    const auto close = [](bool down) {
        return state<ImageButton>({13, 13}, [down](ImageButton &b) {
            b.setComponentImageString(QStringLiteral("HUDCloseButton|HUDCloseButton1"));
            b.setDown(down);
        });
    };
    // Both pictures share units, angle and tick setting, so they differ by the enabled flag alone.
    const auto circular = [](bool enabled) {
        return state<SSCircularSlider>({48, 48}, [enabled](SSCircularSlider &s) {
            s.setHUDAppearance(true);
            s.setAngleUnits(SSCircularSlider::CompassDegrees);
            s.setAngle(45, 1.0);
            s.setDrawTicksBehavior(SSCircularSlider::SnapAlways);
            s.setEnabled(enabled);
        });
    };
    EXPECT_TRUE(matchesGolden(sheet({comp(false, true), comp(true, true), comp(false, false), close(false), close(true), circular(true),
                                     circular(false)}),
                              QStringLiteral("hud-buttons-and-circular-slider")));
}

}  // namespace
