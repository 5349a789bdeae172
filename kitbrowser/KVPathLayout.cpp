/*
 * Measures breadcrumb labels and narrows their widths to the room there is. fit lets the middle
 * segments give way first, then the first, then the last. Each case returns at once, so a later
 * one relies on the earlier ones having failed.
 */
#include "KVPathLayout.h"

#include <QApplication>
#include <QFontMetricsF>

namespace KVPathLayout {

QFont labelFont()
{
    QFont font = QApplication::font();
    font.setPixelSize(11);  // points of the design are the widgets' logical pixels
    return font;
}

int labelWidth(const QString &label)
{
    return int(QFontMetricsF(labelFont()).horizontalAdvance(label) + LabelPadding);
}

QList<int> naturalWidths(const QStringList &labels)
{
    QList<int> widths;
    for (const QString &label : labels)
        widths.append(labelWidth(label));
    return widths;
}

int sum(const QList<int> &widths)
{
    int total = 0;
    for (int width : widths)
        total += width;
    return total;
}

QList<int> fit(const QList<int> &widths, int available)
{
    QList<int> fitted = widths;
    const int total = sum(widths);
    if (total <= available || widths.isEmpty())
        return fitted;
    const int n = int(widths.size());
    if (n == 1) {
        fitted[0] = qMax(MinimumSegmentWidth, available);
        return fitted;
    }
    const int over = total - available;
    int middle = 0;
    for (int i = 1; i < n - 1; ++i)
        middle += widths[i];
    const int spare = middle - MinimumSegmentWidth * (n - 2);
    // Widths 40, 100, 60 in 175 are 25 over, so the middle becomes 75. Two segments have a spare
    // of 0 and go on to the next case.
    if (spare >= over && middle > 0) {
        for (int i = 1; i < n - 1; ++i)
            fitted[i] = int(widths[i] * (1.0 - double(over) / middle));
        return fitted;
    }
    const int first = widths[0];
    // Widths 40, 50, 60 in 110 are 40 over with 35 spare; the first gives the other 5, leaving 35,
    // 15, 60.
    if (first + spare - MinimumSegmentWidth >= over) {
        for (int i = 1; i < n - 1; ++i)
            fitted[i] = MinimumSegmentWidth;
        fitted[0] = first - (over - spare);
        return fitted;
    }
    const int last = widths[n - 1];
    // The same widths in 40 are 110 over but can give only 105, so the result, 45 in all, still
    // exceeds the room.
    if (last + first + spare - 2 * MinimumSegmentWidth < over) {
        for (int &width : fitted)
            width = MinimumSegmentWidth;
        return fitted;
    }
    for (int i = 0; i < n - 1; ++i)
        fitted[i] = MinimumSegmentWidth;
    // In 80 they are 70 over, and the last gives 10, leaving 15, 15, 50.
    fitted[n - 1] = last - (over - spare - first + MinimumSegmentWidth);
    return fitted;
}

}  // namespace KVPathLayout
