#pragma once
// What the album library asks of the window it shows in: the main window controller implements it and
// hands it to the library at construction; tests hand a fake.
//
// The window's part: its views (null without a window), its page document, its edit area and canvas,
// and the commands of the window's other controllers (export, templates, kits). The commands the
// library starts that reach outside it (opening a page in the window, the template chooser, the sheets
// and alerts, the file-system moves) also pass through here, so that a window can show them its own
// way; the main window controller runs the library's own implementation of each.
#include "ASAlbumLibraryController.h"
#include "ASOpenPageHost.h"

#include <QImage>
#include <QString>
#include <QStringList>

class ASDocument;
class ASMainWindow;
class QWidget;

class ASAlbumLibraryHost : public virtual ASOpenPageHost
{
public:

    // ---- The window
    // The main window with the album list, page grid, page selector and progress line; null without one.
    virtual ASMainWindow *mainWindow() const = 0;
    // The window that sheets and panels attach to; null without one.
    virtual QWidget *window() const = 0;
    // The button bar lays its parts out again (the page selector changed width).
    virtual void updateButtonBarPosition() = 0;
    // The program's icon as the page sheets show it; null before the window is built.
    virtual QImage savePageAppIcon() const = 0;

    // ---- The open page (document()) and the edit area
    // Makes the page the window's page document (null for none).
    virtual void setDocument(ASDocument *document) = 0;
    // While true, a page document that opens belongs to the one opening it, not to a window of its own.
    virtual bool isLoadingPage() const = 0;
    virtual void setLoadingPage(bool on) = 0;
    virtual void deselectAll() = 0;
    // The window's design canvas, or null without a window.
    virtual ASPageCanvas *windowPageCanvas() = 0;
    // A page was opened: the edit area's layer pop-up lists its layers.
    virtual void pageOpened() = 0;
    // The layers window follows the newly opened page (or its absence).
    virtual void layersWindowFollowPage() = 0;
    // The page view message changed: the canvases show it in place of the page.
    virtual void pageViewMessageChanged() = 0;
    // The main inspector steps aside while a page is left.
    virtual void orderOutInspector() = 0;
    virtual void zoomToFit() = 0;
    virtual void clearSlideshow() = 0;
    // Saves a page that is not the open one, drawing its previews as the window would show it.
    virtual void saveOffscreenPage(ASDocument &page) = 0;

    // ---- Commands of the window's other parts
    virtual void exportPage() = 0;
    virtual void exportAlbum() = 0;
    // Templates are filed into the user's template folders; each answers the paths of the copies.
    virtual QStringList copyPageTemplateFiles(const QStringList &paths, bool isSmartTemplates) = 0;
    virtual QStringList copyAlbumTemplateFiles(const QStringList &paths, bool isSmartTemplates) = 0;
    virtual QStringList copyTemplateLibraryFiles(const QStringList &paths) = 0;
    // Kits opened from files; the edit area imports them.
    virtual void importTessakit(const QString &path, int index, int count) = 0;

    // ---- What the library starts and the window may show its own way
    virtual void openFiles(const QStringList &paths) = 0;
    // Opens the page at that entry in the window.
    virtual void selectPageAtIndexNum(int index) = 0;
    virtual void processPlusButton(int code) = 0;
    virtual void runPostponedCommand(int code) = 0;
    virtual int checkForRecoveredFile() = 0;
    virtual void displayRecoveredFileAlert() = 0;
    virtual void displayAddedFilesSheet(const ASAlbumLibraryController::AddedFilesSheet &sheet) = 0;
    // The image files placed on the open page together, in order; answers how many were placed.
    virtual int placeImageFiles(const QStringList &paths) = 0;
    virtual bool moveItemAtPath(const QString &from, const QString &to) = 0;
    virtual bool moveItemToTrash(const QString &path) = 0;
};
