/*
 * Builds a dialog's controls on demand and serves its values from two stores: plain members until
 * the controls exist, the controls themselves afterwards. Getters and setters choose the store by
 * loaded(). beginSheet makes the controls at its first call, which moves the presets into them
 * through those same setters, and then opens the dialog. Both buttons and the rejected signal end
 * in cancelOrOKAction, which hides the sheet and reports to the delegate; the values can still be
 * read then, as the controls outlive the hiding.
 */
#include "ASPlaceholderSettings.h"

#include "ColorWell.h"
#include "LocalizedString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTable = QStringLiteral("Albumora Strings");
// Has to equal the blanks in front of the indented titles below, or stripping them and finding an
// indented type by its bare name both fail.
const QString kIndent = QStringLiteral("   ");

// The type menu: headings and the entries indented under them; an entry's type is its title without
// the blanks.
const char *const kTypeTitles[] = {"Photo", "Paper", "Alphabet", "Embellishment", "   Frame", "   Tag", "   Flower",
                                   "Word Art"};

// The eight places of the prompt, by the tag the graphic stores for a label across the placeholder.
struct Place {
    int tag;
    const char *title;
};
const Place kPlaces[] = {{1, "Top"},      {2, "Bottom"},    {3, "Left"},        {4, "Right"},
                         {5, "Top Left"}, {6, "Top Right"}, {7, "Bottom Left"}, {8, "Bottom Right"}};

// A graphic's place for a vertical label, and the sheet's place for it.
constexpr int kVerticalSheetPlace[9] = {0, 3, 4, 2, 1, 7, 5, 8, 6};

void selectTag(QComboBox *popup, int tag)
{
    // findData gives -1 for a tag that no entry has. That clears the selection, and the getters
    // then read 0 from the empty data.
    popup->setCurrentIndex(popup->findData(tag));
}

} // namespace

ASPlaceholderSettings::ASPlaceholderSettings(bool forBackgroundPlaceholder, QWidget *window)
    : QDialog(window), m_isBackgroundPlaceholder(forBackgroundPlaceholder)
{
    setWindowModality(Qt::WindowModal);
}

ASPlaceholderSettings::~ASPlaceholderSettings() = default;

int ASPlaceholderSettings::sheetPositionForVerticalLabel(int position)
{
    // A label stored at 1 (Top) shows as 3 (Left) in the sheet, and 5 (Top Left) as 7 (Bottom
    // Left).
    return position >= 1 && position <= 8 ? kVerticalSheetPlace[position] : position;
}

int ASPlaceholderSettings::storedPositionForVerticalLabel(int sheetPosition)
{
    // Searches the table backwards: sheet place 7 is found at index 5. The entries 1 to 8 are a
    // permutation, so at most one index matches and the two conversions undo each other.
    for (int stored = 1; stored <= 8; ++stored)
        if (kVerticalSheetPlace[stored] == sheetPosition)
            return stored;
    return sheetPosition;
}

QString ASPlaceholderSettings::promptForType(const QString &type)
{
    // Menu titles and bare type names are both accepted, so "   Frame" and "Frame" give the same
    // prompt.
    QString t = type.startsWith(kIndent) ? type.mid(kIndent.size()) : type;
    if (t == QLatin1String("Alphabet"))
        t = LocalizedString(QStringLiteral("Letter"), QStringLiteral("Miscellaneous"));
    // The type is put in after the lookup, so a translation can place the word wherever its
    // sentence needs it.
    return LocalizedString(QStringLiteral("Drag %@ Here"), kTable).replace(QLatin1String("%@"), t);
}

QColor ASPlaceholderSettings::colorForType(const QString &type)
{
    const QString t = type.startsWith(kIndent) ? type.mid(kIndent.size()) : type;
    if (t == QLatin1String("Photo"))
        return Qt::white;
    if (t == QLatin1String("Paper"))
        return Qt::black;
    // Also the answer for an empty or unknown type.
    return Qt::gray;
}

void ASPlaceholderSettings::awakeFromNib()
{
    setWindowTitle(LocalizedString(m_isBackgroundPlaceholder ? QStringLiteral("Background Placeholder")
                                                             : QStringLiteral("Placeholder Settings"),
                                   kTable));
    auto *form = new QFormLayout;
    // On the background's sheet the type menu and the outline checkbox are never made. Their
    // pointers stay null, which the accessors of both values test for.
    if (!m_isBackgroundPlaceholder) {
        m_typePopup = new QComboBox(this);
        // The titles go in untranslated: typeString returns the shown text, and promptForType and
        // colorForType compare it with the English words.
        for (const char *title : kTypeTitles)
            m_typePopup->addItem(QString::fromLatin1(title));
        form->addRow(LocalizedString(QStringLiteral("Type:"), kTable), m_typePopup);
        // activated is emitted for a user's choice only, not for setCurrentIndex. Putting a preset
        // type into the menu therefore does not overwrite the prompt and the colour.
        connect(m_typePopup, &QComboBox::activated, this, [this] { typePopupAction(); });
    }
    // From this assignment on loaded() is true while the controls below are still null, so no
    // getter or setter may be called until they have been made.
    m_promptTextView = new QPlainTextEdit(this);
    m_promptTextView->setFixedHeight(60);
    form->addRow(LocalizedString(QStringLiteral("Prompt:"), kTable), m_promptTextView);
    m_promptPopup = new QComboBox(this);
    // The tag travels as the entry's data, so promptLocation does not depend on the order of the
    // menu or on the translated titles.
    for (const Place &place : kPlaces)
        m_promptPopup->addItem(LocalizedString(QString::fromLatin1(place.title), kTable), place.tag);
    m_promptVerticalPopup = new QComboBox(this);
    // The order matters: promptIsVertical and its setter take index 1 to mean vertical.
    m_promptVerticalPopup->addItem(LocalizedString(QStringLiteral("Horizontal"), kTable));
    m_promptVerticalPopup->addItem(LocalizedString(QStringLiteral("Vertical"), kTable));
    auto *placeRow = new QHBoxLayout;
    placeRow->addWidget(m_promptPopup);
    placeRow->addWidget(m_promptVerticalPopup);
    form->addRow(LocalizedString(QStringLiteral("Prompt position:"), kTable), placeRow);
    m_labelColorWell = new ColorWell(this);
    m_labelColorWell->setColor(Qt::black);
    form->addRow(LocalizedString(QStringLiteral("Prompt color:"), kTable), m_labelColorWell);
    m_colorWell = new ColorWell(this);
    m_colorWell->setColor(Qt::white);
    form->addRow(LocalizedString(QStringLiteral("Placeholder color:"), kTable), m_colorWell);
    m_patternPopup = new QComboBox(this);
    m_patternPopup->addItem(LocalizedString(QStringLiteral("None"), kTable), 0);
    for (int n = 1; n <= 8; ++n)
        m_patternPopup->addItem(LocalizedString(QStringLiteral("Pattern %1"), kTable).arg(n), n);
    form->addRow(LocalizedString(QStringLiteral("Pattern:"), kTable), m_patternPopup);
    if (!m_isBackgroundPlaceholder) {
        m_hideOutlineCheckbox = new QCheckBox(LocalizedString(QStringLiteral("Hide outline"), kTable), this);
        form->addRow(QString(), m_hideOutlineCheckbox);
    }
    m_okButton = new QPushButton(LocalizedString(QStringLiteral("OK"), kTable), this);
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(LocalizedString(QStringLiteral("Cancel"), kTable), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, [this] { cancelOrOKAction(m_okButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelOrOKAction(m_cancelButton); });
    // Closed another way (Escape): a cancel, told once.
    connect(this, &QDialog::rejected, this, [this] { cancelOrOKAction(m_cancelButton); });

    // Without a preset label colour the sheet opens with these selections, so the place is tag 1
    // and not the 5 that the member starts with.
    m_promptPopup->setCurrentIndex(0);
    m_patternPopup->setCurrentIndex(0);
    // The presets count only when a label colour came with them.
    if (m_labelColor.isValid()) {
        const QColor labelColor = m_labelColor;
        if (!m_isBackgroundPlaceholder) {
            setTypeString(m_typeStr);
            setHideOutline(m_hideOutline);
        }
        setPromptString(m_promptStr);
        setPromptLocation(m_promptLocation);
        setPromptIsVertical(m_promptIsVertical);
        setColor(m_color);
        setPatternIndex(m_patternIndex);
        setLabelColor(labelColor);
    }
}

void ASPlaceholderSettings::beginSheet()
{
    // A sheet opened again keeps its controls and what was last entered in them; the presets are
    // not applied a second time.
    if (!loaded())
        awakeFromNib();
    // Cleared at each opening, or a reopened sheet would ignore its buttons.
    m_dismissed = false;
    open();
}

void ASPlaceholderSettings::cancelOrOKAction(QObject *sender)
{
    if (m_dismissed)
        return;
    // Set before the sheet is hidden and the delegate runs, so that a further call arising from
    // either returns at the test above.
    m_dismissed = true;
    // Any sender other than the OK button, null included, counts as a cancel.
    const bool save = sender == m_okButton;
    hide();
    if (m_delegate)
        m_delegate(this, save);
}

void ASPlaceholderSettings::typePopupAction()
{
    // Choosing a type replaces whatever prompt the user had typed, as well as the placeholder
    // colour; the label colour and the other controls keep their values.
    const QString type = typeString();
    m_promptTextView->setPlainText(promptForType(type));
    m_colorWell->setColor(colorForType(type));
}

QString ASPlaceholderSettings::typeString() const
{
    if (!loaded())
        return m_typeStr;
    // Once set up, the background's sheet has no type and answers with an empty string, whatever
    // was preset.
    if (!m_typePopup || m_typePopup->currentIndex() < 0)
        return QString();
    const QString title = m_typePopup->currentText();
    return title.startsWith(kIndent) ? title.mid(kIndent.size()) : title;
}

void ASPlaceholderSettings::setTypeString(const QString &type)
{
    if (!loaded()) {
        m_typeStr = type;
        return;
    }
    if (!m_typePopup)
        return;
    // "Frame" is not found as it stands, so it is looked up as "   Frame". If that fails too,
    // index -1 clears the selection and typeString returns an empty string.
    int index = m_typePopup->findText(type);
    if (index < 0)
        index = m_typePopup->findText(kIndent + type);
    m_typePopup->setCurrentIndex(index);
}

QString ASPlaceholderSettings::promptString() const
{
    return loaded() ? m_promptTextView->toPlainText() : m_promptStr;
}

void ASPlaceholderSettings::setPromptString(const QString &prompt)
{
    if (loaded())
        m_promptTextView->setPlainText(prompt);
    else
        m_promptStr = prompt;
}

int ASPlaceholderSettings::promptLocation() const
{
    return loaded() ? m_promptPopup->currentData().toInt() : m_promptLocation;
}

void ASPlaceholderSettings::setPromptLocation(int location)
{
    if (loaded())
        selectTag(m_promptPopup, location);
    else
        m_promptLocation = location;
}

bool ASPlaceholderSettings::promptIsVertical() const
{
    return loaded() ? m_promptVerticalPopup->currentIndex() == 1 : m_promptIsVertical;
}

void ASPlaceholderSettings::setPromptIsVertical(bool vertical)
{
    if (loaded())
        m_promptVerticalPopup->setCurrentIndex(vertical ? 1 : 0);
    else
        m_promptIsVertical = vertical;
}

QColor ASPlaceholderSettings::color() const
{
    return loaded() ? m_colorWell->color() : m_color;
}

void ASPlaceholderSettings::setColor(const QColor &color)
{
    if (loaded())
        m_colorWell->setColor(color);
    else
        m_color = color;
}

int ASPlaceholderSettings::patternIndex() const
{
    // With nothing selected the data converts to 0, the same as no pattern; after
    // setPatternIndex(9) this therefore reads 0.
    return loaded() ? m_patternPopup->currentData().toInt() : m_patternIndex;
}

void ASPlaceholderSettings::setPatternIndex(int index)
{
    if (loaded())
        selectTag(m_patternPopup, index);
    else
        m_patternIndex = index;
}

QColor ASPlaceholderSettings::labelColor() const
{
    return loaded() ? m_labelColorWell->color() : m_labelColor;
}

void ASPlaceholderSettings::setLabelColor(const QColor &color)
{
    // Before the controls exist this value also switches the presets on: awakeFromNib puts none of
    // them into the controls while it is invalid.
    if (loaded())
        m_labelColorWell->setColor(color);
    else
        m_labelColor = color;
}

bool ASPlaceholderSettings::hideOutline() const
{
    if (!loaded())
        return m_hideOutline;
    // False on the background's sheet, which has no checkbox; setHideOutline does nothing there
    // once the controls exist.
    return m_hideOutlineCheckbox && m_hideOutlineCheckbox->isChecked();
}

void ASPlaceholderSettings::setHideOutline(bool hide)
{
    if (!loaded())
        m_hideOutline = hide;
    else if (m_hideOutlineCheckbox)
        m_hideOutlineCheckbox->setChecked(hide);
}
