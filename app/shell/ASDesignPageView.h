#pragma once
// What the design area shows until the edit area takes it over: the open page drawn on its backdrop
// through the page canvas, or the message that stands in for a page ("Loading Library...", "Empty
// Album"). The page is fitted into the area with a margin and then zoomed by the window's factor.
#include "ASGraphicView.h"

#include <QPointer>

class ASDocument;
class ASWindowController;

class ASDesignPageView : public ASGraphicView
{
    Q_OBJECT
public:
    explicit ASDesignPageView(ASWindowController *controller, QWidget *parent = nullptr);

    void setDocument(ASDocument *document);
    ASDocument *document() const;
    void setMessage(const QString &message);
    QString message() const { return m_message; }
    // Where the page lies in the view, in pixels; empty while no page shows.
    QRectF pageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<ASWindowController> m_controller;
    QPointer<ASDocument> m_document;
    QString m_message;
};
