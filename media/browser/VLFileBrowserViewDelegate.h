#pragma once
// What an attachment view tells its host. Every method is optional (empty by default).
class VLFileBrowserView;
class VLImageBrowserView;
class VLMovieBrowserView;

class VLFileBrowserViewDelegate
{
public:
    virtual ~VLFileBrowserViewDelegate() = default;
    // The attachment's content, name or linked state changed; the host stores them again.
    virtual void fileBrowserFileChanged(VLFileBrowserView *view) { (void)view; }
    // The user chose another zoom; the host reads scale() to keep it.
    virtual void movieBrowserSettingsChanged(VLMovieBrowserView *view) { (void)view; }
    virtual void imageBrowserSettingsChanged(VLImageBrowserView *view) { (void)view; }
};
