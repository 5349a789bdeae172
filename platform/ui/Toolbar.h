#pragma once
// A window's toolbar as its delegate describes it: the delegate lists the items allowed and the
// default arrangement and makes each item from its identifier; before an item shows enabled, the
// delegate decides (validateToolbarItem). The user may rearrange the toolbar (its context menu adds
// and removes items and restores the default set); with autosaving on, the arrangement is kept in the
// preferences under the toolbar's identifier and comes back the next time a toolbar of that
// identifier is made.
//
// Three identifiers are the toolbar's own: a separator, a fixed space and a flexible space, which
// the delegate lists where it wants them and never makes.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

class ToolbarItem;
class QAction;

class ToolbarDelegate
{
public:
    virtual ~ToolbarDelegate() = default;
    virtual QStringList toolbarAllowedItemIdentifiers() const = 0;
    virtual QStringList toolbarDefaultItemIdentifiers() const = 0;
    // A new item (parented by the caller's choice; the toolbar takes it over) for the identifier.
    virtual ToolbarItem *toolbarItemForItemIdentifier(const QString &identifier, bool willBeInsertedIntoToolbar) = 0;
    // Whether the item is enabled; it may also change the item's label and image.
    virtual bool validateToolbarItem(ToolbarItem *item) { (void)item; return true; }
};

class Toolbar : public QToolBar
{
    Q_OBJECT
public:
    static const QString SeparatorItemIdentifier;      // "ToolbarSeparatorItem"
    static const QString SpaceItemIdentifier;          // "ToolbarSpaceItem"
    static const QString FlexibleSpaceItemIdentifier;  // "ToolbarFlexibleSpaceItem"
    static constexpr int SpaceWidth = 12;

    enum SizeMode { RegularSize, SmallSize };

    explicit Toolbar(const QString &identifier, QWidget *parent = nullptr);
    ~Toolbar() override;

    QString identifier() const { return m_identifier; }
    // The preference key of the saved arrangement.
    static QString configurationKey(const QString &identifier);

    ToolbarDelegate *delegate() const { return m_delegate; }
    // Takes the saved arrangement when autosaving is on and one was saved, else the default one.
    void setDelegate(ToolbarDelegate *delegate);
    bool allowsUserCustomization() const { return m_allowsUserCustomization; }
    void setAllowsUserCustomization(bool allows) { m_allowsUserCustomization = allows; }
    bool autosavesConfiguration() const { return m_autosavesConfiguration; }
    void setAutosavesConfiguration(bool autosaves);
    SizeMode sizeMode() const { return m_sizeMode; }
    void setSizeMode(SizeMode mode);

    // The arrangement shown, left to right, own identifiers included.
    QStringList itemIdentifiers() const;
    QList<ToolbarItem *> items() const;
    // The first item shown with the identifier, or null.
    ToolbarItem *itemWithIdentifier(const QString &identifier) const;
    // What the item is shown as, for events and grabs.
    QAction *actionForItem(const ToolbarItem *item) const;
    QWidget *widgetForItem(const ToolbarItem *item) const;

    // Changes the arrangement (the user's customisation); identifiers not allowed are left out. Saved
    // when autosaving is on.
    void setItemIdentifiers(const QStringList &identifiers);
    void insertItemWithItemIdentifier(const QString &identifier, int index);
    void removeItemAtIndex(int index);
    void restoreDefaultItems();

    // Asks the delegate about every item shown and enables or disables each.
    void validateVisibleItems();
    // The menu the user arranges the toolbar with (also its context menu).
    QMenu *customizationMenu();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Entry {
        QString identifier;
        ToolbarItem *item = nullptr;  // null for the toolbar's own identifiers
        QAction *action = nullptr;
    };
    void rebuild(const QStringList &identifiers);
    void clearEntries();
    void syncAction(const Entry &entry);
    void saveConfiguration() const;
    QStringList savedIdentifiers() const;
    static bool isOwnIdentifier(const QString &identifier);

    QString m_identifier;
    ToolbarDelegate *m_delegate = nullptr;
    bool m_allowsUserCustomization = false;
    bool m_autosavesConfiguration = false;
    SizeMode m_sizeMode = RegularSize;
    QList<Entry> m_entries;
    QPointer<QMenu> m_customizationMenu;
};
