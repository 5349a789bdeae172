#pragma once
// The canvas that shows the open page, as opening a page and the save prompt need it: the album
// library hands it the page, ends its editing and hides the page behind a message. The window's design
// canvas is used when none is set; a test sets its own.
class ASDocument;
class ASGraphic;
class QString;

class ASPageCanvas
{
public:
    virtual ~ASPageCanvas() = default;
    virtual void setDocument(ASDocument *document) = 0;
    virtual ASGraphic *editingGraphic() const = 0;
    virtual void endEditing() = 0;
    // The editing graphic left its document: forget it without asking it anything.
    virtual void forgetEditingGraphic() = 0;
    virtual bool isCropping() const = 0;
    virtual void clearSelection() = 0;
    virtual void cancelOperation() = 0;
    virtual void setPageIsHidden(bool hidden, const QString &message) = 0;
};
