#pragma once
// Fitting the breadcrumb's segments into the width there is (the arithmetic of
// KVTessakitController::configurePathControl), as pure functions over widths in points.
//
// A segment is as wide as its label in the 11-point system font plus 20, as an integer. When their sum
// T exceeds the available width A, with over = T − A, n segments, M the sum of the middle segments
// 1 … n − 2 and spare = M − 15 (n − 2):
//   1. spare ≥ over: every middle segment becomes width × (1 − over / M), as an integer;
//   2. else, with first the home segment's width: first + spare − 15 ≥ over: every middle segment
//      becomes 15 and the first first − (over − spare); the last keeps its width;
//   3. else, with last the last segment's width: last + first + spare − 30 < over: every segment
//      becomes 15; else every segment but the last becomes 15, and the last
//      last − (over − spare − first + 15).
// So a long kit name shrinks first, then the home segment, then everything, to a 15-point floor. A
// single segment is only narrowed to the width there is, never below 15.
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

namespace KVPathLayout {

inline constexpr int MinimumSegmentWidth = 15;
inline constexpr int LabelPadding = 20;

// The font segment widths are measured in: the system font at 11 points.
QFont labelFont();
int labelWidth(const QString &label);
QList<int> naturalWidths(const QStringList &labels);
// The widths fitted into available (unchanged when they fit).
QList<int> fit(const QList<int> &widths, int available);
int sum(const QList<int> &widths);

}  // namespace KVPathLayout
