/*
 * Builds a window-modal dialog whose controls all report to one callback, each passing itself as
 * the sender so that the receiver can tell them apart. The dialog neither interprets the values
 * nor closes itself: the callback reads the controls through the accessors and has to act on the
 * close button too.
 */
#include "ASBackgroundColorSheet.h"

#include "ColorWell.h"
#include "LocalizedString.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kTable = QStringLiteral("Albumora Strings");
}

ASBackgroundColorSheet::ASBackgroundColorSheet(QWidget *window, std::function<void(QObject *)> action) : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(LocalizedString(QStringLiteral("Background Color"), kTable));
    m_colorWell = new ColorWell(this);
    m_drawCheckbox = new QCheckBox(LocalizedString(QStringLiteral("Show background color"), kTable), this);
    m_printCheckbox = new QCheckBox(LocalizedString(QStringLiteral("Print background color"), kTable), this);
    m_closeButton = new QPushButton(LocalizedString(QStringLiteral("Done"), kTable), this);
    m_closeButton->setProperty("tag", 1);
    // As the default button it is also pressed by the Return key.
    m_closeButton->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(LocalizedString(QStringLiteral("Color:"), kTable), m_colorWell);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_drawCheckbox);
    layout->addWidget(m_printCheckbox);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    connect(m_colorWell, &ColorWell::activated, this, [this, action] { action(m_colorWell); });
    // A check box emits clicked for the user's action but not for setChecked, so loading its state
    // from code does not call the action.
    connect(m_drawCheckbox, &QCheckBox::clicked, this, [this, action] { action(m_drawCheckbox); });
    connect(m_printCheckbox, &QCheckBox::clicked, this, [this, action] { action(m_printCheckbox); });
    connect(m_closeButton, &QPushButton::clicked, this, [this, action] { action(m_closeButton); });
}
