// Open panels go through one presenter: a scripted one answers in order, an empty answer cancels, and
// the presenter in place before comes back when the script's scope ends.
#include "OpenPanel.h"

#include <gtest/gtest.h>

namespace {

// The code stays at -1 until the panel has answered.
struct Answer {
    int code = -1;
    QStringList paths;
};

// Shows the panel and returns what it answered. The callback writes to a local by reference, so
// this works only with a presenter that answers before beginSheet() returns, as the ones used with
// it here do.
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
    // This presenter stands in for whatever was in place before the script. It counts its calls,
    // so the test can tell whether a panel got past the script, and the one it replaces is kept to
    // be put back at the end.
    const OpenPanel::Presenter before = OpenPanel::setPresenter(
        [&outer](const OpenPanel &, QWidget *, std::function<void(int, const QStringList &)> done) {
            ++outer;
            done(OpenPanel::OK, {"/outer"});
        });
    {
        // The script takes over as presenter for as long as this object lives.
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
        // The script also records each panel it was shown, even the one it had no answer left for.
        ASSERT_EQ(panels.shown().size(), 3);
        EXPECT_EQ(panels.shown().at(0).title, QStringLiteral("Images"));
        EXPECT_EQ(outer, 0);
    }
    // With the script gone, the panel reaches the outer presenter again, which answers once.
    EXPECT_EQ(ask(OpenPanel()).paths, QStringList{"/outer"});
    EXPECT_EQ(outer, 1);
    OpenPanel::setPresenter(before);
}

}  // namespace

// The desktop's dialog itself, offscreen: a folder named like a package is chosen as a file, by a
// double click or by Open with it selected; other folders are still entered.
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens the real dialog on a temporary folder that holds two packages and one ordinary folder. The
// tests then drive the dialog's own widgets and read what the panel's callback stored in the
// members.
class OpenPanelPackages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The folder inside gives this package contents, so it could be entered like any other
        // folder if it were not treated as a file.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Spring.tessakit/Images")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Autumn.tessakit")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("Downloads")));
        m_panel.packageExtensions = {QStringLiteral("tessakit")};
        m_panel.nameFilters = {QStringLiteral("Kits (*.tessakit)")};
        // The callback writes to the fixture, so the dialog must not answer after the fixture is
        // gone. Answers are counted because one choice must be reported exactly once.
        OpenPanel::defaultPresenter(m_panel, nullptr, [this](int code, const QStringList &paths) {
            ++m_answers;
            m_code = code;
            m_paths = paths;
        });
        // The dialog is found by looking for a visible QFileDialog among the application's
        // top-level widgets, so no other one may be open at this point.
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                m_dialog = dialog;
        ASSERT_TRUE(m_dialog);
        m_dialog->setDirectory(m_dir.path());
    }
    void TearDown() override
    {
        // A test may leave the dialog open. It is closed here, while the members its callback
        // writes to still exist.
        if (m_dialog)
            m_dialog->close();
        QApplication::processEvents();
    }

    // The visible list of the dialog and the row of name, once the folder has been read.
    std::pair<QAbstractItemView *, QModelIndex> row(const QString &name)
    {
        auto *model = m_dialog->findChild<QFileSystemModel *>();
        QElapsedTimer clock;
        clock.start();
        // QFileSystemModel reads folders in the background, so an entry may not be there yet. This
        // keeps processing events and looking again for up to five seconds.
        while (clock.elapsed() < 5000) {
            QApplication::processEvents();
            const QModelIndex index = model ? model->index(m_dir.filePath(name)) : QModelIndex();
            // A valid index is not enough to click on: the view must be visible, show this same
            // model and have laid the row out, or its rectangle would be empty.
            if (index.isValid())
                for (QAbstractItemView *view : m_dialog->findChildren<QAbstractItemView *>())
                    if (view->isVisible() && view->model() == model && !view->visualRect(index).isEmpty())
                        return {view, index};
            QTest::qWait(10);
        }
        // On a timeout the view is null, which callers must check before they use the index.
        return {nullptr, QModelIndex()};
    }

    QTemporaryDir m_dir;
    OpenPanel m_panel;
    // A QPointer, since the dialog may be deleted once it closes; it then reads as null instead of
    // dangling.
    QPointer<QFileDialog> m_dialog;
    int m_answers = 0;
    int m_code = -1;
    QStringList m_paths;
};

TEST_F(OpenPanelPackages, ADoubleClickOnAPackageChoosesIt)
{
    const auto [view, index] = row(QStringLiteral("Spring.tessakit"));
    ASSERT_TRUE(view);
    const QPoint at = view->visualRect(index).center();
    // A real double click begins with a single click, which selects the row, so both are sent to
    // the same point of the viewport.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(m_answers, 1);
    EXPECT_EQ(m_code, OpenPanel::OK);
    EXPECT_EQ(m_paths, QStringList{m_dir.filePath(QStringLiteral("Spring.tessakit"))});
}

TEST_F(OpenPanelPackages, OpenWithPackagesSelectedChoosesThemAll)
{
    // Waits for the first package to be listed as well, so that both rows exist before either is
    // selected.
    ASSERT_TRUE(row(QStringLiteral("Spring.tessakit")).first);
    const auto [view, autumn] = row(QStringLiteral("Autumn.tessakit"));
    ASSERT_TRUE(view);
    // Indexes of the file model move as it sorts what it has read: both are taken once it is done.
    auto *model = m_dialog->findChild<QFileSystemModel *>();
    // Select adds to the selection instead of replacing it, so both packages end up selected, and
    // Rows extends it over every column of the row.
    for (const char *name : {"Spring.tessakit", "Autumn.tessakit"})
        view->selectionModel()->select(model->index(m_dir.filePath(QString::fromLatin1(name))),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto *buttons = m_dialog->findChild<QDialogButtonBox *>();
    ASSERT_TRUE(buttons);
    QPushButton *open = buttons->button(QDialogButtonBox::Open);
    ASSERT_TRUE(open);
    ASSERT_TRUE(open->isEnabled()) << "Open is offered with only packages selected";
    QTest::mouseClick(open, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(m_answers, 1);
    EXPECT_EQ(m_code, OpenPanel::OK);
    // The order of the chosen paths is not part of what is tested, so they are sorted before the
    // comparison.
    QStringList sorted = m_paths;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{m_dir.filePath(QStringLiteral("Autumn.tessakit")), m_dir.filePath(QStringLiteral("Spring.tessakit"))}));
}

TEST_F(OpenPanelPackages, AnOrdinaryFolderIsEnteredNotChosen)
{
    const auto [view, index] = row(QStringLiteral("Downloads"));
    ASSERT_TRUE(view);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    // No answer means the dialog is still open; the double click just moved it into Downloads.
    EXPECT_EQ(m_answers, 0);
    EXPECT_EQ(QDir(m_dialog->directory()).absolutePath(), QDir(m_dir.filePath(QStringLiteral("Downloads"))).absolutePath());
}

}  // namespace

// The accessory shows at the bottom of the real dialog while it is open, and comes back to its owner,
// hidden and alive, when the dialog closes and is deleted: the caller reads its choice in the answer.
#include <QCheckBox>

namespace {

TEST(OpenPanelAccessory, IsShownInTheDialogAndGivenBackWhenItCloses)
{
    // Both kinds of panel are tried, with and without package extensions, as the accessory must
    // behave the same in each.
    for (bool packages : {false, true}) {
        SCOPED_TRACE(packages ? "a panel that chooses packages" : "a plain panel");
        QWidget owner;
        // The check box belongs to owner. Once it sits in the dialog it would be deleted along
        // with it, unless it is handed back first.
        auto *choice = new QCheckBox(QStringLiteral("Copy"), &owner);
        choice->hide();
        QPointer<QCheckBox> accessory = choice;
        OpenPanel panel;
        panel.accessoryView = choice;
        if (packages)
            panel.packageExtensions = {QStringLiteral("tessakit")};
        int answers = 0;
        bool checkedInAnswer = false;
        OpenPanel::defaultPresenter(panel, nullptr, [&](int code, const QStringList &) {
            ++answers;
            EXPECT_EQ(code, OpenPanel::Cancel);
            // Reads the box inside the answer, when a caller would, so it must still be alive and
            // hold its state at that moment.
            checkedInAnswer = accessory && accessory->isChecked();
        });
        QPointer<QFileDialog> dialog;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *shown = qobject_cast<QFileDialog *>(widget); shown && shown->isVisible())
                dialog = shown;
        ASSERT_TRUE(dialog);
        // The accessory is a Qt widget and can only be placed in Qt's own dialog, not in the
        // desktop's native one.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        // window() gives the top-level widget above the box, so this shows that it has moved from
        // owner into the dialog.
        EXPECT_EQ(choice->window(), dialog.data());
        EXPECT_TRUE(choice->isVisible());
        choice->setChecked(true);
        dialog->reject();
        QApplication::processEvents();
        // processEvents() leaves deleteLater() requests waiting when called outside a running
        // event loop, so they are sent explicitly here.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(dialog) << "the dialog goes when it closes";
        ASSERT_TRUE(accessory) << "the accessory outlives it";
        // Being alive is not enough: the box must be back under its old parent, and hidden as it
        // was before the panel opened.
        EXPECT_EQ(accessory->parentWidget(), &owner);
        EXPECT_FALSE(accessory->isVisible());
        EXPECT_EQ(answers, 1);
        EXPECT_TRUE(checkedInAnswer);
    }
}

}  // namespace
