#pragma once
// A window controller as a page document sees it (ASWindowHost), and one of the document's page
// observers, for the document's tests: it records what the document asks of it and tells it, and
// answers as the test sets it. show() attaches it to a document as the main window controller does
// (and setting no document detaches it); it detaches itself when it goes.
#include "ASDocument.h"
#include "ASPageObserver.h"
#include "ASWindowHost.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>

class FakeWindowHost : public QObject, public ASWindowHost, public ASPageObserver
{
public:
    using QObject::QObject;
    ~FakeWindowHost() override { show(nullptr); }

    void show(ASDocument *document)
    {
        if (m_document != document) {
            if (m_document) {
                m_document->removePageObserver(this);
                m_document->removeWindowHost(this);
            }
            m_document = document;
            if (document) {
                document->addWindowHost(this, this);
                document->addPageObserver(this);
            }
        }
        setupForDocument();
    }

    ASDocument *document() const override { return m_document.data(); }
    QWidget *window() const override { return nullptr; }
    bool continueOpeningDocument(const QString &path) override
    {
        if (loadingPage)
            return true;
        openedFiles.append(path);
        return false;
    }
    void setupForDocument() override { ++setupCount; }
    void clearSlideshow() override { ++clearSlideshowCount; }
    QImage previewImageFromGraphicView() override { return {}; }
    void graphicWasRemoved() override { ++removals; }

    void graphicChanged(ASGraphic *graphic, ASGraphicChange, const QRectF &, int page) override
    {
        invalidations.append({graphic, page});
    }

    bool loadingPage = false;
    int setupCount = 0;
    int clearSlideshowCount = 0;
    int removals = 0;  // graphics the document said it took off its pages
    QStringList openedFiles;
    QList<QPair<ASGraphic *, int>> invalidations;

private:
    QPointer<ASDocument> m_document;
};
