#pragma once
// Where the canvas sends a picture dropped onto a placeholder: the placeholders' own code (higher up,
// or later) implements it and tells the canvas whether the picture went in at once, so that the
// canvas can hide the placeholder's prompt and redo an image crop. Exactly one of image and imagePath
// is given: a dropped file's path, or a picture that came without a file.
#include <QImage>
#include <QPointF>
#include <QString>

class ASGraphic;

class ASPlaceholderReplacer
{
public:
    virtual ~ASPlaceholderReplacer() = default;
    virtual bool replacePlaceholderGraphic(ASGraphic *placeholder, const QImage &image, const QString &imagePath,
                                           const QPointF &dropPoint) = 0;
};
