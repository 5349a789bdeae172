/*
 * Funnels typing, Return and clearing into one signal without arguments, so the receiver reads the
 * text from the field itself. Each edit restarts a single-shot timer, and a burst of keystrokes
 * therefore ends in one search. The signal textEdited comes from the user's edits and not from
 * setText, so text set by the program starts no search.
 */
#include "KVSearchField.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTimer>

namespace {

QIcon magnifier()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 96), 1.6));
    p.drawEllipse(QPointF(6.5, 6.5), 4, 4);
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

KVSearchField::KVSearchField(QWidget *parent)
    : QLineEdit(parent), m_menuAction(new QAction(magnifier(), QString(), this)), m_timer(new QTimer(this))
{
    setClearButtonEnabled(true);
    addAction(m_menuAction, QLineEdit::LeadingPosition);
    m_timer->setSingleShot(true);
    connect(m_menuAction, &QAction::triggered, this, [this] {
        if (m_menu)
            m_menu->popup(mapToGlobal(QPoint(0, height())));
    });
    connect(m_timer, &QTimer::timeout, this, &KVSearchField::searchRequested);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.isEmpty())
            searchNow();
        else
            m_timer->start(m_delayMs);
    });
    connect(this, &QLineEdit::returnPressed, this, &KVSearchField::searchNow);
}

void KVSearchField::setSearchMenu(QMenu *menu)
{
    m_menu = menu;
    m_menuAction->setEnabled(menu != nullptr);
}

void KVSearchField::searchNow()
{
    // Without this, Return pressed soon after a keystroke would search twice, the second time when
    // the delay ran out.
    m_timer->stop();
    emit searchRequested();
}
