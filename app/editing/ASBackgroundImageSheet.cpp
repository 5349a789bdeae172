/*
 * Builds a window-modal dialog for scaling and transparency whose controls pass themselves to one
 * callback, and converts the slider's integer steps to and from a fraction. The close button only
 * reports through the callback as well, so closing the dialog is left to the receiver.
 */
#include "ASBackgroundImageSheet.h"

#include "LocalizedString.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QString kTable = QStringLiteral("Albumora Strings");
}

ASBackgroundImageSheet::ASBackgroundImageSheet(QWidget *window, std::function<void(QObject *)> action) : QDialog(window)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(LocalizedString(QStringLiteral("Background Image"), kTable));
    m_scalingPopup = new QComboBox(this);
    // In the order of the page's scaling values.
    for (const char *title : {"Centered", "Tiled", "Stretched", "Proportional"})
        m_scalingPopup->addItem(LocalizedString(QString::fromLatin1(title), kTable));
    m_transparencySlider = new QSlider(Qt::Horizontal, this);
    m_transparencySlider->setRange(0, SliderSteps);
    m_transparencySlider->setMinimumWidth(180);
    m_closeButton = new QPushButton(LocalizedString(QStringLiteral("Done"), kTable), this);
    m_closeButton->setProperty("tag", 1);
    m_closeButton->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(LocalizedString(QStringLiteral("Scaling:"), kTable), m_scalingPopup);
    form->addRow(LocalizedString(QStringLiteral("Transparency:"), kTable), m_transparencySlider);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    layout->addLayout(buttons);

    // This signal comes from the user's choice only, even when the same item is chosen again;
    // setting the index from code does not emit it.
    connect(m_scalingPopup, &QComboBox::activated, this, [this, action] { action(m_scalingPopup); });
    // Unlike the pop-up's signal, this one is also emitted when code changes the value, which is
    // why setSliderValue blocks it.
    connect(m_transparencySlider, &QSlider::valueChanged, this, [this, action] { action(m_transparencySlider); });
    connect(m_closeButton, &QPushButton::clicked, this, [this, action] { action(m_closeButton); });
}

double ASBackgroundImageSheet::sliderValue() const
{
    // The cast must come before the division, or integer division would give 0 for every position
    // below the last: 250 of 1000 gives 0.25.
    return double(m_transparencySlider->value()) / SliderSteps;
}

void ASBackgroundImageSheet::setSliderValue(double value)
{
    // NaN would pass through the clamp, so non-finite input, infinity included, becomes 0, while
    // 1.7 becomes 1.
    const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    const QSignalBlocker quiet(m_transparencySlider);  // loading the sheet edits nothing
    // Rounds to the nearest step: 0.3337 becomes 334, which sliderValue reads back as 0.334.
    m_transparencySlider->setValue(int(std::lround(v * SliderSteps)));
}
