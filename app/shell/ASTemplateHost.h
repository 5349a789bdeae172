#pragma once
// What the templates controller asks of the album library it files templates for: the open page
// (document(), which "Save as Template" of a page writes) and the selection it saves as a template,
// where problems are noted and the progress sheet of a long filing. The album library implements it;
// tests hand a fake.
#include "ASOpenPageHost.h"
#include "ASProgressSheet.h"

#include <QSizeF>
#include <QString>
#include <memory>

class ASDocument;
class QWidget;

class ASTemplateHost : public virtual ASOpenPageHost
{
public:

    // The window that the save panel attaches to; null without one.
    virtual QWidget *window() const = 0;
    // Ends the canvas's selection before a panel opens.
    virtual void deselectAll() = 0;
    // The album's page size, which names the template folder.
    virtual QSizeF albumPageSize() const = 0;
    virtual bool selectedPageIsSpread() const = 0;
    virtual QString selectedPageName() const = 0;
    // The selected album's folder and name; empty without exactly that album.
    virtual QString selectedAlbumPath() const = 0;
    virtual QString selectedAlbumName() const = 0;
    // Writes the loaded album's dictionary when changes wait for it, before its folder is copied.
    virtual void saveAlbumXMLFileIfNeeded() = 0;
    virtual void noteLibraryProblem(const QString &problem) = 0;
    virtual void hideFileExtension(const QString &path) = 0;
    virtual std::unique_ptr<ASProgressSheet> startProgress(const QString &title, double max) = 0;
};
