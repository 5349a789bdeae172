#pragma once
// Window, edit and inspector controllers that record what the document and the graphics ask of them,
// so the model can be tested with no window at all.
#include "ASEditController.h"
#include "ASWindowController.h"

#include <QList>
#include <QPair>
#include <QStringList>

class ASGraphic;

class RecordingWindowController : public ASWindowController
{
public:
    using ASWindowController::ASWindowController;

    void setupForDocument() override
    {
        ++setupCount;
        ASWindowController::setupForDocument();
    }
    void clearSlideshow() override { ++clearSlideshowCount; }
    void openFiles(const QStringList &paths) override { openedFiles += paths; }

    int setupCount = 0;
    int clearSlideshowCount = 0;
    QStringList openedFiles;
};

class RecordingEditController : public ASEditController
{
public:
    using ASEditController::ASEditController;

    void redrawGraphicViews() override { ++redrawCount; }
    void deselectAll() override { ++deselectCount; }
    void invalidateGraphic(ASGraphic *graphic, int page) override { invalidations.append({graphic, page}); }
    void graphicChanged(ASGraphic *graphic, ASGraphicChange change, const QRectF &rect, int page) override
    {
        changes.append({graphic, page});
        ASEditController::graphicChanged(graphic, change, rect, page);
    }
    void scrollerFrameChanged(QObject *) override { ++scrollerFrameChangedCount; }
    void updateView() override
    {
        ++updateViewCount;
        ASEditController::updateView();
    }

    int redrawCount = 0;
    int deselectCount = 0;
    int scrollerFrameChangedCount = 0;
    int updateViewCount = 0;
    QList<QPair<ASGraphic *, int>> invalidations;
    QList<QPair<ASGraphic *, int>> changes;  // heard from the document as one of its page observers
};
