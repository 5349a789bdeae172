// The save panel: the name it answers for what was typed (the delegate's say, the allowed extension),
// the platform's panel with the accessory below its file list, and the scripted presenter of tests.
#include "SavePanel.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SavePanel, TheNameAnsweredHasTheDelegatesSayAndAnAllowedExtension)
{
    struct Case {
        const char *name;
        QStringList types;
        bool stripsExtension;
        QString typed;
        QString answered;
    };
    const Case cases[] = {
        {"extension added", {"pdf"}, false, "Beach", "/out/Beach.pdf"},
        {"allowed extension kept", {"tif", "tiff"}, false, "Beach.tiff", "/out/Beach.tiff"},
        {"other extension gets the first", {"jpg", "jpeg"}, false, "Beach.png", "/out/Beach.png.jpg"},
        {"allowed extension in capitals", {"png"}, false, "Beach.PNG", "/out/Beach.PNG"},
        {"any type", {}, false, "Beach.data", "/out/Beach.data"},
        {"delegate names a folder", {}, true, "Trip.jpg", "/out/Trip"},
        {"absolute path", {"pdf"}, false, "/elsewhere/Beach", "/elsewhere/Beach.pdf"},
    };
    for (const Case &c : cases) {
        SavePanel panel;
        panel.directory = QStringLiteral("/out");
        panel.allowedFileTypes = c.types;
        if (c.stripsExtension)
            panel.userEnteredFilename = [](const QString &name) { return name.left(name.lastIndexOf(QLatin1Char('.'))); };
        EXPECT_EQ(panel.fileNameForTypedName(c.typed), c.answered) << c.name;
    }
}

TEST(SavePanel, ThePlatformPanelShowsTheAccessoryAndAnswersTheChosenFile)
{
    QTemporaryDir folder;
    QMainWindow window;
    window.show();
    auto accessory = std::make_unique<QComboBox>();
    auto panel = std::make_shared<SavePanel>();
    panel->directory = folder.path();
    panel->nameFieldValue = QStringLiteral("Beach");
    panel->allowedFileTypes = {QStringLiteral("pdf")};
    panel->accessoryView = accessory.get();
    bool answered = false;
    SavePanel::Answer answer;
    SavePanel::beginSheet(panel, &window, [&](SavePanel::Answer a) {
        answered = true;
        answer = a;
    });
    QFileDialog *dialog = window.findChild<QFileDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(accessory->window(), dialog);  // below the file list, in the panel
    dialog->selectFile(QStringLiteral("Beach"));
    // The user presses Save.
    QMetaObject::invokeMethod(dialog, "accept");
    QCoreApplication::processEvents();
    ASSERT_TRUE(answered);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.fileName, QDir(folder.path()).filePath(QStringLiteral("Beach.pdf")));
    // The accessory is its maker's again.
    EXPECT_NE(accessory->window(), dialog);
}

TEST(ScriptedSavePanels, AnswerEachPanelWithTheNextStepAndCancelWhenNoneIsLeft)
{
    ScriptedSavePanels script;
    script.answer({[](SavePanel &panel) { panel.allowedFileTypes = {QStringLiteral("png")}; }, QStringLiteral("Page"), true});
    QList<SavePanel::Answer> answers;
    for (int i = 0; i < 2; ++i) {
        auto panel = std::make_shared<SavePanel>();
        panel->directory = QStringLiteral("/out");
        panel->nameFieldValue = QStringLiteral("Proposed %1").arg(i);
        SavePanel::beginSheet(panel, nullptr, [&answers](SavePanel::Answer a) { answers.append(a); });
    }
    ASSERT_EQ(answers.size(), 2);
    EXPECT_TRUE(answers.at(0).ok);
    EXPECT_EQ(answers.at(0).fileName, QStringLiteral("/out/Page.png"));
    EXPECT_TRUE(answers.at(0).extensionHidden);
    EXPECT_FALSE(answers.at(1).ok);
    EXPECT_EQ(script.shownCount(), 2);
    EXPECT_EQ(script.proposedNames(), (QStringList{"Proposed 0", "Proposed 1"}));
    EXPECT_EQ(script.allowedTypesWhenAnswered().value(0), QStringList{QStringLiteral("png")});
}

}  // namespace
