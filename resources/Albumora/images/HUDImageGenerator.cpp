// Draws the floating inspector's named images as PNG files: the nine-piece dark frame with its key
// and non-key title row, the collapsed pill, the title-bar buttons and arrows, the inspector-styled
// controls (slider, check box, radio button, stepper, combo box, pop-up, text field, segmented
// control, resize grip), the small three-piece button, and the circular slider's tracks and knobs.
// Not part of the build: the PNGs it writes are committed beside it. To draw them again:
//   c++ -std=c++20 -fPIC HUDImageGenerator.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/hud-images
//   QT_QPA_PLATFORM=offscreen /tmp/hud-images resources/Albumora/images
//
// The sizes fit the drawing rules of the controls: a frame corner is as wide as its column and as
// high as its row, the title row is 20 high (the inspector's title bar), slider caps are together
// wider than the knob so a knob at the maximum stays inside the bar, the combo box's arrow part is 20
// wide (a press within 20 points of the right edge reaches it), and the circular tracks are 48
// square with the disc centred where the slider puts its centre (10.5 inside each side).
#include "GeneratorSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

QString g_folder;

void save(const QString &name, int width, int height, const std::function<void(QPainter &)> &draw)
{
    generator::savePng(g_folder, name, width, height, draw);
}

// ---- The frame: one rounded panel cut into nine pieces.

const int kCorner = 8;     // corner and edge-column width
const int kTitle = 20;     // title row height
const int kBottom = 8;     // bottom row height
const double kRadius = 6;  // corner radius
const QColor kBody(26, 26, 28);
const QColor kOutline(255, 255, 255, 46);

// The title row's fill: brighter and with a highlight line while the window is key.
QLinearGradient titleFill(bool key)
{
    QLinearGradient fill(0, 0, 0, kTitle);
    fill.setColorAt(0, key ? QColor(92, 92, 96) : QColor(70, 70, 72));
    fill.setColorAt(1, key ? QColor(48, 48, 52) : QColor(50, 50, 52));
    return fill;
}

// The whole panel drawn at a size, then a piece of it copied out.
QImage panel(int width, int height, bool key)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, width - 1.0, height - 1.0), kRadius, kRadius);
    p.fillPath(outline, kBody);
    p.save();
    p.setClipRect(QRect(0, 0, width, kTitle));
    p.fillPath(outline, titleFill(key));
    if (key) {
        p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
        p.drawLine(QPointF(kRadius, 1.5), QPointF(width - kRadius, 1.5));
    }
    p.restore();
    p.setPen(QPen(QColor(0, 0, 0, 150), 1.0));
    p.drawLine(QPointF(0.5, kTitle - 0.5), QPointF(width - 0.5, kTitle - 0.5));
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    return image;
}

void piece(const QString &name, const QImage &whole, const QRect &part)
{
    save(name, part.width(), part.height(), [&](QPainter &p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(0, 0), whole, part);
    });
}

void frame()
{
    const int w = 2 * kCorner + 1, h = kTitle + 1 + kBottom;
    for (bool key : {true, false}) {
        const QImage whole = panel(w, h, key);
        const QString suffix = key ? QString() : QStringLiteral("2");
        piece(QStringLiteral("HUDTopLeft") + suffix, whole, QRect(0, 0, kCorner, kTitle));
        piece(QStringLiteral("HUDTopCenter") + suffix, whole, QRect(kCorner, 0, 1, kTitle));
        piece(QStringLiteral("HUDTopRight") + suffix, whole, QRect(kCorner + 1, 0, kCorner, kTitle));
        if (!key)
            continue;
        piece(QStringLiteral("HUDMiddleLeft"), whole, QRect(0, kTitle, kCorner, 1));
        piece(QStringLiteral("HUDMiddleCenter"), whole, QRect(kCorner, kTitle, 1, 1));
        piece(QStringLiteral("HUDMiddleRight"), whole, QRect(kCorner + 1, kTitle, kCorner, 1));
        piece(QStringLiteral("HUDBottomLeft"), whole, QRect(0, kTitle + 1, kCorner, kBottom));
        piece(QStringLiteral("HUDBottomCenter"), whole, QRect(kCorner, kTitle + 1, 1, kBottom));
        piece(QStringLiteral("HUDBottomRight"), whole, QRect(kCorner + 1, kTitle + 1, kCorner, kBottom));
    }
    // Collapsed: a 40 by 19 pill in the title row's colours, with a small disclosure triangle.
    save(QStringLiteral("HUDCollapsed"), 40, 19, [](QPainter &p) {
        QPainterPath pill;
        pill.addRoundedRect(QRectF(0.5, 0.5, 39, 18), 9, 9);
        QLinearGradient fill(0, 0, 0, 19);
        fill.setColorAt(0, QColor(92, 92, 96));
        fill.setColorAt(1, QColor(40, 40, 44));
        p.fillPath(pill, fill);
        p.setPen(QPen(kOutline, 1.0));
        p.drawPath(pill);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(235, 235, 235));
        p.drawPolygon(QPolygonF({QPointF(16, 7), QPointF(24, 7), QPointF(20, 12.5)}));
    });
}

// ---- Title bar.

void titleButton(const QString &name, bool pressed, bool close)
{
    save(name, 13, 13, [&](QPainter &p) {
        p.setPen(QPen(QColor(20, 20, 20, 160), 1.0));
        p.setBrush(pressed ? QColor(90, 90, 94) : QColor(150, 150, 154));
        p.drawEllipse(QPointF(6.5, 6.5), 5.8, 5.8);
        p.setPen(QPen(QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
        if (close) {
            p.drawLine(QPointF(4.4, 4.4), QPointF(8.6, 8.6));
            p.drawLine(QPointF(8.6, 4.4), QPointF(4.4, 8.6));
        } else {
            p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
        }
    });
}

void titleBar()
{
    titleButton(QStringLiteral("HUDCloseButton"), false, true);
    titleButton(QStringLiteral("HUDCloseButton1"), true, true);
    titleButton(QStringLiteral("HUDMinimizeButton"), false, false);
    titleButton(QStringLiteral("HUDMinimizeButton1"), true, false);
    save(QStringLiteral("HUDPopUpArrow"), 7, 10, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(0.5, 4), QPointF(6.5, 4), QPointF(3.5, 0.5)}));
        p.drawPolygon(QPolygonF({QPointF(0.5, 6), QPointF(6.5, 6), QPointF(3.5, 9.5)}));
    });
    save(QStringLiteral("HUDPullDownArrow"), 7, 5, [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(0.5, 0.5), QPointF(6.5, 0.5), QPointF(3.5, 4.5)}));
    });
}

// ---- Controls. Light lines on dark fills; the pressed look is lighter.

QColor face(bool pressed) { return pressed ? QColor(96, 96, 100) : QColor(44, 44, 48); }
QPen rim() { return QPen(QColor(200, 200, 204, 200), 1.0); }

// A rounded bar cut into left cap, middle and right cap, each `height` high.
void threePiece(const QString &left, const QString &middle, const QString &right, int capLeft, int capRight,
                int height, double radius, const std::function<void(QPainter &, const QRectF &)> &fill,
                const std::function<void(QPainter &, const QRectF &)> &rightExtra = {})
{
    const int w = capLeft + 1 + capRight;
    QImage whole(w, height, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(0.5, 0.5, w - 1.0, height - 1.0);
        fill(p, r);
        QPainterPath shape;
        shape.addRoundedRect(r, radius, radius);
        p.setPen(rim());
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        if (rightExtra)
            rightExtra(p, QRectF(capLeft + 1, 0, capRight, height));
    }
    piece(left, whole, QRect(0, 0, capLeft, height));
    piece(middle, whole, QRect(capLeft, 0, 1, height));
    piece(right, whole, QRect(capLeft + 1, 0, capRight, height));
}

std::function<void(QPainter &, const QRectF &)> roundedFill(const QColor &colour, double radius)
{
    return [colour, radius](QPainter &p, const QRectF &r) {
        QPainterPath shape;
        shape.addRoundedRect(r, radius, radius);
        p.fillPath(shape, colour);
    };
}

void upDownArrows(QPainter &p, const QPointF &centre)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 240));
    p.drawPolygon(QPolygonF({centre + QPointF(-3, -1), centre + QPointF(3, -1), centre + QPointF(0, -4.5)}));
    p.drawPolygon(QPolygonF({centre + QPointF(-3, 1), centre + QPointF(3, 1), centre + QPointF(0, 4.5)}));
}

void downArrow(QPainter &p, const QPointF &centre)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 240, 240));
    p.drawPolygon(QPolygonF({centre + QPointF(-3.5, -2), centre + QPointF(3.5, -2), centre + QPointF(0, 2.5)}));
}

void slider()
{
    threePiece(QStringLiteral("HUDSliderBarLeft"), QStringLiteral("HUDSliderBarMiddle"), QStringLiteral("HUDSliderBarRight"),
               6, 6, 5, 2.5, roundedFill(QColor(8, 8, 10), 2.5));
    for (bool pressed : {false, true})
        save(pressed ? QStringLiteral("HUDSliderKnobRoundH") : QStringLiteral("HUDSliderKnobRound"), 11, 11, [pressed](QPainter &p) {
            QLinearGradient fill(0, 0, 0, 11);
            fill.setColorAt(0, pressed ? QColor(190, 190, 196) : QColor(245, 245, 248));
            fill.setColorAt(1, pressed ? QColor(120, 120, 126) : QColor(176, 176, 182));
            p.setPen(QPen(QColor(10, 10, 10, 200), 1.0));
            p.setBrush(fill);
            p.drawEllipse(QPointF(5.5, 5.5), 5, 5);
        });
}

void checkAndRadio()
{
    const char *states[] = {"0", "1", "M"};
    for (int state = 0; state < 3; ++state)
        for (bool pressed : {false, true}) {
            const QString name = QStringLiteral("HUDCheckbox") + QLatin1String(states[state]) + (pressed ? QLatin1Char('H') : QLatin1Char('N'));
            save(name, 12, 12, [state, pressed](QPainter &p) {
                p.setPen(rim());
                p.setBrush(face(pressed));
                p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2.5, 2.5);
                p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                if (state == 1)
                    p.drawPolyline(QPolygonF({QPointF(3, 6.2), QPointF(5.2, 8.6), QPointF(9.2, 3.2)}));
                else if (state == 2)
                    p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
            });
        }
    for (int state = 0; state < 2; ++state)
        for (bool pressed : {false, true}) {
            const QString name = QStringLiteral("HUDRadioButton") + QString::number(state) + (pressed ? QLatin1Char('H') : QLatin1Char('N'));
            save(name, 12, 12, [state, pressed](QPainter &p) {
                p.setPen(rim());
                p.setBrush(face(pressed));
                p.drawEllipse(QPointF(6, 6), 5.5, 5.5);
                if (state == 1) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(Qt::white);
                    p.drawEllipse(QPointF(6, 6), 2.2, 2.2);
                }
            });
        }
}

void stepper()
{
    const char *names[] = {"HUDStepper0", "HUDStepperT", "HUDStepperB"};
    for (int pressed = 0; pressed < 3; ++pressed)
        save(QString::fromLatin1(names[pressed]), 11, 22, [pressed](QPainter &p) {
            const QRectF top(0.5, 0.5, 10, 10.5), bottom(0.5, 11, 10, 10.5);
            p.setPen(Qt::NoPen);
            p.setBrush(face(pressed == 1));
            p.drawRoundedRect(top, 3, 3);
            p.setBrush(face(pressed == 2));
            p.drawRoundedRect(bottom, 3, 3);
            p.setPen(rim());
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(0.5, 0.5, 10, 21), 3, 3);
            p.drawLine(QPointF(1, 11), QPointF(10, 11));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(240, 240, 240));
            p.drawPolygon(QPolygonF({QPointF(2.5, 7.5), QPointF(8.5, 7.5), QPointF(5.5, 3.5)}));
            p.drawPolygon(QPolygonF({QPointF(2.5, 14.5), QPointF(8.5, 14.5), QPointF(5.5, 18.5)}));
        });
}

void comboBox()
{
    // Field caps and middle 15 high; the arrow button 20 wide and one point taller (its shadow).
    const QColor field(12, 12, 14);
    save(QStringLiteral("HUDComboBoxLeft"), 5, 15, [&](QPainter &p) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0.5, 0.5, 12, 14), 3, 3);
        p.fillPath(shape, field);
        p.setPen(rim());
        p.drawPath(shape);
    });
    save(QStringLiteral("HUDComboBoxCenter"), 1, 15, [&](QPainter &p) {
        p.fillRect(QRectF(0, 0, 1, 15), field);
        p.fillRect(QRectF(0, 0, 1, 1), rim().color());
        p.fillRect(QRectF(0, 14, 1, 1), rim().color());
    });
    for (bool pressed : {false, true})
        save(pressed ? QStringLiteral("HUDComboBoxRight1") : QStringLiteral("HUDComboBoxRight0"), 20, 16, [pressed](QPainter &p) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(-4, 0.5, 23.5, 14), 3, 3);
            p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 90));
            p.fillPath(shape, face(pressed));
            p.setPen(rim());
            p.drawPath(shape);
            upDownArrows(p, QPointF(10.5, 7.5));
        });
}

void popUpAndSegmented()
{
    for (bool pressed : {false, true}) {
        const QString n = pressed ? QStringLiteral("1") : QStringLiteral("0");
        threePiece(QStringLiteral("HUDPopUpButtonLeft") + n, QStringLiteral("HUDPopUpButtonCenter") + n,
                   QStringLiteral("HUDPopUpButtonRight") + n, 8, 20, 17, 4, roundedFill(face(pressed), 4),
                   [](QPainter &p, const QRectF &r) { upDownArrows(p, QPointF(r.x() + 10, 8.5)); });
        // The pull-down button's right part: the same shape with one arrow.
        save(QStringLiteral("HUDPullDownButtonRight") + n, 20, 17, [pressed](QPainter &p) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(-6, 0.5, 25.5, 16), 4, 4);
            p.fillPath(shape, face(pressed));
            p.setPen(rim());
            p.drawPath(shape);
            downArrow(p, QPointF(10, 8.5));
        });
        save(QStringLiteral("HUDSegmentedControlRight") + n, 8, 17, [pressed](QPainter &p) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(-6, 0.5, 13.5, 16), 4, 4);
            p.fillPath(shape, face(pressed));
            p.setPen(rim());
            p.drawPath(shape);
        });
    }
    save(QStringLiteral("HUDSegmentedControlDivider"), 1, 17, [](QPainter &p) {
        p.fillRect(QRectF(0, 0, 1, 17), rim().color());
    });
}

void textField()
{
    threePiece(QStringLiteral("HUDTextFieldLeft"), QStringLiteral("HUDTextFieldCenter"), QStringLiteral("HUDTextFieldRight"), 3, 3,
               19, 2, roundedFill(QColor(10, 10, 12), 2));
}

void resizeGrip()
{
    save(QStringLiteral("HUDResizeIcon"), 12, 12, [](QPainter &p) {
        p.setPen(QPen(QColor(200, 200, 204, 200), 1.0));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(11.5 - 4 * i - 3, 11.5), QPointF(11.5, 11.5 - 4 * i - 3));
    });
}

// The small three-piece button of the inspector's panels (normal 0, pressed H), 18 high.
void smallButton()
{
    for (bool pressed : {false, true}) {
        const QString n = pressed ? QStringLiteral("H") : QStringLiteral("0");
        threePiece(QStringLiteral("HUDSmCapLeft") + n, QStringLiteral("HUDSmMiddle") + n, QStringLiteral("HUDSmDividerRight") + n, 5, 5,
                   18, 4, roundedFill(face(pressed), 4));
    }
}

// The segmented bar of the text alignment buttons: a rounded cap at each end, square dividers
// between, one middle; normal 0, chosen 1 and pressed H, 20 high.
void segmentedBar()
{
    const struct {
        const char *state;
        QColor colour;
    } states[] = {{"0", face(false)}, {"1", QColor(62, 98, 168)}, {"H", face(true)}};
    for (const auto &s : states) {
        const QString n = QString::fromLatin1(s.state);
        threePiece(QStringLiteral("HUDCapLeft") + n, QStringLiteral("HUDMiddle") + n, QStringLiteral("HUDCapRight") + n, 5, 5,
                   20, 4, roundedFill(s.colour, 4));
        // The same middle again: the square ends only differ at the sides.
        threePiece(QStringLiteral("HUDDividerLeft") + n, QStringLiteral("HUDMiddle") + n, QStringLiteral("HUDDividerRight") + n,
                   5, 5, 20, 0, roundedFill(s.colour, 0));
    }
}

// ---- The circular slider: tracks 48 square, the disc centred at (24, 24) with radius 13.5; knobs.

void circular()
{
    save(QStringLiteral("HUDCircularSlider"), 48, 48, [](QPainter &p) {
        QRadialGradient well(QPointF(24, 22), 15);
        well.setColorAt(0, QColor(30, 30, 34));
        well.setColorAt(1, QColor(8, 8, 10));
        p.setPen(QPen(QColor(200, 200, 204, 180), 1.0));
        p.setBrush(well);
        p.drawEllipse(QPointF(24, 24), 13.5, 13.5);
        p.setPen(QPen(QColor(255, 255, 255, 50), 1.0));
        p.drawEllipse(QPointF(24, 24), 3, 3);
    });
    save(QStringLiteral("CircularSlider"), 48, 48, [](QPainter &p) {
        QRadialGradient well(QPointF(24, 20), 16);
        well.setColorAt(0, QColor(250, 250, 250));
        well.setColorAt(1, QColor(200, 200, 204));
        p.setPen(QPen(QColor(110, 110, 116), 1.0));
        p.setBrush(well);
        p.drawEllipse(QPointF(24, 24), 13.5, 13.5);
    });
    struct Knob {
        const char *name;
        QColor top, bottom;
    };
    const Knob knobs[] = {{"SKnob", QColor(130, 180, 250), QColor(40, 100, 210)},
                          {"SKnobDark", QColor(80, 130, 210), QColor(20, 60, 150)},
                          {"SKnobLite", QColor(235, 235, 238), QColor(180, 180, 186)}};
    for (const Knob &k : knobs)
        save(QString::fromLatin1(k.name), 20, 20, [&k](QPainter &p) {
            QLinearGradient fill(0, 2, 0, 18);
            fill.setColorAt(0, k.top);
            fill.setColorAt(1, k.bottom);
            p.setPen(QPen(QColor(30, 30, 40, 180), 1.0));
            p.setBrush(fill);
            p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
        });
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    frame();
    titleBar();
    slider();
    checkAndRadio();
    stepper();
    comboBox();
    popUpAndSegmented();
    textField();
    resizeGrip();
    smallButton();
    segmentedBar();
    circular();
    return 0;
}
