#pragma once
// The background colour sheet of the edit area: a colour well for the page's background colour, whether
// it is drawn on screen and whether it is printed, and a close button. Each control reports itself to
// the edit area as it changes (ASEditController::backgroundColorSettingsAction); the sheet keeps no
// state of its own and is loaded from the page each time it opens.
#include <QDialog>

#include <functional>

class ColorWell;
class QCheckBox;
class QPushButton;

class ASBackgroundColorSheet : public QDialog
{
    Q_OBJECT
public:
    // Controls report themselves through `action`; the close button carries the tag 1.
    ASBackgroundColorSheet(QWidget *window, std::function<void(QObject *sender)> action);

    ColorWell *colorWell() const { return m_colorWell; }
    QCheckBox *drawCheckbox() const { return m_drawCheckbox; }
    QCheckBox *printCheckbox() const { return m_printCheckbox; }
    QPushButton *closeButton() const { return m_closeButton; }

private:
    ColorWell *m_colorWell = nullptr;
    QCheckBox *m_drawCheckbox = nullptr;
    QCheckBox *m_printCheckbox = nullptr;
    QPushButton *m_closeButton = nullptr;
};
