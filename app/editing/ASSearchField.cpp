/*
 * Runs a search box that announces its text after a pause in typing. Each edit restarts a timer,
 * whose firing posts the search notification with the text. The placeholder is real text in the
 * line edit, so m_isEditingSearchText records whether the contents are the user's, and
 * m_settingOwnText keeps the field's own writes from being taken for the owner's. Focus changes
 * swap the border images and remove or restore the placeholder.
 */
#include "ASSearchField.h"

#include "ImageButton.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "NotificationCenter.h"
#include "RunLoop.h"

#include <QApplication>
#include <QFocusEvent>

const QString ASSearchText::ActivatedNotification = QStringLiteral("ASSearchTextActivated");
const QString ASSearchField::ProcessSearchStringNotification = QStringLiteral("ASProcessSearchStringNotification");
const QString ASSearchField::SearchTextKey = QStringLiteral("ASSearchTextStr");

void ASSearchText::focusInEvent(QFocusEvent *event)
{
    // The text field is the notification's object, and ASSearchField observes with its own field
    // as that object, to tell it from other search fields.
    NotificationCenter::defaultCenter().postNotification(ActivatedNotification, this);
    QLineEdit::focusInEvent(event);
}

void ASSearchText::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focusLeft();
}

namespace {
QLabel *piece(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setScaledContents(true);
    return label;
}
}  // namespace

ASSearchField::ASSearchField(QWidget *parent) : QWidget(parent)
{
    m_leftImageView = piece(this);
    m_topImageView = piece(this);
    m_bottomImageView = piece(this);
    m_searchXButton = new ImageButton(this);
    m_searchXButton->setText(QString());
    // A click on the button must not take the focus from the text, or the click itself would end
    // the editing.
    m_searchXButton->setFocusPolicy(Qt::NoFocus);
    connect(m_searchXButton, &QAbstractButton::clicked, this, [this] { deleteSearchTextAction(); });
    m_searchText = new ASSearchText(this);
    m_searchText->setFrame(false);
    // The field's own pieces draw the white behind the text.
    m_searchText->setStyleSheet(QStringLiteral("background: transparent"));
    // textEdited reports only the user's edits, not setText. The flag is set first because the
    // button's images are chosen from it.
    connect(m_searchText, &QLineEdit::textEdited, this, [this] {
        m_isEditingSearchText = true;
        controlTextDidChange();
    });
    connect(m_searchText, &ASSearchText::focusLeft, this, [this] { controlTextDidEndEditing(); });
    connect(m_searchText, &QLineEdit::textChanged, this, [this](const QString &text) { textSetByOwner(text); });

    m_searchTextTimer = new RunLoop::Timer(this);
    // Repeating, but the first firing announces the search and stops it: one search per pause.
    m_searchTextTimer->setSingleShot(false);
    m_searchTextTimer->setInterval(SearchDelayMilliseconds);
    connect(m_searchTextTimer, &RunLoop::Timer::timeout, this, [this] { processSearchStr(); });

    NotificationCenter::defaultCenter().addObserver(this, ASSearchText::ActivatedNotification, m_searchText,
                                                    [this](const Notification &) { searchTextActivated(); });
    setPieces(false);
    setClearButtonImages(clearButtonNames(false));
    showPlaceholder();
    resize(150, FieldHeight);
}

ASSearchField::~ASSearchField()
{
    cleanup();
}

void ASSearchField::cleanup()
{
    // The child widgets are destroyed after this object's destructor body has run, so their
    // signals are cut off first; a late focusLeft would otherwise call into a half-destroyed
    // field.
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_searchTextTimer)
        m_searchTextTimer->stop();
    if (m_searchXButton)
        m_searchXButton->disconnect(this);
    if (m_searchText)
        m_searchText->disconnect(this);
}

void ASSearchField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The left piece takes 23 pixels and the button 26, which leaves w - 49 for the middle: 101 at
    // the initial width of 150, and never less than 0. The text is 16 high and sits directly on
    // the 8 pixel bottom strip.
    const int w = width();
    const int h = FieldHeight;
    // The pieces' frames, measured from the field's top.
    m_leftImageView->setGeometry(0, 0, 23, h);
    m_topImageView->setGeometry(23, 0, std::max(0, w - 49), 8);
    m_bottomImageView->setGeometry(23, h - 8, std::max(0, w - 49), 8);
    m_searchXButton->setGeometry(w - 26, 0, 26, h);
    m_searchText->setGeometry(23, h - 8 - 16, std::max(0, w - 49), 16);
}

QString ASSearchField::searchStr() const
{
    // While the placeholder is showing, its wording must not pass for a search, so the result is
    // empty.
    return m_isEditingSearchText ? m_searchText->text() : QString(QLatin1String(""));
}

bool ASSearchField::searchPending() const
{
    return m_searchTextTimer && m_searchTextTimer->isActive();
}

void ASSearchField::processSearchStr()
{
    // Stopping the repeating timer here makes this one announcement. A direct call from
    // deleteSearchTextAction also cancels a search still waiting.
    m_searchTextTimer->stop();
    NotificationCenter::defaultCenter().postNotification(ProcessSearchStringNotification, this,
                                                         {{SearchTextKey, m_searchText->text()}});
}

void ASSearchField::makeFirstResponder()
{
    m_searchText->setFocus(Qt::OtherFocusReason);
}

void ASSearchField::setFieldEnabled(bool enabled)
{
    m_searchText->setReadOnly(!enabled);
    m_searchText->setEnabled(enabled);
    m_searchText->update();
}

void ASSearchField::searchTextActivated()
{
    // Only the placeholder is cleared and its grey turned to black; the user's own text survives a
    // return of the focus.
    if (!m_isEditingSearchText) {
        QFont font = QApplication::font();
        font.setPointSizeF(12.0);
        m_searchText->setFont(font);
        QPalette palette = m_searchText->palette();
        palette.setColor(QPalette::Text, Qt::black);
        m_searchText->setPalette(palette);
        setOwnText(QString());
    }
    setPieces(true);
    setClearButtonImages(clearButtonNames(true));
    m_isSearchTextActive = true;
}

void ASSearchField::controlTextDidChange()
{
    setClearButtonImages(clearButtonNames(true));
    // Starting afresh counts the delay from the latest edit.
    m_searchTextTimer->stop();
    m_searchTextTimer->start();
}

void ASSearchField::controlTextDidEndEditing()
{
    setPieces(false);
    setClearButtonImages(clearButtonNames(false));
    // Text the user left in the field stays; only an empty field gets the placeholder back.
    if (m_searchText->text().isEmpty())
        showPlaceholder();
    m_isSearchTextActive = false;
}

void ASSearchField::deleteSearchTextAction()
{
    if (!m_isEditingSearchText)
        return;
    setOwnText(QString());
    // Announced before the placeholder returns: the notification reads the field's text, which
    // would otherwise be the placeholder's wording. It goes out at once, without the typing delay.
    processSearchStr();
    if (!m_isSearchTextActive) {
        showPlaceholder();
        setClearButtonImages(QStringLiteral("SearchFieldRightN|SearchFieldRightN"));
    } else {
        setClearButtonImages(QStringLiteral("SearchFieldRightH|SearchFieldRightH"));
    }
}

void ASSearchField::showPlaceholder()
{
    QFont font = QApplication::font();
    font.setPointSizeF(12.0);
    m_searchText->setFont(font);
    QPalette palette = m_searchText->palette();
    palette.setColor(QPalette::Text, Qt::gray);
    m_searchText->setPalette(palette);
    setOwnText(LocalizedString(QStringLiteral("Search"), QStringLiteral("ClipArt")));
    // From here on the contents count as no text of the user's, which searchStr and
    // clearButtonNames rely on.
    m_isEditingSearchText = false;
}

void ASSearchField::setOwnText(const QString &text)
{
    // setText emits textChanged before it returns, so the flag has to be up around the call for
    // textSetByOwner to ignore it.
    m_settingOwnText = true;
    m_searchText->setText(text);
    m_settingOwnText = false;
}

void ASSearchField::textSetByOwner(const QString &text)
{
    // Typing reports here too, with the same outcome: the text is the user's.
    if (m_settingOwnText)
        return;
    // An empty text brings the placeholder back only while the field is inactive; during editing
    // it stays blank for typing.
    if (text.isEmpty()) {
        if (!m_isSearchTextActive)
            showPlaceholder();
        return;
    }
    // The first real text after a placeholder turns black and counts as the user's. No timer is
    // started here, so text set by the owner does not announce a search by itself.
    if (!m_isEditingSearchText) {
        QPalette palette = m_searchText->palette();
        palette.setColor(QPalette::Text, Qt::black);
        m_searchText->setPalette(palette);
        m_isEditingSearchText = true;
    }
    setClearButtonImages(clearButtonNames(m_isSearchTextActive));
}

void ASSearchField::setPieces(bool focused)
{
    const QString s = focused ? QStringLiteral("H") : QStringLiteral("N");
    m_pieceNames = {QStringLiteral("SearchFieldLeft") + s, QStringLiteral("SearchFieldTop") + s,
                    QStringLiteral("SearchFieldBottom") + s};
    m_leftImageView->setPixmap(QPixmap::fromImage(NamedImage::controlImage(m_pieceNames.at(0))));
    m_topImageView->setPixmap(QPixmap::fromImage(NamedImage::controlImage(m_pieceNames.at(1))));
    m_bottomImageView->setPixmap(QPixmap::fromImage(NamedImage::controlImage(m_pieceNames.at(2))));
}

QString ASSearchField::clearButtonNames(bool focused) const
{
    // Without the user's text the right end is plain; with it, it carries the clear cross.
    const bool empty = !m_isEditingSearchText || m_searchText->text().isEmpty();
    if (empty)
        return focused ? QStringLiteral("SearchFieldRightH|SearchFieldRightH") : QStringLiteral("SearchFieldRightN|SearchFieldRightN");
    return focused ? QStringLiteral("SearchFieldRightXNH|SearchFieldRightXHH") : QStringLiteral("SearchFieldRightXNN|SearchFieldRightXHN");
}

void ASSearchField::setClearButtonImages(const QString &names)
{
    m_searchXButton->setComponentImageString(names);
}

QStringList ASSearchField::pieceImageNames() const
{
    // The three border pieces come first, in the order left, top, bottom, and the button's image
    // string last.
    return m_pieceNames + QStringList{m_searchXButton->componentImageString()};
}
