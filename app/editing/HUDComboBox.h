#pragma once
// The inspector's combo box: an editable QComboBox (its list, activated and the line edit's
// textEdited on every keystroke, forwarded here) drawn from "HUDComboBoxLeft", "HUDComboBoxCenter"
// (stretched) and the arrow part "HUDComboBoxRight0", "…Right1" while held down or open.
//
// Drawing, y down: the left cap at (x, y + h − 2), the middle stretched into (x + left width, y + 2,
// w − left width − right width, middle height), the arrow part at (x + w − right width, y + h − 1);
// the text is the line edit's, laid into (x, y + 1, w − right width, h − 3). A press within 20 points
// of the right edge reaches the arrow and opens the list; the first press after the field takes the
// focus selects all of its text, as the text field's does.
#include <QComboBox>
#include <QImage>

class HUDFieldSelection;

class HUDComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit HUDComboBox(QWidget *parent = nullptr);
    ~HUDComboBox() override;

    static constexpr int ArrowReach = 20;

    struct ComboImages {
        QImage left, center, right;
    };
    static ComboImages comboImages(bool highlighted);

    // The line edit's rectangle: (0, 1, w − arrow width, h − 3).
    QRect textRect() const;
    bool isHighlighted() const { return m_highlighted; }
    bool selectsAllOnNextPress() const;

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The user typed or deleted in the field (each keystroke).
    void textEdited(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    HUDFieldSelection *m_selection = nullptr;
    bool m_highlighted = false;
};
