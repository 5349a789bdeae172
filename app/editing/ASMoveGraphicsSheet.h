#pragma once
// The sheet that moves the selected graphics by a typed distance: a horizontal and a vertical field,
// each followed by the unit's label, a Move button (tag 1) and a Cancel button. Both buttons report
// themselves to the edit area (ASEditController::moveGraphicsButtonAction), which reads the fields.
#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

class ASMoveGraphicsSheet : public QDialog
{
    Q_OBJECT
public:
    ASMoveGraphicsSheet(QWidget *window, std::function<void(QObject *sender)> action);

    // Both fields' unit labels ("in", "cm" or "pt").
    void setUnitLabel(const QString &label);
    // The typed distances, read in single precision; nothing when either is no finite number.
    std::optional<QPointF> distances() const;
    // Puts the last distances that were good back into the fields.
    void showDistances(const QPointF &distances);

    QLineEdit *horizontalField() const { return m_horizontalField; }
    QLineEdit *verticalField() const { return m_verticalField; }
    QLabel *horizontalUnitLabel() const { return m_horizontalUnit; }
    QLabel *verticalUnitLabel() const { return m_verticalUnit; }
    QPushButton *moveButton() const { return m_moveButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    QLineEdit *m_horizontalField = nullptr;
    QLineEdit *m_verticalField = nullptr;
    QLabel *m_horizontalUnit = nullptr;
    QLabel *m_verticalUnit = nullptr;
    QPushButton *m_moveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
