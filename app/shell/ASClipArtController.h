#pragma once
// The graphics drawer's clip-art and photo browser: the folder browser answering its two questions
// (the zoom and the top page's rectangle) from the edit controller it was given.
#include "ASFolderImageBrowser.h"

class ASClipArtController : public ASFolderImageBrowser
{
    Q_OBJECT
public:
    explicit ASClipArtController(int type, QObject *parent = nullptr) : ASFolderImageBrowser(type, parent) {}

    double zoomFactor() const override;
    QRectF topPageRect() const override;
};
