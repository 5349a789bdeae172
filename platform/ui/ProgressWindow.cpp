#include "ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <cmath>

namespace {
// The dialog counts in whole steps; fractions of the maximum keep this resolution.
constexpr int kSteps = 10000;
}

ProgressWindow *ProgressWindow::startProgressWindow(const QString &title, double max, QWidget *docWindow)
{
    return new ProgressWindow(title, max, docWindow);
}

ProgressWindow::ProgressWindow(const QString &title, double max, QWidget *docWindow, bool passesEventLoop)
    : QObject(docWindow), m_max(max > 0.0 ? max : 1.0), m_passesEventLoop(passesEventLoop)
{
    m_dialog = new QProgressDialog(title, QString(), 0, kSteps, docWindow);
    m_dialog->setWindowModality(docWindow ? Qt::WindowModal : Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setValue(0);
    m_dialog->show();
    // The sheet is on screen only once the window system has shown it; after that, a sheet that does
    // not pass the event loop paints itself.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

ProgressWindow::~ProgressWindow()
{
    delete m_dialog.data();
}

void ProgressWindow::setMessage(const QString &message)
{
    if (m_dialog)
        m_dialog->setLabelText(message);
    update();
}

QString ProgressWindow::message() const
{
    return m_dialog ? m_dialog->labelText() : QString();
}

void ProgressWindow::setValue(double value)
{
    m_value = std::isfinite(value) ? std::clamp(value, 0.0, m_max) : 0.0;
    update();
}

void ProgressWindow::setMaxValue(double max)
{
    m_max = (std::isfinite(max) && max > 0.0) ? max : 1.0;
    m_value = std::min(m_value, m_max);
    update();
}

void ProgressWindow::setIndeterminate(bool indeterminate)
{
    m_indeterminate = indeterminate;
    update();
}

void ProgressWindow::endProgressWindow()
{
    if (m_dialog)
        m_dialog->hide();
    deleteLater();
}

void ProgressWindow::update()
{
    if (!m_dialog)
        return;
    if (m_indeterminate) {
        m_dialog->setRange(0, 0);
    } else {
        m_dialog->setRange(0, kSteps);
        const int steps = int(std::lround(m_value / m_max * kSteps));
        // A modal progress dialog runs the event loop when its value is set; its bar does not.
        QProgressBar *bar = m_passesEventLoop ? nullptr : m_dialog->findChild<QProgressBar *>();
        if (bar)
            bar->setValue(steps);
        else
            m_dialog->setValue(steps);
    }
    present();
}

void ProgressWindow::present()
{
    if (m_passesEventLoop) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else if (m_dialog && m_dialog->isVisible()) {
        m_dialog->repaint();
    }
}

QProgressDialog *ProgressWindow::dialog() const
{
    return m_dialog.data();
}
