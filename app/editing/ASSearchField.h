#pragma once
// A search field assembled from pictures: a rounded field drawn by three pieces (the left end, the top
// and bottom edges), a borderless text field for the search text and a clear button at the right end.
// Typing restarts a half-second timer; when the user pauses, the field announces its text with
// "ASProcessSearchStringNotification" (object: the field; "ASSearchTextStr": the text). While empty
// and not focused it shows the grey word for "Search" from the strings table "ClipArt", and searchStr
// then answers "" rather than that word.
//
// The drawer's picture browsers own one and observe its notification for the text. An owner that sets
// the text field's text itself (restoring a search) is taken as having typed it: "" while the field is
// not focused brings the placeholder back, any other text counts as the user's, and neither announces
// a search.
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class ImageButton;

namespace RunLoop {
class Timer;
}

// The text field inside a search field: it tells when it takes the keyboard, so that the field can
// take its focused look.
class ASSearchText : public QLineEdit
{
    Q_OBJECT
public:
    static const QString ActivatedNotification;  // "ASSearchTextActivated", object the text field
    using QLineEdit::QLineEdit;

signals:
    void focusLeft();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

class ASSearchField : public QWidget
{
    Q_OBJECT
public:
    static const QString ProcessSearchStringNotification;  // "ASProcessSearchStringNotification"
    static const QString SearchTextKey;                    // "ASSearchTextStr"
    static constexpr int SearchDelayMilliseconds = 500;
    static constexpr int FieldHeight = 32;

    explicit ASSearchField(QWidget *parent = nullptr);
    ~ASSearchField() override;

    // The search text, or "" while the placeholder shows.
    QString searchStr() const;
    // Cancels a pending search and announces the text now.
    void processSearchStr();
    void makeFirstResponder();
    void setFieldEnabled(bool enabled);
    // The clear button's action: only while the field holds the user's text.
    void deleteSearchTextAction();
    // Stops observing and lets go of the text field and the clear button; owners call it before they
    // release the field.
    void cleanup();

    // The parts, for the owner's layout and for tests.
    ASSearchText *searchText() const { return m_searchText; }
    ImageButton *clearButton() const { return m_searchXButton; }
    bool isEditingSearchText() const { return m_isEditingSearchText; }
    bool isSearchTextActive() const { return m_isSearchTextActive; }
    bool searchPending() const;
    // The picture names the pieces show now: left, top, bottom, and the clear button's string.
    QStringList pieceImageNames() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void searchTextActivated();
    void controlTextDidChange();
    void controlTextDidEndEditing();
    void showPlaceholder();
    void textSetByOwner(const QString &text);
    // Sets the text field's text as the field's own doing (placeholder, focus, clearing).
    void setOwnText(const QString &text);
    void setPieces(bool focused);
    void setClearButtonImages(const QString &names);
    QString clearButtonNames(bool focused) const;

    QLabel *m_leftImageView = nullptr;
    QLabel *m_topImageView = nullptr;
    QLabel *m_bottomImageView = nullptr;
    ImageButton *m_searchXButton = nullptr;
    ASSearchText *m_searchText = nullptr;
    RunLoop::Timer *m_searchTextTimer = nullptr;
    bool m_isEditingSearchText = false;
    bool m_isSearchTextActive = false;
    bool m_settingOwnText = false;
    QStringList m_pieceNames{QString(), QString(), QString()};
};
