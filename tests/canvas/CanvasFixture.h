#pragma once
// A canvas on a page of a fresh document, shown offscreen, with a window controller of the test's own:
// it answers the zoom and the spread flag the test sets and paints the page background in a colour
// (and, when given one, a background picture) the grabs can recognise.
#include "ASApplicationContext.h"
#include "ASCanvasHost.h"
#include "ASDocument.h"
#include "ASGraphicView.h"
#include "ASRectangle.h"
#include "AlbumoraResources.h"
#include "Beep.h"
#include "TempHome.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QApplication>
#include <QPalette>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

class TestCanvasHost : public ASCanvasHost
{
public:
    ASDocument *document() const override { return doc; }
    double zoomFactor() const override { return zoom; }
    bool selectedPageIsSpread() const override { return spread; }
    void drawBackgroundColor(QPainter *painter, const QRectF &rect) override
    {
        ++colorCalls;
        painter->fillRect(rect, background);
    }
    void drawBackgroundImage(QPainter *painter, const QRectF &rect, const QRectF &viewBounds) override
    {
        imageCalls.append({rect, viewBounds});
        if (picture.isNull())
            return;
        painter->save();
        painter->setClipRect(rect, Qt::IntersectClip);
        painter->drawImage(viewBounds, picture);
        painter->restore();
    }

    // The edit area's tools: leaving bezier mode ends the canvas's drawing, as the window controller does.
    bool textMode() const override { return text; }
    bool bezierMode() const override { return bezier; }
    void setBezierMode(bool on) override
    {
        bezier = on;
        if (!on && view)
            view->setEditingBezierGraphic(nullptr);
    }

    void processFlagsChanged(Qt::KeyboardModifiers modifiers) override { flags.append(modifiers); }
    // Drags whose source is the given widget come from a library.
    bool dragSourceIsLibrary(const QObject *source) const override { return source && source == librarySource; }
    void backgroundImageSheetAction(QObject *) override { ++backgroundSheets; }

    ASDocument *doc = nullptr;
    ASGraphicView *view = nullptr;
    QList<Qt::KeyboardModifiers> flags;
    const QObject *librarySource = nullptr;
    int backgroundSheets = 0;
    bool text = false;
    bool bezier = false;
    double zoom = 1.0;
    bool spread = false;
    QColor background = QColor(250, 245, 230);
    QImage picture;
    int colorCalls = 0;
    struct ImageCall {
        QRectF rect;
        QRectF viewBounds;
    };
    QList<ImageCall> imageCalls;
};

class CanvasFixture : public TempHomeTest
{
protected:
    static constexpr int Width = 400;
    static constexpr int Height = 300;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        initAlbumoraResources();
        BeepTesting::setSilent(true);
        UserDefaults::resetStandardUserDefaults();
        UserDefaults::standardUserDefaults().registerDefaults(
            {{QStringLiteral("Grid Spacing"), 9.0}, {QStringLiteral("Grid Guide Spacing"), 8}});
        scope = std::make_unique<ASApplicationContext::Scope>();
        doc = std::make_unique<ASDocument>();
        doc->undoManager()->setGroupsByEvent(false);
        host.doc = doc.get();
        makeCanvas();
    }
    void TearDown() override
    {
        host.view = nullptr;
        canvas.reset();
        doc.reset();
        scope.reset();
        UserDefaults::resetStandardUserDefaults();
        TempHomeTest::TearDown();
    }

    // A canvas as the edit area makes it: created, initCommon, then its window controller and page. A
    // test may hand in a canvas of a class of its own.
    void makeCanvas(std::unique_ptr<ASGraphicView> made = nullptr)
    {
        host.view = nullptr;
        canvas.reset();
        canvas = made ? std::move(made) : std::make_unique<ASGraphicView>();
        canvas->initCommon();
        host.view = canvas.get();
        canvas->setWindowController(&host);
        canvas->setMultitextPageNum(0);
        canvas->resize(Width, Height);
        canvas->setVisiblePageRect(QRectF(50, 40, 200, 150));
    }

    // A filled rectangle on a layer of page 0, frontmost, placed against the canvas's page origin.
    std::shared_ptr<ASRectangle> addRectangle(const QRectF &bounds, const QColor &fill, int layer = 1)
    {
        auto shape = std::make_shared<ASRectangle>();
        shape->setVisiblePageOrigin(canvas->visiblePageRect().topLeft());
        shape->setBounds(bounds);
        shape->setFillType(1);
        shape->setFillColor(fill);
        shape->setDrawsStroke(false);
        doc->insertGraphic(shape, 0, layer, 0);
        doc->undoManager()->removeAllActions();
        return shape;
    }

    QImage grab() { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static bool near(QRgb a, const QColor &b, int tolerance = 3)
    {
        return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance
               && std::abs(qBlue(a) - b.blue()) <= tolerance;
    }

    std::unique_ptr<ASApplicationContext::Scope> scope;
    std::unique_ptr<ASDocument> doc;
    TestCanvasHost host;
    std::unique_ptr<ASGraphicView> canvas;
};
