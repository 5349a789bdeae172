// The colour text form of kit files and the kit library: four numbers from 0 to 1 in the C locale,
// read back to the same text; anything else reads as no colour.
#include "ColorString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(ColorString, WritesFourComponentsInTheCLocale)
{
    const std::pair<QColor, const char *> cases[] = {
        {QColor::fromRgbF(1, 0, 0, 1), "1 0 0 1"},
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f), "0.5 0.5 0.5 0.5"},
        {QColor::fromRgbF(0.8f, 0.1234f, 0.05f, 1), "0.8 0.1234 0.05 1"},
        {QColor(Qt::transparent), "0 0 0 0"},
        {QColor::fromHsvF(0, 1, 1), "1 0 0 1"},                      // other models go through RGB
        {QColor::fromRgbF(1.5f, -0.25f, 0.5f, 1), "1 0 0.5 1"},      // extended components are clamped
        {QColor(), ""},
    };
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;  // a decimal comma, when installed
    for (const auto &[color, text] : cases)
        EXPECT_EQ(veltraneStringRepresentation(color).toStdString(), text) << (german ? "under de_DE" : "");
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(ColorString, ReadsItsOwnFormAndNothingElse)
{
    const std::pair<const char *, QColor> good[] = {
        {"1 0 0 1", QColor::fromRgbF(1, 0, 0, 1)},
        {"0.5 0.25 0 0.5", QColor::fromRgbF(0.5f, 0.25f, 0, 0.5f)},
        {"0 0.5 1", QColor::fromRgbF(0, 0.5f, 1, 1)},  // alpha may be left out
        {".5 1. 0 1", QColor::fromRgbF(0.5f, 1, 0, 1)},
    };
    for (const auto &[text, color] : good)
        EXPECT_EQ(colorFromVeltraneStringRepresentation(QString::fromLatin1(text)), color) << text;
    const char *const bad[] = {"", "1 0", "1 0 0 1 1", "1,0,0,1", "1  0 0 1", " 1 0 0 1", "1 0 0 1.5", "-0 0 0 1",
                               "1e0 0 0 1", "nan 0 0 1", "inf 0 0 1", "0x1 0 0 1", "red", "0,5 0 0 1", "1 0 0 .", "0.12345 0 0 1"};
    for (const char *text : bad)
        EXPECT_FALSE(colorFromVeltraneStringRepresentation(QString::fromLatin1(text)).isValid()) << text;
}

TEST(ColorString, ItsOwnTextsReadBackToTheSameText)
{
    for (const char *text : {"0.8 0.1234 0.05 1", "0.0001 0.9999 0.3333 0.6667", "0 0 0 0", "1 1 1 1"}) {
        const QColor color = colorFromVeltraneStringRepresentation(QString::fromLatin1(text));
        EXPECT_EQ(veltraneStringRepresentation(color).toStdString(), text);
    }
}

}  // namespace
