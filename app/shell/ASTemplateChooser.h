#pragma once
// What the main window controller asks of the template chooser, the sheet that makes new albums and
// pages. The chooser itself lives elsewhere; the controller makes one through its chooser maker, begins
// its sheet, and is called back with chooseTemplate(true) for OK or chooseTemplate(false) for Cancel.
#include <QSizeF>
#include <QString>

class ASTemplateChooser
{
public:
    virtual ~ASTemplateChooser() = default;
    // "Blank Page", "Blank 2-Page Spread", or the path of a page, template or album template.
    virtual QString selectedPath() const = 0;
    virtual QString nameString() const = 0;
    virtual bool showingAlbums() const = 0;
    virtual QSizeF albumSize() const = 0;
    virtual bool isSmartTemplate() const = 0;
    virtual void beginSheet() = 0;
    virtual void closeLayoutSheet() = 0;
};
