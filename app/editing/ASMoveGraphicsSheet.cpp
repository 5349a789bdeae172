/*
 * Builds the sheet's fields and buttons and turns the typed text into a pair of numbers. It
 * decides nothing itself: a click goes to the action given at construction, whose handler reads
 * the distances, may put the earlier ones back and closes the sheet. The numbers are in whatever
 * unit the labels show; converting them is left to that handler.
 */
#include "ASMoveGraphicsSheet.h"

#include "LocalizedString.h"
#include "StringForms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kTable = QStringLiteral("Albumora Strings");

// A whole field that is one finite number in the C locale (surrounding blanks allowed).
std::optional<float> fieldNumber(const QLineEdit *field)
{
    bool ok = false;
    const float value = QLocale::c().toFloat(field->text().trimmed(), &ok);
    // Text, an empty field or a number too large for a float fails the conversion; isfinite also
    // turns away infinity and NaN. " 2.5 " is accepted as 2.5.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

ASMoveGraphicsSheet::ASMoveGraphicsSheet(QWidget *window, std::function<void(QObject *)> action) : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(LocalizedString(QStringLiteral("Move Graphics"), kTable));
    m_horizontalField = new QLineEdit(QStringLiteral("0"), this);
    m_verticalField = new QLineEdit(QStringLiteral("0"), this);
    m_horizontalUnit = new QLabel(this);
    m_verticalUnit = new QLabel(this);
    m_moveButton = new QPushButton(LocalizedString(QStringLiteral("Move"), kTable), this);
    // The handler tells the buttons apart by this tag, so the values 1 and 0 must stay as they
    // are.
    m_moveButton->setProperty("tag", 1);
    m_moveButton->setDefault(true);
    m_cancelButton = new QPushButton(LocalizedString(QStringLiteral("Cancel"), kTable), this);
    m_cancelButton->setProperty("tag", 0);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(LocalizedString(QStringLiteral("Horizontal:"), kTable), this), 0, 0);
    grid->addWidget(m_horizontalField, 0, 1);
    grid->addWidget(m_horizontalUnit, 0, 2);
    grid->addWidget(new QLabel(LocalizedString(QStringLiteral("Vertical:"), kTable), this), 1, 0);
    grid->addWidget(m_verticalField, 1, 1);
    grid->addWidget(m_verticalUnit, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_moveButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // The action is copied into each connection and so outlives the constructor's argument.
    connect(m_moveButton, &QPushButton::clicked, this, [this, action] { action(m_moveButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this, action] { action(m_cancelButton); });
}

void ASMoveGraphicsSheet::setUnitLabel(const QString &label)
{
    m_horizontalUnit->setText(label);
    m_verticalUnit->setText(label);
}

std::optional<QPointF> ASMoveGraphicsSheet::distances() const
{
    const std::optional<float> dx = fieldNumber(m_horizontalField);
    const std::optional<float> dy = fieldNumber(m_verticalField);
    // One bad field refuses both, so a move along a single axis needs a 0 in the other field.
    if (!dx || !dy)
        return std::nullopt;
    return QPointF(double(*dx), double(*dy));
}

void ASMoveGraphicsSheet::showDistances(const QPointF &d)
{
    m_horizontalField->setText(stringFromFloat(float(d.x())));
    m_verticalField->setText(stringFromFloat(float(d.y())));
}
