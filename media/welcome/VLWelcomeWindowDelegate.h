#pragma once
// What the host of a welcome window learns from it. Both operations are required; the window sends
// them to whatever delegate it has, and a window without one tells nobody.
class VLWelcomeWindowController;

class VLWelcomeWindowDelegate
{
public:
    virtual ~VLWelcomeWindowDelegate() = default;
    // A button was pressed: 1 to 3 the sidebar's sections (section 1 is the user guide), 3 also
    // "Download Now" of the download offer, 4 the separate user-guide button. The window stays open.
    virtual void welcomeWindowButtonClicked(VLWelcomeWindowController *controller, int button) = 0;
    // The window has closed. This is the controller's last act: the host may destroy it inside.
    virtual void welcomeWindowDidClose(VLWelcomeWindowController *controller) = 0;
};
