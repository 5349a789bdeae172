#pragma once
// The add, delete and info control of the home view: three momentary segments, 29, 28 and 28 points
// wide, showing "KitPlus", "KitMinus" and "KitInfo". Clicking a segment reports it (0 add, 1 delete,
// 2 info).
#include <QWidget>

class QToolButton;

class KVActionSegments : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Width = 89;
    static constexpr int Height = 19;

    explicit KVActionSegments(QWidget *parent = nullptr);
    QToolButton *segment(int index) const;

signals:
    void segmentClicked(int segment);

private:
    QToolButton *m_segments[3];
};
