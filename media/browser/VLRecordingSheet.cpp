/*
 * Dims a host window and shows a panel at its top centre, whose two buttons report through one
 * signal. The constructor builds everything hidden, and begin() lays it out and shows it. An event
 * filter on the window repeats the layout when the window resizes, until end() hides the sheet and
 * leaves its deletion to the event loop.
 */
#include "VLRecordingSheet.h"

#include "VLStrings.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int PanelWidth = 480;
constexpr int PanelHeight = 400 + VLRecordingSheet::ButtonStrip;
}

VLRecordingSheet::VLRecordingSheet(QWidget *window) : QWidget(window)
{
    hide();
    m_panel = new QWidget(this);
    m_panel->setAutoFillBackground(true);
    m_content = new QWidget(m_panel);
    m_cancel = new QPushButton(VLStrings::recorderText("Cancel"), m_panel);
    m_keep = new QPushButton(VLStrings::recorderText("Save"), m_panel);
    m_keep->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit buttonPressed(0); });
    connect(m_keep, &QPushButton::clicked, this, [this] { emit buttonPressed(KeepTag); });
    window->installEventFilter(this);
}

QRect VLRecordingSheet::recorderFrame() const
{
    // A content 459 high leaves 400 for the recorder; one shorter than the strip leaves 0, not a
    // negative height.
    return QRect(0, 0, m_content->width(), qMax(0, m_content->height() - ButtonStrip));
}

void VLRecordingSheet::layoutPanel()
{
    QWidget *host = parentWidget();
    setGeometry(host->rect());
    // The panel shrinks with a small window. In one 800 wide it keeps its 480 and starts at x =
    // 160.
    const QSize size(qMin(PanelWidth, width()), qMin(PanelHeight, height()));
    m_panel->setGeometry(QRect(QPoint((width() - size.width()) / 2, 0), size));
    m_content->setGeometry(m_panel->rect());
    // Centres the buttons in the strip: in a panel 459 high, a button 25 high gets y = 400 + 17 =
    // 417.
    const int y = m_panel->height() - ButtonStrip + (ButtonStrip - m_keep->sizeHint().height()) / 2;
    m_keep->setGeometry(m_panel->width() - 100, y, 90, m_keep->sizeHint().height());
    m_cancel->setGeometry(m_panel->width() - 200, y, 90, m_cancel->sizeHint().height());
}

void VLRecordingSheet::begin()
{
    layoutPanel();
    show();
    raise();
    // The content covers the whole panel, strip included, so the buttons must stand above it to be
    // seen and clicked.
    m_keep->raise();
    m_cancel->raise();
}

void VLRecordingSheet::end()
{
    hide();
    // Deferred, because end() may be called from a buttonPressed handler, while the button's own
    // click is still being delivered.
    deleteLater();
}

bool VLRecordingSheet::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden sheet can skip this, since begin() lays it out afresh.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        layoutPanel();
    return QWidget::eventFilter(watched, event);
}

void VLRecordingSheet::paintEvent(QPaintEvent *)
{
    // A veil over the window: what lies below waits for the sheet.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 90));
}
