#pragma once
// The placeholder settings sheet: what a smart-template placeholder shows until something is dropped on
// it. A graphic's sheet has the placeholder type, the prompt and where it stands (one of eight places,
// across or turned up), the placeholder and label colours, a pattern and whether the outline is hidden;
// the page background's sheet has the same without the type and the outline.
//
// Values can be preset before the sheet is shown; they are put into the controls only when a label
// colour was preset among them. Choosing a type writes its prompt ("Drag Photo Here", "Drag Letter
// Here" for an alphabet) and its colour (white for photos, black for papers, grey otherwise).
//
// OK and Cancel (or Escape) close the sheet and tell its delegate once, which reads the values from it:
// the canvas for a graphic's sheet, the edit area for the background's.
#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>

class ColorWell;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

class ASPlaceholderSettings : public QDialog
{
    Q_OBJECT
public:
    ASPlaceholderSettings(bool forBackgroundPlaceholder, QWidget *window);
    ~ASPlaceholderSettings() override;

    bool isBackgroundPlaceholder() const { return m_isBackgroundPlaceholder; }
    using Delegate = std::function<void(ASPlaceholderSettings *sheet, bool save)>;
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    // Presets and values; before the sheet is set up they are kept, afterwards they are the controls'.
    QString typeString() const;
    void setTypeString(const QString &type);  // the exact title, else the title indented by three blanks
    QString promptString() const;
    void setPromptString(const QString &prompt);
    int promptLocation() const;  // the place's tag, 1 … 8
    void setPromptLocation(int location);
    bool promptIsVertical() const;
    void setPromptIsVertical(bool vertical);
    QColor color() const;
    void setColor(const QColor &color);
    int patternIndex() const;  // 0: no pattern
    void setPatternIndex(int index);
    QColor labelColor() const;
    void setLabelColor(const QColor &color);
    bool hideOutline() const;
    void setHideOutline(bool hide);

    // Makes the controls and puts the presets into them (when a label colour was preset), then opens
    // the sheet on its window.
    void beginSheet();
    void cancelOrOKAction(QObject *sender);
    void typePopupAction();

    // The sheet's place for a vertical label stored at `position`, and back; other values unchanged.
    static int sheetPositionForVerticalLabel(int position);
    static int storedPositionForVerticalLabel(int sheetPosition);
    // The prompt a type gives ("Alphabet" reads as the localized "Letter").
    static QString promptForType(const QString &type);
    static QColor colorForType(const QString &type);

    QComboBox *typePopup() const { return m_typePopup; }
    QPlainTextEdit *promptTextView() const { return m_promptTextView; }
    QComboBox *promptPopup() const { return m_promptPopup; }
    QComboBox *promptVerticalPopup() const { return m_promptVerticalPopup; }
    QCheckBox *hideOutlineCheckbox() const { return m_hideOutlineCheckbox; }
    ColorWell *colorWell() const { return m_colorWell; }
    QComboBox *patternPopup() const { return m_patternPopup; }
    ColorWell *labelColorWell() const { return m_labelColorWell; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    void awakeFromNib();
    bool loaded() const { return m_promptTextView != nullptr; }

    Delegate m_delegate;
    QComboBox *m_typePopup = nullptr;
    QPlainTextEdit *m_promptTextView = nullptr;
    QComboBox *m_promptPopup = nullptr;
    QComboBox *m_promptVerticalPopup = nullptr;
    QCheckBox *m_hideOutlineCheckbox = nullptr;
    ColorWell *m_colorWell = nullptr;
    QComboBox *m_patternPopup = nullptr;
    ColorWell *m_labelColorWell = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_isBackgroundPlaceholder = false;
    bool m_dismissed = false;

    QString m_typeStr;
    QString m_promptStr;
    int m_promptLocation = 5;
    bool m_promptIsVertical = false;
    QColor m_color = Qt::white;
    int m_patternIndex = 0;
    QColor m_labelColor;  // preset only when valid
    bool m_hideOutline = false;
};
