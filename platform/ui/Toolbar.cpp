/*
 * Turns a list of identifiers into toolbar actions and keeps m_entries as the record of what is
 * shown, left to right. A new arrangement goes through rebuild, which deletes the old items and
 * has the delegate make new ones, so a ToolbarItem pointer must not be kept across a change.
 * Afterwards an item's changed signal leads to syncAction, which copies its state to the action.
 * The user's changes pass through setItemIdentifiers, the one path that also saves; setting the
 * delegate, the size or autosaving rebuilds without saving.
 */
#include "Toolbar.h"

#include "ToolbarItem.h"
#include "UserDefaults.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

const QString Toolbar::SeparatorItemIdentifier = QStringLiteral("ToolbarSeparatorItem");
const QString Toolbar::SpaceItemIdentifier = QStringLiteral("ToolbarSpaceItem");
const QString Toolbar::FlexibleSpaceItemIdentifier = QStringLiteral("ToolbarFlexibleSpaceItem");

Toolbar::Toolbar(const QString &identifier, QWidget *parent) : QToolBar(parent), m_identifier(identifier)
{
    setObjectName(identifier);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(32, 32));
    // With this policy Qt sends context menu requests to contextMenuEvent, which opens the
    // customization menu.
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

Toolbar::~Toolbar()
{
    // Done here, while the toolbar is still a whole widget that removeAction can work on.
    clearEntries();
}

QString Toolbar::configurationKey(const QString &identifier)
{
    return QStringLiteral("Toolbar Configuration ") + identifier;
}

bool Toolbar::isOwnIdentifier(const QString &identifier)
{
    return identifier == SeparatorItemIdentifier || identifier == SpaceItemIdentifier || identifier == FlexibleSpaceItemIdentifier;
}

void Toolbar::setDelegate(ToolbarDelegate *delegate)
{
    m_delegate = delegate;
    // Without a delegate no item can be made or validated, so the row is emptied. The saved
    // arrangement is left alone.
    if (!m_delegate) {
        clearEntries();
        return;
    }
    // An empty list means autosaving is off or nothing is saved; both lead to the default set.
    const QStringList saved = savedIdentifiers();
    rebuild(saved.isEmpty() ? m_delegate->toolbarDefaultItemIdentifiers() : saved);
}

void Toolbar::setAutosavesConfiguration(bool autosaves)
{
    m_autosavesConfiguration = autosaves;
    // A toolbar told to autosave after it was filled takes up what the user arranged before.
    if (autosaves && m_delegate) {
        const QStringList saved = savedIdentifiers();
        if (!saved.isEmpty() && saved != itemIdentifiers())
            rebuild(saved);
    }
}

void Toolbar::setSizeMode(SizeMode mode)
{
    if (mode == m_sizeMode)
        return;
    // Set before the rebuild, so that a delegate asking for sizeMode while it makes the items gets
    // the new size.
    m_sizeMode = mode;
    setIconSize(mode == SmallSize ? QSize(24, 24) : QSize(32, 32));
    // Items with views are made for one size: they are made again.
    if (m_delegate)
        rebuild(itemIdentifiers());
}

QStringList Toolbar::savedIdentifiers() const
{
    if (!m_autosavesConfiguration)
        return {};
    return UserDefaults::standardUserDefaults().stringArrayForKey(configurationKey(m_identifier));
}

void Toolbar::saveConfiguration() const
{
    if (m_autosavesConfiguration)
        UserDefaults::standardUserDefaults().setObject(itemIdentifiers(), configurationKey(m_identifier));
}

// The list is a copy, which lets callers change it and hand it to rebuild, where m_entries is
// cleared before the list is read.
QStringList Toolbar::itemIdentifiers() const
{
    QStringList identifiers;
    for (const Entry &entry : m_entries)
        identifiers.append(entry.identifier);
    return identifiers;
}

QList<ToolbarItem *> Toolbar::items() const
{
    QList<ToolbarItem *> items;
    for (const Entry &entry : m_entries)
        if (entry.item)
            items.append(entry.item);
    return items;
}

ToolbarItem *Toolbar::itemWithIdentifier(const QString &identifier) const
{
    for (const Entry &entry : m_entries)
        if (entry.item && entry.identifier == identifier)
            return entry.item;
    return nullptr;
}

QAction *Toolbar::actionForItem(const ToolbarItem *item) const
{
    for (const Entry &entry : m_entries)
        if (entry.item == item)
            return entry.action;
    return nullptr;
}

QWidget *Toolbar::widgetForItem(const ToolbarItem *item) const
{
    // For an item placed with a view this is the holder made in rebuild, with the label in it, not
    // the view itself.
    QAction *action = actionForItem(item);
    return action ? widgetForAction(action) : nullptr;
}

void Toolbar::clearEntries()
{
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.action) {
            removeAction(entry.action);
            // Deleting a widget's action deletes the widget too, and with a holder the item's
            // view. The item holds its view by QPointer, so its destructor then finds null and
            // does not free the view twice.
            delete entry.action;
        }
        delete entry.item;
    }
    m_entries.clear();
}

// Makes the row again in the order given. Identifiers that are not allowed, or for which the
// delegate returns null, are skipped without a word, so the row can be shorter than the list: A,
// separator, X, B with X not allowed gives A, separator, B.
void Toolbar::rebuild(const QStringList &identifiers)
{
    clearEntries();
    if (!m_delegate)
        return;
    const QStringList allowed = m_delegate->toolbarAllowedItemIdentifiers();
    for (const QString &identifier : identifiers) {
        // The toolbar's own identifiers must pass this test too: a separator or space appears only
        // if the delegate lists it as allowed.
        if (!allowed.contains(identifier))
            continue;
        Entry entry;
        entry.identifier = identifier;
        if (identifier == SeparatorItemIdentifier) {
            entry.action = addSeparator();
        } else if (isOwnIdentifier(identifier)) {
            auto *space = new QWidget(this);
            if (identifier == SpaceItemIdentifier)
                space->setFixedWidth(SpaceWidth);
            else
                space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            entry.action = addWidget(space);
        } else {
            ToolbarItem *item = m_delegate->toolbarItemForItemIdentifier(identifier, true);
            if (!item)
                continue;
            // Replaces any parent the delegate gave. From here on clearEntries deletes the item.
            item->setParent(this);
            entry.item = item;
            if (QWidget *view = item->view()) {
                // QSize counts as empty when either side is zero or less, so a limit needs both
                // sides: 120 by 0 is ignored, as is a size never set.
                if (!item->minSize().isEmpty())
                    view->setMinimumSize(item->minSize());
                if (!item->maxSize().isEmpty())
                    view->setMaximumSize(item->maxSize());
                // A view shows with the item's label under it, as the buttons show theirs.
                auto *holder = new QWidget(this);
                auto *column = new QVBoxLayout(holder);
                // Spaced as a button's picture and title, so the labels line up along the toolbar.
                column->setContentsMargins(2, 0, 2, 0);
                column->setSpacing(7);
                column->addWidget(view, 0, Qt::AlignHCenter);
                auto *label = new QLabel(holder);
                // syncAction finds the label by this name, so the two must stay the same.
                label->setObjectName(QStringLiteral("itemLabel"));
                label->setAlignment(Qt::AlignHCenter);
                column->addWidget(label);
                entry.action = addWidget(holder);
            } else {
                // The text is empty only until syncAction below fills in label, image and tool
                // tip.
                entry.action = addAction(QString());
                // The item is the connection's context, so the connection ends when the item is
                // deleted.
                connect(entry.action, &QAction::triggered, item, [item] { item->activate(); });
            }
            // The lambda looks the entry up by its item, since the local entry is gone once this
            // pass of the loop ends.
            connect(item, &ToolbarItem::changed, this, [this, item] {
                for (const Entry &shown : std::as_const(m_entries))
                    if (shown.item == item)
                        syncAction(shown);
            });
        }
        // Until the entry is in the list the changed signal finds nothing to update, so the first
        // sync is made by hand. For separators and spaces it returns at once.
        m_entries.append(entry);
        syncAction(entry);
    }
    validateVisibleItems();
}

// Only reads from the item and writes to the action and widgets. Setting anything on the item here
// could emit changed and call this method again.
void Toolbar::syncAction(const Entry &entry)
{
    ToolbarItem *item = entry.item;
    if (!item || !entry.action)
        return;
    // An item with a view shows its label in the holder, so its action gets neither text nor icon.
    if (!item->view()) {
        entry.action->setText(item->label());
        entry.action->setIcon(item->image().isNull() ? QIcon() : QIcon(QPixmap::fromImage(item->image())));
    }
    entry.action->setToolTip(item->toolTip());
    entry.action->setEnabled(item->isEnabled());
    if (QWidget *view = item->view()) {
        view->setToolTip(item->toolTip());
        // The holder, so that the label greys with the view.
        QWidget *holder = widgetForAction(entry.action);
        holder->setEnabled(item->isEnabled());
        if (auto *label = holder->findChild<QLabel *>(QStringLiteral("itemLabel")))
            label->setText(item->label());
    }
}

void Toolbar::setItemIdentifiers(const QStringList &identifiers)
{
    // The rebuild comes first because saveConfiguration stores the row as it was built, without
    // the identifiers that were skipped.
    rebuild(identifiers);
    saveConfiguration();
}

void Toolbar::insertItemWithItemIdentifier(const QString &identifier, int index)
{
    QStringList identifiers = itemIdentifiers();
    // An index outside the row is moved to the nearer end: with three entries, 9 appends and -1
    // inserts at the front.
    identifiers.insert(std::clamp<qsizetype>(index, 0, identifiers.size()), identifier);
    setItemIdentifiers(identifiers);
}

void Toolbar::removeItemAtIndex(int index)
{
    QStringList identifiers = itemIdentifiers();
    if (index < 0 || index >= identifiers.size())
        return;
    identifiers.removeAt(index);
    setItemIdentifiers(identifiers);
}

void Toolbar::restoreDefaultItems()
{
    // With autosaving on, the default set is written over the saved arrangement rather than the
    // saved one being removed.
    if (m_delegate)
        setItemIdentifiers(m_delegate->toolbarDefaultItemIdentifiers());
}

// A delegate must not rearrange the toolbar from validateToolbarItem, as a rebuild would clear
// m_entries during this loop. The result reaches the action through setEnabled and the changed
// signal, which is emitted only when the state differs.
void Toolbar::validateVisibleItems()
{
    if (!m_delegate)
        return;
    for (const Entry &entry : std::as_const(m_entries))
        if (entry.item)
            entry.item->setEnabled(m_delegate->validateToolbarItem(entry.item));
}

// One menu, owned by the toolbar, is emptied and filled again at each call, so actions taken from
// an earlier call are no longer valid. Without a delegate or permission to customize it comes back
// empty.
QMenu *Toolbar::customizationMenu()
{
    if (!m_customizationMenu)
        m_customizationMenu = new QMenu(this);
    QMenu *menu = m_customizationMenu;
    menu->clear();
    if (!m_delegate || !m_allowsUserCustomization)
        return menu;
    const QStringList shown = itemIdentifiers();
    for (const QString &identifier : m_delegate->toolbarAllowedItemIdentifiers()) {
        if (isOwnIdentifier(identifier))
            continue;
        // The item's own palette label names it; one made only to be asked is not kept.
        ToolbarItem *probe = m_delegate->toolbarItemForItemIdentifier(identifier, false);
        QString title = probe ? (probe->paletteLabel().isEmpty() ? probe->label() : probe->paletteLabel()) : QString();
        delete probe;
        if (title.isEmpty())
            title = identifier;
        QAction *toggle = menu->addAction(title);
        toggle->setObjectName(identifier);
        toggle->setCheckable(true);
        toggle->setChecked(shown.contains(identifier));
        connect(toggle, &QAction::triggered, this, [this, identifier](bool on) {
            if (on) {
                insertItemWithItemIdentifier(identifier, int(itemIdentifiers().size()));
            } else {
                // Looked up at the click, because the row may have changed since the menu was
                // filled. If the identifier is shown twice, the first one goes.
                const qsizetype at = itemIdentifiers().indexOf(identifier);
                if (at >= 0)
                    removeItemAtIndex(int(at));
            }
        });
    }
    menu->addSeparator();
    QAction *defaults = menu->addAction(tr("Restore Default Set"));
    defaults->setObjectName(QStringLiteral("restoreDefaultItems"));
    connect(defaults, &QAction::triggered, this, [this] { restoreDefaultItems(); });
    return menu;
}

void Toolbar::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_allowsUserCustomization) {
        QToolBar::contextMenuEvent(event);
        return;
    }
    // popup returns at once, unlike exec, so the menu must outlive this call; the toolbar owns it.
    customizationMenu()->popup(event->globalPos());
    event->accept();
}
