#pragma once
// A label on the dark inspector panel: its text drawn twice, first in black one point lower, then in
// white in place, so it reads as light text with a shadow.
#include <QLabel>

class HUDLabel : public QLabel
{
    Q_OBJECT
public:
    explicit HUDLabel(QWidget *parent = nullptr);
    explicit HUDLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
