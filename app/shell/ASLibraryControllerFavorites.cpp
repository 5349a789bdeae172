// The Favorites library in the window's drawer column (drawer 2 of the edit area).
#include "ASLibraryController.h"

#include "FavoritesLibraryStore.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

const QString FavoritesViewName = QStringLiteral("FavoritesLibrary");

// Keeps the library's view the size of the drawer column it stands in.
class FollowColumnSize : public QObject
{
public:
    FollowColumnSize(QWidget *view, QWidget *column) : QObject(view), m_view(view), m_column(column)
    {
        column->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_view && m_column && watched == m_column)
            m_view->setGeometry(m_column->rect());
        return false;
    }

private:
    QPointer<QWidget> m_view;
    QPointer<QWidget> m_column;
};

}  // namespace

ASLibraryController *ASLibraryController::showFavoritesInDrawerColumn(QWidget *column, bool open, ASEditController *editController)
{
    if (!column)
        return nullptr;
    ASLibraryController *library = column->findChild<ASLibraryController *>(FavoritesViewName, Qt::FindDirectChildrenOnly);
    if (!open) {
        if (library && library->mainView())
            library->mainView()->hide();
        return library;
    }
    const bool made = !library;
    if (made) {
        // The column owns the controller, and the controller its view.
        library = new ASLibraryController(std::make_unique<FavoritesLibraryStore>(), column);
        library->setObjectName(FavoritesViewName);
        library->initWithNibNamed(QStringLiteral("Favorites"));
    }
    library->setEditController(editController);
    QWidget *view = library->mainView();
    if (made) {
        view->setParent(column);
        new FollowColumnSize(view, column);
    }
    view->setGeometry(column->rect());
    view->show();
    view->raise();
    library->drawerResized();
    if (made)
        library->setOutlineHeightFromPrefs(library->preferenceKeyOfType(OutlineHeightPreference));
    return library;
}
