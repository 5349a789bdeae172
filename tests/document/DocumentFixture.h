#pragma once
// A fresh page document per test, with beeps counted instead of sounded and undo steps closed
// explicitly rather than at the end of an event-loop pass.
#include "ASDocument.h"
#include "AlbumoraResources.h"
#include "Beep.h"
#include "StubGraphic.h"
#include "UndoManager.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

class DocumentFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        initAlbumoraResources();
        BeepTesting::setSilent(true);
        BeepTesting::resetBeepCount();
        doc = std::make_unique<ASDocument>();
        undo()->setGroupsByEvent(false);
    }

    UndoManager *undo() const { return doc->undoManager(); }

    // Runs the edit as one undo step, named when a name is given.
    void step(const std::function<void()> &edit, const QString &name = {})
    {
        undo()->beginUndoGrouping();
        edit();
        if (!name.isNull())
            undo()->setActionName(name);
        undo()->endUndoGrouping();
    }

    // Puts stub graphics named by the letters of `names` on a layer, in order, without undo.
    void fill(const QString &names, int layer = 1, int page = 0)
    {
        undo()->disableUndoRegistration();
        const int start = int(doc->graphicsOnPage(page).value(layer).size());
        int index = start;
        for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            doc->insertGraphic(StubGraphic::make(name), index++, layer, page);
        undo()->enableUndoRegistration();
    }

    GraphicPtr graphic(const QString &name, int layer = 1, int page = 0) const
    {
        for (const GraphicPtr &g : doc->graphicsOnPage(page).value(layer))
            if (static_cast<const StubGraphic *>(g.get())->name() == name)
                return g;
        return nullptr;
    }

    QString layer(int index = 1, int page = 0) const { return namesOf(doc->graphicsOnPage(page).value(index)); }

    std::unique_ptr<ASDocument> doc;
};
