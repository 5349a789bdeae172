/*
 * Shows one of two prepared help texts in a window of its own, with a Done button and a box tied
 * to a user default. The caller records the view and title first; the first showing builds the
 * window from them, and later showings reuse it, reading the box's state again and centring it
 * anew. Done and the title bar's close button both end in the window's close event, which writes
 * the frame to the defaults.
 */
#include "ASHelpWindowController.h"

#include "LocalizedString.h"
#include "UserDefaults.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

const QString ASHelpWindowController::DisableSmartTemplateHelpKey = QStringLiteral("DisableSmartTemplateHelp");
const QString ASHelpWindowController::FrameAutosaveName = QStringLiteral("SmartTemplateHelp");

namespace {

const QString kTable = QStringLiteral("Albumora Strings");

// Gives "Window Frame SmartTemplateHelp", the one key under which the frame is both read and
// written.
QString frameKey()
{
    return QStringLiteral("Window Frame ") + ASHelpWindowController::FrameAutosaveName;
}

// The window keeps its frame when it closes, however it is closed.
class HelpWindow : public QWidget
{
public:
    HelpWindow(QWidget *parent, std::function<void()> closing) : QWidget(parent, Qt::Window), m_closing(std::move(closing)) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The frame is saved while the window still stands as the user left it, before the base
        // class handles the close.
        m_closing();
        QWidget::closeEvent(event);
    }

private:
    std::function<void()> m_closing;
};

} // namespace

ASHelpWindowController::ASHelpWindowController(QWidget *parentWindow) : m_parentWindow(parentWindow) {}

ASHelpWindowController::~ASHelpWindowController()
{
    // The window's closing callback holds this controller, so the window must not outlive it. The
    // pointer is a QPointer: when the parent has already destroyed the window it is null, and
    // deleting null does nothing.
    delete m_window.data();
}

void ASHelpWindowController::showViewIndex(int index, const QString &title)
{
    // Must come before the first showWindow: the index and title are read once, when the window is
    // built.
    m_viewIndex = index;
    m_viewTitle = title;
}

QWidget *ASHelpWindowController::makeHelpView(int index)
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(16, 16, 16, 12);
    QString text;
    QSize size;
    if (index == 0) {
        text = LocalizedString(QStringLiteral("Smart Template Help Text"), kTable);
        // A lookup that answers the key itself counts as having no translation, and the built-in
        // English text is used.
        if (text == QStringLiteral("Smart Template Help Text"))
            text = QStringLiteral(
                "<p><b>This page was made from a smart template.</b></p>"
                "<p>The dashed boxes on it are placeholders. Drag a photo from the Photos tab of the graphics "
                "drawer, or from your files, onto a photo placeholder: the photo fills it and is cropped to its "
                "shape. Paper and letter placeholders take kit papers and kit letters from the Kits tab.</p>"
                "<p>Double-click a placeholder to open the drawer on the graphics that fit it. A text placeholder "
                "becomes your text as soon as you type in it.</p>");
        size = QSize(440, 290);
    } else {
        text = LocalizedString(QStringLiteral("Template Help Text"), kTable);
        if (text == QStringLiteral("Template Help Text"))
            text = QStringLiteral(
                "<p><b>Templates</b></p>"
                "<p>Every graphic of a template can be moved, resized, recoloured or deleted like any other. "
                "Save your own pages as templates with Page \u25b8 Save as Template.</p>");
        size = QSize(440, 210);
    }
    auto *label = new QLabel(text, view);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(label, 1);
    // The box and Done belong to the prepared view, so the view alone is the window's content.
    auto *buttons = new QHBoxLayout;
    m_dontShowAgain = new QCheckBox(LocalizedString(QStringLiteral("Don't show this again"), kTable), view);
    m_done = new QPushButton(LocalizedString(QStringLiteral("Done"), kTable), view);
    m_done->setDefault(true);
    buttons->addWidget(m_dontShowAgain);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    // This size becomes the fixed size of the whole window, so a longer text needs a larger one
    // here.
    view->resize(size);
    return view;
}

void ASHelpWindowController::awakeFromNib()
{
    auto *window = new HelpWindow(m_parentWindow, [this] { saveFrame(); });
    m_window = window;
    // The kept frame first; the size and the centring below then win, as they must.
    const QByteArray kept = UserDefaults::standardUserDefaults().dataForKey(frameKey());
    if (!kept.isEmpty())
        window->restoreGeometry(kept);

    m_view = makeHelpView(m_viewIndex);
    const QSize viewSize = m_view->size();  // taken before the view is laid into the window
    auto *content = new QVBoxLayout(window);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(m_view);
    // Set before the toggled signal is connected, so that loading the stored value does not write
    // it back.
    m_dontShowAgain->setChecked(UserDefaults::standardUserDefaults().boolForKey(DisableSmartTemplateHelpKey));
    connect(m_dontShowAgain, &QCheckBox::toggled, this, [this] { dontShowAgainAction(); });
    connect(m_done, &QPushButton::clicked, this, [this] { doneAction(); });

    window->setWindowTitle(m_viewTitle);
    // Fixes the window at the view's own size, for example 440 by 290 for view 0, whatever size
    // the kept frame had.
    window->setFixedSize(viewSize);
}

void ASHelpWindowController::showWindow()
{
    if (!m_window)
        awakeFromNib();
    else {
        // Shown as stored; only the user's click writes it.
        const QSignalBlocker quiet(m_dontShowAgain);
        m_dontShowAgain->setChecked(UserDefaults::standardUserDefaults().boolForKey(DisableSmartTemplateHelpKey));
    }
    // Centred each time, whatever frame was kept.
    if (const QScreen *screen = m_parentWindow ? m_parentWindow->screen() : QGuiApplication::primaryScreen()) {
        // The frame is moved by its centre. On an available area of 1920 by 1040 at the origin, a
        // frame of 440 by 290 gets its top left corner at 740, 375.
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    m_window->show();
    m_window->raise();
}

void ASHelpWindowController::doneAction()
{
    if (m_window)
        m_window->close();
}

void ASHelpWindowController::dontShowAgainAction()
{
    // Unticking the box stores false, so the help can be turned on again from here while the
    // window is open.
    UserDefaults::standardUserDefaults().setBool(m_dontShowAgain->isChecked(), DisableSmartTemplateHelpKey);
}

void ASHelpWindowController::saveFrame() const
{
    if (m_window)
        UserDefaults::standardUserDefaults().setObject(m_window->saveGeometry(), frameKey());
}
