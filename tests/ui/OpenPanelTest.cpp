// Open panels go through one presenter: a scripted one answers in order, an empty answer cancels, and
// the presenter in place before comes back when the script's scope ends.
#include "OpenPanel.h"

#include <gtest/gtest.h>

namespace {

struct Answer {
    int code = -1;
    QStringList paths;
};

Answer ask(const OpenPanel &panel)
{
    Answer answer;
    panel.beginSheet(nullptr, [&answer](int code, const QStringList &paths) {
        answer.code = code;
        answer.paths = paths;
    });
    return answer;
}

TEST(OpenPanel, AScriptAnswersInOrderAndEmptyMeansCancel)
{
    int outer = 0;
    const OpenPanel::Presenter before = OpenPanel::setPresenter(
        [&outer](const OpenPanel &, QWidget *, std::function<void(int, const QStringList &)> done) {
            ++outer;
            done(OpenPanel::OK, {"/outer"});
        });
    {
        ScriptedOpenPanels panels;
        panels.answer({"/a.png", "/b.png"});
        panels.answer({});
        OpenPanel images;
        images.title = "Images";
        const struct {
            int code;
            QStringList paths;
        } expected[] = {{OpenPanel::OK, {"/a.png", "/b.png"}}, {OpenPanel::Cancel, {}}, {OpenPanel::Cancel, {}}};
        for (const auto &e : expected) {
            const Answer answer = ask(images);
            EXPECT_EQ(answer.code, e.code);
            EXPECT_EQ(answer.paths, e.paths);
        }
        ASSERT_EQ(panels.shown().size(), 3);
        EXPECT_EQ(panels.shown().at(0).title, QStringLiteral("Images"));
        EXPECT_EQ(outer, 0);
    }
    EXPECT_EQ(ask(OpenPanel()).paths, QStringList{"/outer"});
    EXPECT_EQ(outer, 1);
    OpenPanel::setPresenter(before);
}

}  // namespace
