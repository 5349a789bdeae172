#pragma once
// A window controller of the tests' own for the edit area: it shows a document at the zoom the test
// sets and, like the main window controller, turns a zoom-slider position into the factor and hands
// it back to the edit area; it records what the edit area asks of it beyond that.
#include "ASCanvasHost.h"
#include "ASEditController.h"
#include "ASWindowHost.h"
#include "ASZoomScale.h"
#include "ASEditAreaHost.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>

class EditHost : public QObject, public ASEditAreaHost
{
public:
    ASDocument *document() const override { return doc; }
    QWidget *window() const override { return win; }
    bool continueOpeningDocument(const QString &) override { return false; }
    void setupForDocument() override {}
    bool bezierMode() const override { return false; }
    void setBezierMode(bool) override {}
    void clearSlideshow() override {}
    QImage previewImageFromGraphicView() override { return {}; }
    double zoomFactor() const override { return zoom; }
    bool selectedPageIsSpread() const override { return false; }
    void drawBackgroundColor(QPainter *, const QRectF &) override {}
    void drawBackgroundImage(QPainter *, const QRectF &, const QRectF &) override {}
    void setZoomSliderValue(double position) override
    {
        sliderPositions.append(position);
        zoom = ASZoomScale::zoomForSliderPosition(position);
        if (edit)
            edit->setZoomFactor(zoom);
    }
    void zoomToActualSize(QObject *) override
    {
        ++actualSizeCount;
        zoom = 1.0;
    }
    void selectPrefPaneNamed(const QString &name) override { prefPanes.append(name); }
    void showLayersWindow(ASEditController *) override { ++layersWindowCount; }
    // The drawer column: a widget of the test's, and one view for every drawer asked for.
    void setDrawerColumnOpen(bool open) override { columnOpen.append(open); }
    QWidget *drawerSuperview() const override { return column; }
    QWidget *drawerView(int drawer, ASEditController *) override
    {
        drawersMade.append(drawer);
        return drawerWidget;
    }
    void updateDrawerWidth(int drawer) override { widthUpdates.append(drawer); }

    ASDocument *doc = nullptr;
    ASEditController *edit = nullptr;
    double zoom = 1.0;
    QList<double> sliderPositions;
    QWidget *win = nullptr;
    int actualSizeCount = 0;
    QStringList prefPanes;
    int layersWindowCount = 0;
    QWidget *column = nullptr;
    QWidget *drawerWidget = nullptr;
    QList<bool> columnOpen;
    QList<int> drawersMade;
    QList<int> widthUpdates;
};
