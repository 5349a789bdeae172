#include "TextMimeData.h"

#include "TextAttributes.h"
#include "TextMeasurement.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace TextAttributes;

namespace {
const QString Sans = QStringLiteral("Liberation Sans");
}

TEST(TextMimeData, TheExactFormComesFirstAndBackWhole)
{
    AttributedString text(QStringLiteral("Dear Name,\nhello"), {{Font, makeFont(Sans, 12)}});
    text.addAttribute(QStringLiteral("MRGFieldAttributeName"), QVariantMap{{QStringLiteral("k"), 1}}, 5, 4);
    text.addAttribute(Kern, 1.25, 0, 4);
    QMimeData data;
    TextMimeData::writeAttributedString(&data, text);
    EXPECT_TRUE(data.hasFormat(TextMimeData::AttributedStringMimeType));
    EXPECT_TRUE(data.hasHtml());
    EXPECT_EQ(data.text(), text.string());
    bool ok = false;
    const AttributedString back = TextMimeData::readAttributedString(&data, &ok);
    EXPECT_TRUE(ok);
    // Integers come back from the archive as 64-bit ones; compare what the archive keeps.
    EXPECT_EQ(back.string(), text.string());
    EXPECT_EQ(back.runs().size(), text.runs().size());
    EXPECT_EQ(back.attributeAt(Kern, 0).toDouble(), 1.25);
    EXPECT_EQ(back.attributeAt(QStringLiteral("MRGFieldAttributeName"), 6).toMap().value(QStringLiteral("k")).toInt(), 1);
}

TEST(TextMimeData, DamagedExactDataFallsBackToTheOtherForms)
{
    QMimeData data;
    data.setData(TextMimeData::AttributedStringMimeType, QByteArray("ALBA\x01\x0b\xff\xff\xff\x7f", 10));
    data.setText(QStringLiteral("plain\r\ntext"));
    bool ok = false;
    const AttributedString text = TextMimeData::readAttributedString(&data, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text.string(), QStringLiteral("plain\ntext"));  // one paragraph break, not two
    QMimeData empty;
    TextMimeData::readAttributedString(&empty, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(TextMimeData::canReadAttributedString(nullptr));
}

TEST(TextMimeData, HtmlFromOtherProgramsKeepsItsStyles)
{
    const QString html = QStringLiteral(
        "<p align=\"center\"><b>Bold</b> and <span style=\"color:#ff0000; font-size:18pt\">red</span></p><p>two</p>");
    const AttributedString text = TextMimeData::attributedStringFromHtml(html);
    EXPECT_EQ(text.string(), QStringLiteral("Bold and red\ntwo"));
    EXPECT_EQ(text.attributeAt(Font, 0).value<QFont>().weight(), QFont::Bold);
    EXPECT_EQ(text.attributeAt(Color, 9).value<QColor>(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(text.attributeAt(Font, 9).value<QFont>().pointSizeF(), 18.0);
    EXPECT_EQ(ParagraphSettings::fromMap(text.attributeAt(ParagraphStyle, 0).toMap()).alignment, ParagraphSettings::Center);
}

TEST(TextMimeData, HtmlCannotMakeTheReaderLoadFiles)
{
    // A picture named by a path must not be read: a device file would never end.
    QElapsedTimer timer;
    timer.start();
    const AttributedString text =
        TextMimeData::attributedStringFromHtml(QStringLiteral("a<img src=\"file:///dev/zero\"><img src=\"/dev/urandom\">b"));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(text.string().startsWith(QLatin1Char('a')));
    EXPECT_TRUE(text.string().endsWith(QLatin1Char('b')));
}

TEST(TextMeasurement, SizesAndBoundsOfStyledText)
{
    const AttributedString text(QStringLiteral("Hello\nWorld wide"), {{Font, makeFont(Sans, 12)}});
    const QSizeF size = TextMeasurement::sizeOfAttributedString(text);
    const QSizeF wide = TextMeasurement::sizeOfAttributedString(AttributedString(QStringLiteral("World wide"), {{Font, makeFont(Sans, 12)}}));
    EXPECT_DOUBLE_EQ(size.width(), wide.width());  // no padding, the widest line
    EXPECT_NEAR(size.height(), 2 * wide.height(), 1e-6);
    EXPECT_EQ(TextMeasurement::sizeOfAttributedString(AttributedString()), QSizeF());

    // One line with device metrics: the ink, around the baseline.
    const QRectF ink = TextMeasurement::boundingRectWithSize(text, {}, TextMeasurement::UsesDeviceMetrics);
    const QRectF type = TextMeasurement::boundingRectWithSize(text, {}, 0);
    EXPECT_LT(ink.top(), 0.0);
    EXPECT_LT(ink.height(), type.height());
    EXPECT_LT(ink.bottom(), 1.0);  // "Hello" has no descenders
    const QRectF lines = TextMeasurement::boundingRectWithSize(text, QSizeF(1000, 1000), TextMeasurement::UsesLineFragmentOrigin);
    EXPECT_NEAR(lines.height(), size.height(), 1e-6);
}

TEST(TextMeasurement, TruncationWithAnEllipsisFits)
{
    const AttributedString text(QStringLiteral("A rather long title for a library row"), {{Font, makeFont(Sans, 12)}});
    EXPECT_EQ(TextMeasurement::truncateWithEllipsisToWidth(text, 1e4), text);
    const AttributedString cut = TextMeasurement::truncateWithEllipsisToWidth(text, 80);
    EXPECT_TRUE(cut.string().endsWith(QChar(0x2026)));
    EXPECT_LE(TextMeasurement::sizeOfAttributedString(cut).width(), 80.0);
    EXPECT_EQ(cut.attributeAt(Font, cut.length() - 1), text.attributeAt(Font, 0));
    EXPECT_TRUE(text.string().startsWith(cut.string().chopped(1)));
    EXPECT_EQ(TextMeasurement::truncateWithEllipsisToWidth(text, 0).string(), QString(QChar(0x2026)));
}
