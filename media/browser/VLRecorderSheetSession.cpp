/*
 * Runs one recorder at a time inside a sheet. begin() builds both, removeView() takes the view
 * back and drops the sheet, and end() does the same before it cleans up and destroys the recorder.
 * A set m_controller marks the session as open; m_sheet can be null by then.
 */
#include "VLRecorderSheetSession.h"

#include "VLRecorderController.h"
#include "VLRecordingSheet.h"

#include <QVBoxLayout>

VLRecorderSheetSession::VLRecorderSheetSession(QWidget *parkingView)
    : m_parkingView(parkingView)
{
}

// Defined here because unique_ptr needs the complete VLRecorderController to delete it.
VLRecorderSheetSession::~VLRecorderSheetSession() = default;

bool VLRecorderSheetSession::begin(int recorderMode, std::function<void(int tag)> onButton)
{
    QWidget *window = m_parkingView->window();
    if (m_controller || !window)
        return false;
    auto *sheet = new VLRecordingSheet(window);
    m_controller = std::make_unique<VLRecorderController>(QStringLiteral("Recorder"));
    auto *layout = new QVBoxLayout(sheet->contentView());
    layout->setContentsMargins(0, 0, 0, VLRecordingSheet::ButtonStrip);
    layout->addWidget(m_controller->view());
    m_sheet = sheet;
    // With the parking view as context, the connection also ends when that view is destroyed.
    QObject::connect(sheet, &VLRecordingSheet::buttonPressed, m_parkingView, std::move(onButton));
    sheet->begin();
    m_controller->setMode(recorderMode);
    m_controller->setupChildWindows();
    return true;
}

void VLRecorderSheetSession::removeView()
{
    if (!m_controller)
        return;
    m_controller->removeChildWindows();
    QWidget *view = m_controller->view();
    view->hide();
    // The view must leave before the sheet ends, as the sheet deletes the children it still has.
    view->setParent(m_parkingView);
    if (m_sheet)
        m_sheet->end();
    m_sheet = nullptr;
}

void VLRecorderSheetSession::end()
{
    if (!m_controller)
        return;
    removeView();
    m_controller->cleanup();
    m_controller.reset();
}
