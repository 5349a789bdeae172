/*
 * Runs a fixed-width window that shows one preference pane at a time under a toolbar with a button
 * for each pane. Panes are registered first; the window and its buttons are built once, on the
 * first show or selection, so a pane added or an order set after that does not change the toolbar.
 * Both a button click and the first show go through selectPaneNamed, which makes the pane on
 * demand, keeps it for reuse, swaps the views and resizes the window.
 */
#include "PreferencesWindowController.h"

#include "NamedImage.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The button's picture as named, else under its name without the extension (the pictures shipped
// here are PNGs); no picture leaves the button with its label alone.
QIcon paneIcon(const QString &imageName)
{
    if (imageName.isEmpty())
        return QIcon();
    QImage image = NamedImage::image(imageName);
    // For "General.tiff" the second try is "General"; only the last extension is dropped, so
    // "a.b.tiff" gives "a.b".
    if (image.isNull())
        image = NamedImage::image(QFileInfo(imageName).completeBaseName());
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

}  // namespace

PreferencesWindowController::PreferencesWindowController(double width, QObject *parent)
    : QObject(parent), m_width(width)
{
}

// The window goes first, with the pane views it holds; the panes only watch their views.
PreferencesWindowController::~PreferencesWindowController()
{
    m_window.reset();
}

void PreferencesWindowController::addPreferencePaneNamed(const QString &identifier, PreferencePaneRegistry::Factory factory,
                                                         const QString &imageName, const QString &label,
                                                         const QString &toolTip)
{
    m_registry.registerPane({identifier, label, std::move(factory), imageName, toolTip});
}

void PreferencesWindowController::setDisplayOrder(const QStringList &identifiers)
{
    m_displayOrder = identifiers;
}

void PreferencesWindowController::setWindowTitle(const QString &format)
{
    m_titleFormat = format;
    // Before a pane is selected the format is only stored, and selectPaneNamed applies it. The
    // replacement works on a copy, so the placeholder survives for the next pane: "%@ Preferences"
    // with the label "General" gives "General Preferences".
    if (m_window && !m_selected.isEmpty())
        m_window->setWindowTitle(QString(m_titleFormat).replace(QLatin1String("%@"), m_registry.labelForIdentifier(m_selected)));
}

QStringList PreferencesWindowController::displayedPaneNames() const
{
    const QStringList registered = m_registry.identifiers();
    QStringList names;
    // The display order comes first, without unknown names and repeats, then the remaining panes
    // as registered. With a, b, c registered and the order b, x, b, the result is b, a, c.
    for (const QString &identifier : m_displayOrder)
        if (registered.contains(identifier) && !names.contains(identifier))
            names.append(identifier);
    for (const QString &identifier : registered)
        if (!names.contains(identifier))
            names.append(identifier);
    return names;
}

void PreferencesWindowController::windowDidLoad()
{
    if (m_window)
        return;
    m_window = std::make_unique<QWidget>(nullptr, Qt::Window);
    m_window->setObjectName(QStringLiteral("PreferencesWindow"));
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(m_window.get());
    m_toolBar->setObjectName(QStringLiteral("PreferencesToolbar"));
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    layout->addWidget(m_toolBar);
    m_paneLayout = new QVBoxLayout;
    m_paneLayout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_paneLayout, 1);
    m_buttons = new QActionGroup(m_window.get());
    m_buttons->setExclusive(true);
    for (const QString &identifier : displayedPaneNames()) {
        // Not null here, because displayedPaneNames answers registered identifiers only.
        const PreferencePaneRegistry::Entry *entry = m_registry.entry(identifier);
        QAction *button = m_toolBar->addAction(paneIcon(entry->imageName), entry->label);
        button->setObjectName(identifier);
        button->setToolTip(entry->toolTip);
        button->setCheckable(true);
        m_buttons->addAction(button);
        connect(button, &QAction::triggered, this, [this, identifier] { selectPaneNamed(identifier); });
    }
    m_window->setFixedWidth(int(m_width));
}

void PreferencesWindowController::showWindow(QObject *)
{
    windowDidLoad();
    // On the first show the first pane that yields a view is selected, passing over those that
    // cannot be made or loaded. Later shows keep the current selection.
    if (m_selected.isEmpty())
        for (const QString &identifier : displayedPaneNames())
            if (selectPaneNamed(identifier))
                break;
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QToolBar *PreferencesWindowController::toolBar() const
{
    return m_toolBar.data();
}

PreferencePane *PreferencesWindowController::paneNamed(const QString &identifier) const
{
    return m_panes.value(identifier).get();
}

QAction *PreferencesWindowController::toolbarItemNamed(const QString &identifier) const
{
    if (!m_toolBar)
        return nullptr;
    for (QAction *action : m_toolBar->actions())
        if (action->objectName() == identifier)
            return action;
    return nullptr;
}

bool PreferencesWindowController::selectPaneNamed(const QString &identifier)
{
    windowDidLoad();
    std::shared_ptr<PreferencePane> pane = m_panes.value(identifier);
    if (!pane) {
        std::unique_ptr<PreferencePane> made = m_registry.createPane(identifier);
        if (!made)
            return false;
        pane = std::move(made);
        // Kept before its view is loaded, so one pane object serves every later selection and its
        // state lasts as long as the controller.
        m_panes.insert(identifier, pane);
    }
    QWidget *view = pane->loadMainView();
    if (!view)
        return false;
    // True on the first selection only; a view already in the window must not be added to the
    // layout again.
    if (view->parentWidget() != m_window.get()) {
        view->setParent(m_window.get());
        m_paneLayout->addWidget(view);
    }
    // Called while the view is loaded but not yet shown by this selection, so the pane can bring
    // its controls up to date first.
    pane->willSelect();
    // m_selected still names the old pane here, so it may change only after this step. Selecting
    // the current pane again hides nothing.
    if (PreferencePane *previous = paneNamed(m_selected); previous && previous != pane.get())
        if (QWidget *previousView = previous->mainView())
            previousView->hide();
    view->show();
    m_selected = identifier;
    // Needed when the selection comes from code rather than a click. setChecked does not emit
    // triggered, so this does not call selectPaneNamed again.
    if (QAction *button = toolbarItemNamed(identifier))
        button->setChecked(true);
    m_window->setWindowTitle(QString(m_titleFormat).replace(QLatin1String("%@"), m_registry.labelForIdentifier(identifier)));
    fitWindowToPane();
    return true;
}

// The hidden panes take no room in the layout, so its height is the toolbar's and the shown pane's.
void PreferencesWindowController::fitWindowToPane()
{
    QLayout *layout = m_window->layout();
    // The hide and show just before changed what the layout must hold, so its cached sizes are
    // dropped before the height is asked for.
    layout->invalidate();
    layout->activate();
    const int width = int(m_width);
    // Content that wraps needs its height worked out for the window's real width; otherwise the
    // size hint's height is enough.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    m_window->setFixedSize(width, height);
}
