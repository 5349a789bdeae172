#pragma once
// The inspector's text field: a QLineEdit (textEdited on every keystroke, returnPressed, validators
// as usual) drawn over named pictures, "HUDTextFieldLeft", "…Center" (stretched) and "…Right", with
// white text and black behind the selection. The first press after it takes the focus selects the
// whole text (HUDFieldSelection); a press lets its window take the keyboard.
//
// Drawing, y down: the left cap at (x, y + h), the middle stretched into (x + left width, y, w −
// left width − right width, middle height), the right cap at (x + w − right width, y + h); then the
// text and the insertion point as a line edit draws them.
#include <QImage>
#include <QLineEdit>

class HUDFieldSelection;

class HUDTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit HUDTextField(QWidget *parent = nullptr);
    ~HUDTextField() override;

    struct FieldImages {
        QImage left, center, right;
    };
    static FieldImages fieldImages();

    // The next press selects the whole text (it has just taken the focus).
    bool selectsAllOnNextPress() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HUDFieldSelection *m_selection;
};
