#pragma once
// One recorder shown in a recording sheet over a browser view's window: what the picture and the
// media attachment views share when the user presses their record button.
//
// begin() makes the recorder in the given mode, puts its view into a new VLRecordingSheet on the
// window (the strip at the bottom stays the sheet's own, for its buttons), shows the sheet and calls
// onButton with the pressed button's tag. removeView() takes the recorder's view out of the sheet,
// parks it hidden in the browser view (so that what the recorder still shows, an export's failure,
// has the host window to appear on) and ends the sheet; the recorder stays until end(), which also
// lets it clean up. Main thread only.
#include <QPointer>

#include <functional>
#include <memory>

class QWidget;
class VLRecorderController;
class VLRecordingSheet;

class VLRecorderSheetSession
{
public:
    explicit VLRecorderSheetSession(QWidget *parkingView);
    ~VLRecorderSheetSession();
    VLRecorderSheetSession(const VLRecorderSheetSession &) = delete;
    VLRecorderSheetSession &operator=(const VLRecorderSheetSession &) = delete;

    // False, doing nothing, while a recorder is open or the parking view has no window.
    bool begin(int recorderMode, std::function<void(int tag)> onButton);
    void removeView();
    void end();

    VLRecorderController *controller() const { return m_controller.get(); }
    VLRecordingSheet *sheet() const { return m_sheet; }

private:
    QWidget *m_parkingView;
    std::unique_ptr<VLRecorderController> m_controller;
    QPointer<VLRecordingSheet> m_sheet;
};
