#pragma once
// The arithmetic of the attachment page views, as pure functions of sizes: how big the medium is
// drawn at a zoom, how big the page under it is, and where the medium sits on it.
//
// Zooms: a scale (1 = natural size), FitZoom (-2: the whole medium in the visible area) or
// FitWidthZoom (-1: the visible width; pictures only, the movie page ignores it). A fitted medium
// is Inset (10) points smaller than the visible area each way; the page is at least Inset points
// larger than the medium each way, and never smaller than the visible area.
#include <QPoint>
#include <QSize>
#include <QSizeF>

namespace VLPageGeometry {
inline constexpr double FitZoom = -2.0;
inline constexpr double FitWidthZoom = -1.0;
inline constexpr int Inset = 10;
// A sound has no picture: shown at a scale, its player is this wide and as tall as its controller.
inline constexpr int SoundWidth = 315;
// A picture is never drawn closer than this to the visible area's left and bottom edges.
inline constexpr int PictureMargin = 6;

// The movie view's size at zoom: the natural size scaled plus the controller bar; a sound's
// SoundWidth × controller; the visible area less Inset when fitting; current for any other zoom.
QSize movieViewSize(double zoom, QSize natural, int controllerHeight, QSize visible, QSize current);
// The page: the larger of the visible area and the medium plus Inset, each way.
QSize pageSize(QSize visible, QSize medium);
// The movie view's place on the page: centred, rounded down.
QPoint centredOrigin(QSize page, QSize medium);

// The picture's drawn size at zoom (fitting enlarges a small picture too); empty for an empty picture.
QSizeF pictureSize(double zoom, QSizeF natural, QSize visible);
// Where a picture of size is drawn on a page of pageHeight, in the page's (top-down) coordinates:
// centred in the visible area, rounded up, and at least PictureMargin from its left and bottom edges.
QPointF pictureOrigin(QSize visible, QSizeF picture, int pageHeight);
}
