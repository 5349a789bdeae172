#include "HUDStatusController.h"

#include "HUDContentView.h"
#include "HUDLabel.h"
#include "HUDWindow.h"
#include "ImageButton.h"
#include "LocalizedString.h"

#include <QApplication>
#include <QCoreApplication>
#include <QVBoxLayout>

const QString HUDStatusController::StringsTable = QStringLiteral("HUDStatusWindow");

namespace {

// The panel's layout, in points: the title row the content view draws, with the close button in it
// as the inspector has it, and the text below.
constexpr int TitleRowHeight = 19;
constexpr int CloseButtonSide = 13;
constexpr int Margin = 10;
constexpr int ContentWidth = 280;

QString text(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), HUDStatusController::StringsTable);
}

// A content view of the panel: lines of text under the title row, at a fixed width.
QWidget *makeStatusView(const QStringList &lines)
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(Margin, TitleRowHeight + 4, Margin, Margin);
    layout->setSpacing(3);
    for (const QString &line : lines) {
        auto *label = new HUDLabel(line, view);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    view->setFixedWidth(ContentWidth);
    view->adjustSize();
    view->setAttribute(Qt::WA_TranslucentBackground);
    return view;
}

}  // namespace

HUDStatusController::HUDStatusController(int windowType, QObject *parent) : QObject(parent), m_windowType(windowType)
{
    loadWindow();
    windowDidLoad();
}

HUDStatusController::~HUDStatusController()
{
    // The program's own panel goes with the program's context, after the application object: a
    // window can no longer be taken down then, and the process is ending anyway.
    if (!QCoreApplication::instance())
        (void)m_window.release();
}

void HUDStatusController::loadWindow()
{
    m_window = std::make_unique<HUDWindow>();
    m_window->setObjectName(StringsTable);
    m_contentView = new HUDContentView;
    m_window->setContentView(m_contentView);
    m_closeButton = new ImageButton(m_contentView);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setComponentImageString(QStringLiteral("HUDCloseButton|HUDCloseButton1"));
    m_closeButton->setGeometry(5, (TitleRowHeight - CloseButtonSide) / 2, CloseButtonSide, CloseButtonSide);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    connect(m_closeButton, &ImageButton::clicked, this, [this] { close(m_closeButton); });
    m_bezierView = makeStatusView({text("Click to add a point; drag to pull out its curve."),
                                   text("Click the first point to close the curve."),
                                   text("Double-click or press Esc to finish.")});
    m_groupView = makeStatusView({text("The selected graphics are a group."),
                                  text("Ungroup them to edit one by itself.")});
}

void HUDStatusController::windowDidLoad()
{
    QWidget *content = m_windowType == BezierStatusWindowType ? m_bezierView : m_groupView;
    QWidget *other = content == m_bezierView ? m_groupView : m_bezierView;
    other->setParent(m_contentView);
    other->hide();
    // Keeps its origin: only the size follows the content.
    m_window->resize(content->size());
    content->setParent(m_contentView);
    content->move(0, 0);
    content->show();
    // Below the close button, which stays clickable over it.
    content->stackUnder(m_closeButton);
    m_contentView->setCollapsed(false);
}

void HUDStatusController::close(QObject *)
{
    if (!m_window->isVisible())
        return;
    const QWidget *active = QApplication::activeWindow();
    const bool panelHadIt = !active || active == m_window.get();
    m_window->hide();
    if (panelHadIt && m_returnActivationTo)
        m_returnActivationTo->activateWindow();
}

QSize HUDStatusController::frameSize() const
{
    return m_window->size();
}

void HUDStatusController::showAtTopLeft(const QPoint &globalTopLeft)
{
    if (QWidget *active = QApplication::activeWindow(); active && active != m_window.get())
        m_returnActivationTo = active;
    m_window->move(globalTopLeft);
    m_window->show();
}

bool HUDStatusController::isShown() const
{
    return m_window->isVisible();
}

void HUDStatusController::installAsBezierStatusWindow()
{
    ASBezierStatusController::current().make = [] {
        return std::make_unique<HUDStatusController>(BezierStatusWindowType);
    };
}
