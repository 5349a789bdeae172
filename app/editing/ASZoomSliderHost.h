#pragma once
// What the edit area asks of the main window controller about zoom: the zoom slider lives in the
// window's button bar, so the edit area's zoom pop-up sets the slider there, which comes back with
// the new factor through ASEditController::setZoomFactor.
class ASZoomSliderHost
{
public:
    virtual ~ASZoomSliderHost() = default;
    virtual void setZoomSliderValue(double position) = 0;
};
