#pragma once
// What a cover flow asks of its owner: how many items there are and, for the few it is about to draw,
// each item's identity and picture. Items are asked for only when drawn, so a list of thousands costs
// nothing until it is looked at; a picture is decoded once per (uid, version) and kept.
#include <QByteArray>
#include <QString>

class VLCoverFlowView;

struct VLCoverFlowItem {
    QString uid;            // the same item keeps its uid across reloads
    quint64 version = 1;    // a new version makes the view decode the picture again
    QString title;
    QString subtitle;
    QByteArray imageData;   // encoded picture (PNG, JPEG, TIFF …); empty draws an empty frame
};

class VLCoverFlowViewDataSource
{
public:
    virtual ~VLCoverFlowViewDataSource() = default;
    virtual int numberOfItemsInCoverFlowView(VLCoverFlowView *view) = 0;
    virtual VLCoverFlowItem coverFlowViewItemAtIndex(VLCoverFlowView *view, int index) = 0;
};
