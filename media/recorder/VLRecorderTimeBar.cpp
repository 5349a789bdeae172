/*
 * Paints the strip from pictures looked up by name, with drawRect choosing between the time
 * display and the countdown. The setters store state and painting reads it later, so of several
 * changes before a paint only the last one shows. setDigits marks single cells, while
 * setPlayingMovie and setDrawRedBar mark the whole bar. The status icon is a child widget that
 * paints itself on top. Marking and drawing take their positions from the same helpers, which
 * keeps a marked cell and its digit together.
 */
#include "VLRecorderTimeBar.h"

#include "NamedImage.h"
#include "VLQTKit.h"
#include "VLRecorderStatusIcon.h"

#include <QPainter>

namespace {

constexpr double TitleY = 10;
constexpr double DigitY = 7;
constexpr double SeparatorY = 12;

// The countdown's pictures, loaded on the first countdown drawing and kept for the process.
struct CountdownPictures {
    QImage bar;
    std::array<QImage, 3> lightsOn;
    std::array<QImage, 3> lightsOff;
    std::array<QImage, 3> iconsOn;
    std::array<QImage, 3> iconsOff;

    static const CountdownPictures &shared()
    {
        // The lambda fills the whole set before the static is initialised, so no caller sees it
        // partly loaded.
        static const CountdownPictures pictures = [] {
            CountdownPictures p;
            p.bar = NamedImage::image(QStringLiteral("RedBar"));
            for (int i = 0; i < 3; ++i) {
                // Names count from 1 and the arrays from 0, so index 0 holds "Red1On" and
                // "Red1Off".
                p.lightsOn[size_t(i)] = NamedImage::image(QStringLiteral("Red%1On").arg(i + 1));
                p.lightsOff[size_t(i)] = NamedImage::image(QStringLiteral("Red%1Off").arg(i + 1));
            }
            // This order fixes the icon codes: drawCountdown subtracts 1 from the code, so code 1
            // is the camcorder. Reordering the names would change which picture a code shows.
            const std::array<QString, 3> icons = {QStringLiteral("Camcorder"), QStringLiteral("Microphone"),
                                                  QStringLiteral("Camera")};
            for (size_t i = 0; i < 3; ++i) {
                p.iconsOn[i] = NamedImage::image(QStringLiteral("Red") + icons[i] + QStringLiteral("On"));
                p.iconsOff[i] = NamedImage::image(QStringLiteral("Red") + icons[i] + QStringLiteral("Off"));
            }
            return p;
        }();
        return pictures;
    }
};

}  // namespace

VLRecorderTimeBar::VLRecorderTimeBar(QWidget *parent) : View(parent)
{
    VLQTKit::initializeResources();
    m_barImage = NamedImage::image(QStringLiteral("TimeBar"));
    m_segmentImage = NamedImage::image(QStringLiteral("TimeSegment"));
    m_totalImage = NamedImage::image(QStringLiteral("TimeTotal"));
    m_currentImage = NamedImage::image(QStringLiteral("TimeCurrent"));
    m_group0TitleName = QStringLiteral("TimeSegment");
    m_timeSeparatorImage = NamedImage::image(QStringLiteral("TimeSeparator"));
    m_digitOffImage = NamedImage::image(QStringLiteral("DigitOff"));
    m_recordBitmap = NamedImage::image(QStringLiteral("RecordIcon"));
    m_microphoneBitmap = NamedImage::image(QStringLiteral("MicrophoneIcon"));
    m_playBitmap = NamedImage::image(QStringLiteral("PlayIcon"));
    m_pauseBitmap = NamedImage::image(QStringLiteral("PauseIcon"));
    for (int n = 0; n < 10; ++n)
        m_digitImages[size_t(n)] = NamedImage::image(QStringLiteral("Digit%1").arg(n));

    // Parented to the bar, so Qt deletes it along with the bar.
    m_statusView = new VLRecorderStatusIcon(this);
    m_statusView->setGeometry(20, 0, 29, 31);
    m_statusView->setImage(m_recordBitmap);
    // The record picture is loaded but kept hidden, in line with m_statusIcon starting as NoIcon.
    m_statusView->hide();
}

VLRecorderTimeBar::~VLRecorderTimeBar() = default;

double VLRecorderTimeBar::group0TitleX(double width)
{
    // The two terms meet at width 437. At 480 the title starts at min(134.5, 156) = 134.5; at 400
    // it starts at min(94.5, 76) = 76, because the second term keeps it at least 173 points left
    // of group 1's title.
    return qMin(width / 2 - 105.5, width - 324);
}

double VLRecorderTimeBar::digitOffset(int digitIndex)
{
    // Digits of a pair are 14 apart and pairs start 34 apart, which leaves room for the separators
    // at 32 and 66.
    static constexpr std::array<double, 6> offsets = {0, 14, 34, 48, 68, 82};
    // The clamp keeps the lookup inside the array: −1 reads entry 0 and 9 reads entry 5.
    return offsets[size_t(qBound(0, digitIndex, 5))];
}

double VLRecorderTimeBar::numLoc(int group) const
{
    const double width = bounds().width();
    // Any group number other than 0 counts as group 1, here as in setDigits.
    return group == 0 ? group0NumLoc(width) : group1NumLoc(width);
}

QRectF VLRecorderTimeBar::digitCellRect(int group, int digitIndex) const
{
    // Without the unlit picture a 13 × 17 cell stands in, so a changed digit still has an area to
    // mark.
    const QSizeF cell = m_digitOffImage.isNull() ? QSizeF(13, 17) : QSizeF(m_digitOffImage.size());
    return QRectF(QPointF(numLoc(group) + digitOffset(digitIndex), DigitY), cell);
}

void VLRecorderTimeBar::setDigits(const Digits &digits, int group)
{
    Digits &stored = group == 0 ? m_digits0 : m_digits1;
    for (int i = 0; i < 6; ++i) {
        // Going from 12:34:59 to 12:35:00 changes indexes 3, 4 and 5, so three cells are marked
        // and three are skipped.
        if (digits[size_t(i)] == stored[size_t(i)])
            continue;
        // Stored even when both groups are hidden and nothing gets marked, so the digits are
        // current once a group is shown again.
        stored[size_t(i)] = digits[size_t(i)];
        drawDigitInGroup(group, i, digits[size_t(i)]);
    }
}

void VLRecorderTimeBar::drawDigitInGroup(int group, int digitIndex, int digitValue)
{
    Q_UNUSED(digitValue);
    // Only both flags together stop the marking. With one group hidden its cells are still marked,
    // and drawTimeDisplay then leaves its digits out.
    if (m_hideGroup0 && m_hideGroup1)
        return;
    // The cell is drawn from the stored value when the marked rectangle is painted.
    setNeedsDisplayInRect(digitCellRect(group, digitIndex).adjusted(-1, -1, 1, 1));
}

void VLRecorderTimeBar::setStatusIcon(int icon)
{
    m_statusIcon = icon;
    switch (icon) {
    case NoIcon:
        m_statusView->hide();
        return;
    case RecordIcon:
        m_statusView->setImage(m_recordBitmap);
        break;
    case MicrophoneIcon:
        m_statusView->setImage(m_microphoneBitmap);
        break;
    case PlayIcon:
        m_statusView->setImage(m_playBitmap);
        break;
    case PauseIcon:
        m_statusView->setImage(m_pauseBitmap);
        break;
    // An unlisted code keeps the previous picture, yet the icon is still shown below.
    default:
        break;
    }
    m_statusView->show();
}

void VLRecorderTimeBar::setPlayingMovie(bool playing)
{
    if (playing) {
        m_group0TitleName = QStringLiteral("TimeCurrent");
        m_hideGroup0Title = false;
        m_hideGroup1 = false;
    } else {
        // Leaving playback puts back the title name alone; the two hide flags cleared on entry
        // stay as they are.
        m_group0TitleName = QStringLiteral("TimeSegment");
    }
    setNeedsDisplay();
}

void VLRecorderTimeBar::setHideGroup0(bool hideGroup0, bool hideGroup0Title, bool hideGroup1)
{
    // Nothing is marked for redrawing here, so the new flags show only once something else
    // repaints the bar.
    m_hideGroup0 = hideGroup0;
    m_hideGroup0Title = hideGroup0Title;
    m_hideGroup1 = hideGroup1;
}

void VLRecorderTimeBar::setDrawRedBar(bool drawRedBar, bool red1On, bool red2On, bool red3On, int redIconOn,
                                      int redIconOff)
{
    m_drawRedBar = drawRedBar;
    m_red1On = red1On;
    m_red2On = red2On;
    m_red3On = red3On;
    m_redIconOn = redIconOn;
    m_redIconOff = redIconOff;
    setNeedsDisplay();
}

void VLRecorderTimeBar::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    // Flexible right and top margins: the icon keeps to the left and bottom edges.
    m_statusView->move(20, height() - 31);
}

void VLRecorderTimeBar::drawPicture(QPainter *painter, const QImage &image, double x, double y) const
{
    // A picture that could not be loaded is skipped, and the rest of the bar still draws.
    if (image.isNull())
        return;
    painter->drawImage(toPainter(QRectF(QPointF(x, y), QSizeF(image.size()))), image);
}

void VLRecorderTimeBar::drawDigit(QPainter *painter, int group, int digitIndex, int value) const
{
    const double x = numLoc(group) + digitOffset(digitIndex);
    // The unlit cell goes down first, so it lies behind a lit digit and stands alone for a value
    // outside 0 to 9.
    drawPicture(painter, m_digitOffImage, x, DigitY);
    const bool shown = group == 0 ? !m_hideGroup0 : !m_hideGroup1;
    if (value >= 0 && value <= 9 && shown)
        drawPicture(painter, m_digitImages[size_t(value)], x + 1, DigitY);
}

void VLRecorderTimeBar::drawRect(QPainter *painter, const QRectF &dirty)
{
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The countdown repaints the full width whatever was marked, while the time display limits its
    // background to the marked columns.
    if (m_drawRedBar)
        drawCountdown(painter);
    else
        drawTimeDisplay(painter, dirty);
}

void VLRecorderTimeBar::drawTimeDisplay(QPainter *painter, const QRectF &dirty)
{
    const double width = bounds().width();
    const double height = bounds().height();
    const double t0 = group0TitleX(width);
    // Kept for lastGroup0NumLoc and for the separators below. The digits get the same place
    // through numLoc, so the 57 here must match group0NumLoc.
    m_group0NumLoc = t0 + 57;
    m_group1NumLoc = group1NumLoc(width);
    // The background covers the marked columns over the full height, including any title or
    // separator there, which is why all visible parts are drawn again after it and not just the
    // changed digit.
    if (!m_barImage.isNull())
        painter->drawImage(toPainter(QRectF(dirty.x(), 0, dirty.width(), height)), m_barImage);
    if (!m_hideGroup0) {
        if (!m_hideGroup0Title)
            drawPicture(painter, m_group0TitleName == QLatin1String("TimeCurrent") ? m_currentImage : m_segmentImage, t0,
                        TitleY);
        drawPicture(painter, m_timeSeparatorImage, m_group0NumLoc + 32, SeparatorY);
        drawPicture(painter, m_timeSeparatorImage, m_group0NumLoc + 66, SeparatorY);
        for (int i = 0; i < 6; ++i)
            drawDigit(painter, 0, i, m_digits0[size_t(i)]);
    }
    if (!m_hideGroup1) {
        drawPicture(painter, m_totalImage, group1TitleX(width), TitleY);
        drawPicture(painter, m_timeSeparatorImage, m_group1NumLoc + 32, SeparatorY);
        drawPicture(painter, m_timeSeparatorImage, m_group1NumLoc + 66, SeparatorY);
        for (int i = 0; i < 6; ++i)
            drawDigit(painter, 1, i, m_digits1[size_t(i)]);
    }
}

void VLRecorderTimeBar::drawCountdown(QPainter *painter)
{
    const CountdownPictures &pictures = CountdownPictures::shared();
    const double width = bounds().width();
    if (!pictures.bar.isNull())
        painter->drawImage(toPainter(QRectF(0, 0, width, BarHeight)), pictures.bar, QRectF(0, 0, 1, BarHeight));
    // At width 480 x is 162, which puts light 3 at 162, light 2 at 206, light 1 at 247 and the
    // icon at 286.
    const double x = countdownX(width);
    drawPicture(painter, m_red3On ? pictures.lightsOn[2] : pictures.lightsOff[2], x, 0);
    drawPicture(painter, m_red2On ? pictures.lightsOn[1] : pictures.lightsOff[1], x + 44, 0);
    drawPicture(painter, m_red1On ? pictures.lightsOn[0] : pictures.lightsOff[0], x + 85, 0);
    // A lit code from 1 to 3 wins over an unlit one. Zero fails both tests and draws no icon, and
    // the range checks keep the code minus 1 inside the three-entry arrays.
    if (m_redIconOn >= 1 && m_redIconOn <= 3)
        drawPicture(painter, pictures.iconsOn[size_t(m_redIconOn - 1)], x + 124, 0);
    else if (m_redIconOff >= 1 && m_redIconOff <= 3)
        drawPicture(painter, pictures.iconsOff[size_t(m_redIconOff - 1)], x + 124, 0);
}
