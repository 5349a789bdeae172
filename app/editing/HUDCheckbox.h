#pragma once
// The inspector's check box: a QCheckBox drawn from named pictures, "HUDCheckbox" + the state (0 off,
// 1 on, M mixed) + N (normal) or H (held down), at (x + 2, y + h − 2), with its title in white after
// it. A mixed state is shown by setCheckState(Qt::PartiallyChecked) (a mixed selection); a click never
// makes it mixed: a mixed box turns on, others toggle.
#include <QCheckBox>
#include <QImage>

class HUDCheckbox : public QCheckBox
{
    Q_OBJECT
public:
    explicit HUDCheckbox(QWidget *parent = nullptr);
    explicit HUDCheckbox(const QString &title, QWidget *parent = nullptr);

    // state: 0 off, 1 on, -1 mixed.
    static QImage checkboxImage(int state, bool highlighted);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void nextCheckState() override;
};
