#include "PullDownBehaviour.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QListView>

PullDownBehaviour::PullDownBehaviour(QComboBox *box) : QObject(box), m_box(box)
{
    // Queued behind the box's own handling of the choice, so every receiver of activated() still sees
    // the chosen index as current.
    connect(box, &QComboBox::activated, this, [this] { m_box->setCurrentIndex(m_box->count() > 0 ? 0 : -1); },
            Qt::QueuedConnection);
    box->view()->installEventFilter(this);
    m_view = box->view();
    if (box->count() > 0)
        box->setCurrentIndex(0);
}

bool PullDownBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the box is destroyed its list still sends events here, and the box may no
    // longer be asked anything by then.
    if (event->type() == QEvent::Show && watched == m_view) {
        if (auto *list = qobject_cast<QListView *>(m_box->view()))
            for (int row = 0; row < m_box->count(); ++row)
                list->setRowHidden(row, row == 0);
    }
    return QObject::eventFilter(watched, event);
}
