/*
 * Lets the user change the font family, face, size, colour and alignment of the selected text, and
 * shows the values the selection has now. Letters, arrow keys and list picks settle on a row, kept
 * in m_familyIndex or m_faceIndex with a dirty flag; fontToolsAction then turns the row into a
 * font change, at once for a list pick and on Return for the keyboard. Changes go to the text
 * views if there are some, otherwise to the whole text of the selected boxes. The rows of the
 * family and face boxes must match the cached lists, because one index is used for both.
 * showSelection refills the controls and clears the dirty flags.
 */
#include "ASFontPanel.h"

#include "ASCompImageButton.h"
#include "ASGraphicView.h"
#include "ASTextArea.h"
#include "ColorWell.h"
#include "HUDComboBox.h"
#include "HUDStepper.h"
#include "HUDToolTable.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"

#include <QAbstractProxyModel>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSet>
#include <QWidget>

#include <cmath>

namespace {

const char *const kSizes[] = {"9", "10", "11", "12", "13", "14", "18", "24", "36", "48", "64", "72", "96", "144", "288"};

QString undoName(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings"));
}

}  // namespace

ASFontPanel::ASFontPanel(QObject *parent) : ASTextPanel(HUDToolTable::FontTools, parent) {}

ASFontPanel::~ASFontPanel() = default;

int ASFontPanel::alignmentOfButton(AlignmentButton button)
{
    // The alignment numbers do not follow the order of the bar: Center stands before Right there,
    // but has number 2 while Right has 1. A button's position must therefore pass through here
    // before it is compared or applied.
    switch (button) {
    case LeftButton:
        return 0;
    case CenterButton:
        return 2;
    case RightButton:
        return 1;
    case JustifiedButton:
        return 3;
    }
    return 0;
}

QString ASFontPanel::alignmentImages(AlignmentButton button, bool lit)
{
    // The four buttons make one segmented bar: caps at its ends, dividers between.
    QString pattern;
    switch (button) {
    case LeftButton:
        pattern = QStringLiteral("HUDCapLeft%1|HUDMiddle%1|HUDDividerRight%1|HUDCapLeftH|HUDMiddleH|HUDDividerRightH");
        break;
    case CenterButton:
    case RightButton:
        pattern = QStringLiteral("HUDDividerLeft%1|HUDMiddle%1|HUDDividerRight%1|HUDDividerLeftH|HUDMiddleH|HUDDividerRightH");
        break;
    case JustifiedButton:
        pattern = QStringLiteral("HUDDividerLeft%1|HUDMiddle%1|HUDCapRight%1|HUDDividerLeftH|HUDMiddleH|HUDCapRightH");
        break;
    }
    // arg replaces each %1 in the pattern, so a lit left button starts with
    // HUDCapLeft1|HUDMiddle1|HUDDividerRight1. The three names ending in H have no marker and are
    // the same lit or unlit.
    return pattern.arg(lit ? 1 : 0);
}

QWidget *ASFontPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_familyBox = new HUDComboBox(view);
    m_familyBox->setGeometry(8, 8, 184, 20);
    m_faceBox = new HUDComboBox(view);
    m_faceBox->setGeometry(8, 34, 104, 20);
    m_sizeBox = new HUDComboBox(view);
    m_sizeBox->setGeometry(116, 34, 56, 20);
    for (const char *size : kSizes)
        m_sizeBox->addItem(QString::fromLatin1(size));
    m_sizeStepper = new HUDStepper(view);
    m_sizeStepper->setGeometry(178, 33, 13, 22);
    m_sizeStepper->setRange(1.0, MaxSize);
    m_sizeStepper->setIncrement(1.0);
    m_sizeStepper->setValue(DefaultStepperSize);

    // Each name box completes through a QCompleter over its own list, in any letter case: the family
    // list is sorted case-insensitively, so the completer finds the first family beginning with the
    // letters by halving the list; the faces are in their family's order and searched in it. The
    // completer writes the completion into the field; the panel then takes its item as the box's
    // choice and shows the name as the list spells it (completionFound). Return and the arrows are
    // the panel's own (eventFilter), so the completer never picks an item by itself.
    for (const Box box : {Family, Face}) {
        HUDComboBox *combo = boxFor(box);
        auto *completer = new QCompleter(combo->model(), combo);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setModelSorting(box == Family ? QCompleter::CaseInsensitivelySortedModel : QCompleter::UnsortedModel);
        completer->setCompletionMode(QCompleter::InlineCompletion);
        combo->setCompleter(completer);
        connect(completer, qOverload<const QString &>(&QCompleter::highlighted), this, [this, box] { completionFound(box); });
    }
    // An editable QComboBox comes with a completer of its own; without this line, typing 1 in the
    // size box could be completed to one of the preset sizes.
    m_sizeBox->setCompleter(nullptr);
    for (HUDComboBox *box : {m_familyBox, m_faceBox, m_sizeBox}) {
        // With Qt's usual policy Return would add the typed text as a new item, and the box's rows
        // would no longer match fontFamilies() and fontFaces().
        box->setInsertPolicy(QComboBox::NoInsert);
        box->installEventFilter(this);
        // While the user types, the line edit has the focus and gets the keys before the combo box
        // does, so both are watched.
        box->lineEdit()->installEventFilter(this);
    }
    m_familyBox->addItems(fontFamilies());
    // A QComboBox selects the first item added to an empty list; -1 takes that back, so no family
    // appears chosen before a selection is shown.
    m_familyBox->setCurrentIndex(-1);
    m_sizeBox->setCurrentIndex(-1);
    connect(m_familyBox, &HUDComboBox::textEdited, this, [this](const QString &text) { typed(Family, text); });
    connect(m_faceBox, &HUDComboBox::textEdited, this, [this](const QString &text) { typed(Face, text); });
    // activated is sent for a choice by the user, not for setCurrentIndex. The row and dirty flag
    // must be recorded first, since fontToolsAction returns early without them.
    connect(m_familyBox, &QComboBox::activated, this, [this](int index) {
        comboBoxSelectionDidChange(Family, index);
        fontToolsAction(FamilyBox);
    });
    connect(m_faceBox, &QComboBox::activated, this, [this](int index) {
        comboBoxSelectionDidChange(Face, index);
        fontToolsAction(FaceBox);
    });
    connect(m_sizeBox, &QComboBox::activated, this, [this] { fontToolsAction(SizeBox); });
    connect(m_sizeStepper, &HUDStepper::activated, this, [this] { fontToolsAction(SizeStepper); });

    const char *titles[] = {"Left", "Center", "Right", "Justified"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new ASCompImageButton(view);
        // The loop index is cast to the button, so the enum's values must run from 0 to 3 in the
        // order of the titles.
        const auto which = AlignmentButton(i);
        button->setComponentImageString(alignmentImages(which, false));
        button->setToolTip(QString::fromLatin1(titles[i]));
        button->setText(QString::fromLatin1(titles[i]).left(1));
        button->setTitleColor(Qt::white);
        // Buttons 30 wide at 8, 38, 68 and 98 touch each other and form one bar, which ends at
        // 128, just before the colour well at 130.
        button->setGeometry(8 + i * 30, 62, 30, 20);
        connect(button, &QAbstractButton::clicked, this, [this, which] { textAlignmentAction(which); });
        m_alignmentButtons[i] = button;
    }
    m_colorWell = new ColorWell(view);
    m_colorWell->setGeometry(130, 62, 28, 20);
    m_colorWell->setToolTip(QStringLiteral("Text Color"));
    connect(m_colorWell, &ColorWell::activated, this, [this] { fontToolsAction(TextColorWell); });
    m_previewButton = new ASCompImageButton(view);
    m_previewButton->setComponentImageString(QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH"));
    m_previewButton->setText(QStringLiteral("Aa"));
    m_previewButton->setToolTip(LocalizedString(QStringLiteral("Font Preview"), HUDToolTable::stringsTable()));
    m_previewButton->setTitleColor(Qt::white);
    m_previewButton->setGeometry(162, 62, 30, 20);
    connect(m_previewButton, &QAbstractButton::clicked, this, [this] { fontToolsAction(PreviewButton); });
    return view;
}

// ---- The family and face lists

const QStringList &ASFontPanel::fontFamilies()
{
    // The list is fetched on first use and kept. The test is on the optional, not on its content,
    // so an empty list counts as fetched too.
    if (!m_fontFamilyArray)
        m_fontFamilyArray = FontManager::sharedFontManager().availableFontFamilies();
    return *m_fontFamilyArray;
}

void ASFontPanel::setFontFamilies(const QStringList &families)
{
    m_fontFamilyArray = families;
    // The old row means nothing in the new list, and it must be gone before reloadFaces, which
    // would otherwise fetch the faces of whichever family now stands there.
    m_familyIndex = -1;
    if (m_familyBox) {
        const QSignalBlocker quiet(m_familyBox);
        m_familyBox->clear();
        m_familyBox->addItems(families);
        m_familyBox->setCurrentIndex(-1);
    }
    reloadFaces();
}

const QList<FontManager::FontMember> &ASFontPanel::fontFaces()
{
    // The method returns a reference, so the empty answer has to outlive the call. It is not put
    // in the cache, so the faces are fetched as soon as a family is chosen.
    static const QList<FontManager::FontMember> none;
    if (!m_fontFaceArray) {
        const QStringList &families = fontFamilies();
        if (m_familyIndex < 0 || m_familyIndex >= families.size())
            return none;
        m_fontFaceArray = FontManager::sharedFontManager().availableMembersOfFontFamily(families.at(m_familyIndex));
    }
    return *m_fontFaceArray;
}

void ASFontPanel::reloadFaces()
{
    // References got from fontFaces() end here. The cache is dropped even when there is no view
    // yet, so that it cannot hold the faces of an earlier family.
    m_fontFaceArray.reset();
    if (!m_faceBox)
        return;
    const QSignalBlocker quiet(m_faceBox);
    m_faceBox->clear();
    const QList<FontManager::FontMember> &faces = fontFaces();
    for (const FontManager::FontMember &member : faces)
        m_faceBox->addItem(member.faceName);
    // The list opens tall enough for the whole family without scrolling; the lower bound of 1
    // covers a family without faces.
    m_faceBox->setMaxVisibleItems(std::max<int>(1, int(faces.size())));
    m_faceBox->setCurrentIndex(-1);
    m_faceIndex = -1;
}

void ASFontPanel::selectItem(Box box, int index)
{
    HUDComboBox *combo = boxFor(box);
    if (!combo)
        return;
    // Moves the box's row without sending signals. It leaves m_familyIndex and m_faceIndex to the
    // caller, and a row of -1 also empties the edit field.
    const QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index);
}

int ASFontPanel::takeCompletion(Box box)
{
    HUDComboBox *combo = boxFor(box);
    QCompleter *completer = combo ? combo->completer() : nullptr;
    const auto *matches = completer ? qobject_cast<const QAbstractProxyModel *>(completer->completionModel()) : nullptr;
    if (!matches)
        return -1;
    // The completer's current index counts within its matches, so it is mapped back to a row of
    // the box's list: the first match may be row 0 there and row 12 in the list. The row is then
    // checked against the cached list, and -1 tells the caller that nothing was taken.
    const int row = matches->mapToSource(completer->currentIndex()).row();
    const int count = box == Family ? int(fontFamilies().size()) : int(fontFaces().size());
    if (row < 0 || row >= count)
        return -1;
    if (box == Family) {
        // The faces follow the family the letters found.
        comboBoxSelectionDidChange(Family, row);
    } else {
        // A face has nothing depending on it, so recording the row is enough; a family goes
        // through comboBoxSelectionDidChange to get its faces reloaded.
        m_faceIndex = row;
        m_faceDirty = true;
        selectItem(Face, row);
    }
    return row;
}

QString ASFontPanel::nameAt(Box box, int index)
{
    // at() needs a valid row; both callers pass one that takeCompletion has just checked.
    return box == Family ? fontFamilies().at(index) : fontFaces().at(index).faceName;
}

// Completes a string without an event from the field. The earlier choice is dropped first, then
// the first match becomes the choice and is returned as the list spells it: with Alpha and Beta in
// the list, "be" gives "Beta". Text without a match comes back unchanged and leaves the box
// without a choice.
QString ASFontPanel::completedString(Box box, const QString &typed)
{
    (box == Family ? m_familyIndex : m_faceIndex) = -1;
    HUDComboBox *combo = boxFor(box);
    QCompleter *completer = combo ? combo->completer() : nullptr;
    if (typed.isEmpty() || !completer)
        return typed;
    completer->setCompletionPrefix(typed);
    // setCurrentRow fails when the prefix has no match at all.
    if (!completer->setCurrentRow(0))
        return typed;
    const int index = takeCompletion(box);
    return index < 0 ? typed : nameAt(box, index);
}

void ASFontPanel::typed(Box box, const QString &text)
{
    // A keystroke first takes the box's choice away; the completer gives it back when a name begins
    // with the letters (completionFound, which follows at once). Taking letters back completes
    // nothing, so the box then has no choice until a name is typed again.
    (box == Family ? m_familyIndex : m_faceIndex) = -1;
    HUDComboBox *combo = boxFor(box);
    // Selecting row -1 empties the field and setText puts the cursor at the end, so the text and
    // the cursor position are both put back. Otherwise a letter typed in the middle of a name
    // would throw the cursor to its end.
    const int cursor = combo->lineEdit()->cursorPosition();
    selectItem(box, -1);
    combo->lineEdit()->setText(text);
    combo->lineEdit()->setCursorPosition(cursor);
}

void ASFontPanel::completionFound(Box box)
{
    HUDComboBox *combo = boxFor(box);
    const QString typed = combo->completer()->completionPrefix();
    const int index = takeCompletion(box);
    if (index < 0)
        return;
    // The name as the list spells it, the completed part selected, so the next letter replaces it.
    const QString full = nameAt(box, index);
    combo->lineEdit()->setText(full);
    // The negative length selects backwards from the end and leaves the cursor after the typed
    // letters. For "be" completed to "Beta" it is setSelection(4, -2): "ta" is selected and the
    // cursor stands behind "Be".
    combo->lineEdit()->setSelection(int(full.size()), -int(full.size() - typed.size()));
}

// Records a chosen row and marks it as not yet applied; the text itself is changed later by
// fontToolsAction. A row past the end of the family list becomes -1, no choice.
void ASFontPanel::comboBoxSelectionDidChange(Box box, int index)
{
    if (box == Family) {
        m_familyIndex = index < int(fontFamilies().size()) ? index : -1;
        selectItem(Family, m_familyIndex);
        reloadFaces();
        m_familyDirty = true;
    }
    // After a family change this reads the face box that reloadFaces has just reset, so the face
    // becomes -1 and the face of the old family cannot be applied to the new one.
    m_faceIndex = box == Face && index < int(fontFaces().size()) ? index : (m_faceBox ? m_faceBox->currentIndex() : -1);
    m_faceDirty = true;
}

void ASFontPanel::moveSelection(Box box, int direction)
{
    HUDComboBox *combo = boxFor(box);
    int &index = box == Family ? m_familyIndex : m_faceIndex;
    const int count = box == Family ? int(fontFamilies().size()) : int(fontFaces().size());
    if (!combo || count == 0)
        return;
    // Without a family there is no row to move from. The face box has no such test: Down takes it
    // from -1 to its first face, while Up does nothing.
    if (box == Family && index < 0)
        return;
    int moved = index;
    if (direction < 0 && index > 0)
        moved = index - 1;
    else if (direction > 0 && index < count - 1)
        moved = index + 1;
    // The ends do not wrap: in a list of three, Down on row 2 stays there, and nothing is reloaded
    // or marked dirty.
    if (moved == index)
        return;
    if (box == Family) {
        comboBoxSelectionDidChange(Family, moved);
    } else {
        index = moved;
        m_faceDirty = true;
        selectItem(Face, moved);
    }
    // With the whole name selected, the next letter typed starts a new name instead of being added
    // to this one.
    combo->lineEdit()->selectAll();
}

bool ASFontPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return ASTextPanel::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    for (const Box box : {Family, Face}) {
        HUDComboBox *combo = boxFor(box);
        if (!combo || (watched != combo && watched != combo->lineEdit()))
            continue;
        // Arrows move the choice and leave the text unchanged; Return applies it. Returning true
        // keeps these keys from the combo box, which would act on them in its own way, while other
        // keys go on to the field for typing.
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            moveSelection(box, key->key() == Qt::Key_Up ? -1 : 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            fontToolsAction(box == Family ? FamilyBox : FaceBox);
            return true;
        default:
            return false;
        }
    }
    // The size box needs Return alone: its arrow keys keep their usual QComboBox behaviour.
    if (m_sizeBox && (watched == m_sizeBox || watched == m_sizeBox->lineEdit())
        && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        fontToolsAction(SizeBox);
        return true;
    }
    return ASTextPanel::eventFilter(watched, event);
}

// ---- Refresh

void ASFontPanel::showSize(double size)
{
    if (!m_sizeBox)
        return;
    // A size of 0 stands for no size to show: the field is emptied and the stepper goes to its
    // default, so that its next click starts from a usable number.
    const QSignalBlocker quiet(m_sizeBox);
    if (size != 0) {
        // %f writes six decimals, so 12.5 is 12.500000 before the zeros are stripped. asprintf
        // uses the C locale, as does the reading in fontToolsAction, so a shown size can be read
        // back.
        m_sizeBox->setEditText(HUDWindowController::stripTrailingZerosFromString(QString::asprintf("%f", size)));
        m_sizeStepper->setValue(size);
    } else {
        m_sizeBox->setEditText(QString());
        m_sizeStepper->setValue(DefaultStepperSize);
    }
    // fontToolsAction returns to this size when the field holds something it cannot use.
    m_lastSize = size;
}

void ASFontPanel::showNothing()
{
    if (!m_familyBox)
        return;
    selectItem(Family, -1);
    m_familyBox->setEditText(QString());
    // The index is cleared before reloadFaces, which would otherwise fill the face box for the
    // family shown before.
    m_familyIndex = -1;
    reloadFaces();
    showSize(0);
    m_familyDirty = m_faceDirty = false;
}

void ASFontPanel::showSelection(const GraphicList &)
{
    if (!m_familyBox)
        return;
    const SelectedFont selected = selectedFontValues();
    const ASTextRuns::FontValues &values = selected.values;
    const QStringList &families = fontFamilies();
    m_familyIndex = -1;
    if (!values.family.isEmpty()) {
        // An exact match wins over one that differs in letter case; the loop runs only when
        // indexOf found nothing and left -1.
        m_familyIndex = int(families.indexOf(values.family));
        for (int i = 0; m_familyIndex < 0 && i < families.size(); ++i)
            if (families.at(i).compare(values.family, Qt::CaseInsensitive) == 0)
                m_familyIndex = i;
    }
    selectItem(Family, m_familyIndex);
    {
        const QSignalBlocker quiet(m_familyBox);
        // A family not installed shows by name, without a choice.
        m_familyBox->setEditText(m_familyIndex >= 0 ? families.at(m_familyIndex) : values.family);
    }
    // This follows the choice of m_familyIndex, whose faces it loads, and sets m_faceIndex to -1,
    // which the search loop below needs in order to start.
    reloadFaces();
    if (!values.face.isEmpty()) {
        const QList<FontManager::FontMember> &faces = fontFaces();
        for (int i = 0; i < faces.size() && m_faceIndex < 0; ++i)
            if (faces.at(i).faceName == values.face)
                m_faceIndex = i;
        selectItem(Face, m_faceIndex);
        const QSignalBlocker quiet(m_faceBox);
        m_faceBox->setEditText(m_faceIndex >= 0 ? faces.at(m_faceIndex).faceName : values.face);
    }
    showSize(values.size);
    updateTextAlignmentButtons();
    m_colorWell->setColor(selected.color.isValid() ? selected.color : QColor(Qt::black));
    // What is shown now comes from the text and not from the user, so Return in an untouched box
    // changes nothing.
    m_familyDirty = m_faceDirty = false;
}

// ---- Changes

std::optional<QFont> ASFontPanel::setFontForText(TextStorage &text, TextRange range, const QString &family,
                                                 const QString &faceFontName, double size)
{
    const FontManager &fonts = FontManager::sharedFontManager();
    // An empty family, an empty face name or a size of 0 leaves that part alone. Each run starts
    // from its own old font, so text in several fonts is converted piece by piece instead of
    // getting one font throughout.
    return setFontRuns(text, range, [&](const QFont &old) {
        QFont font = old;
        if (!family.isEmpty())
            font = fonts.convertFont(font, family);
        if (!faceFontName.isEmpty())
            font = fonts.convertFontToFace(font, faceFontName);
        if (size > 0)
            font = fonts.convertFontToSize(font, size);
        return font;
    });
}

void ASFontPanel::fontToolsAction(Control control)
{
    // One of these three is filled by the control that was used; setFontForText skips the two left
    // empty.
    QString family;
    QString faceFontName;
    double size = 0;
    switch (control) {
    case FamilyBox:
        if (m_familyIndex < 0 || !m_familyDirty || m_familyIndex >= fontFamilies().size())
            return;
        family = fontFamilies().at(m_familyIndex);
        break;
    case FaceBox:
        if (m_faceIndex < 0 || !m_faceDirty || m_faceIndex >= fontFaces().size())
            return;
        faceFontName = fontFaces().at(m_faceIndex).fontName;
        break;
    case SizeBox: {
        bool ok = false;
        const double typed = QLocale::c().toDouble(m_sizeBox->currentText().trimmed(), &ok);
        if (!ok || !std::isfinite(typed) || typed <= 0 || typed > MaxSize) {
            showSize(m_lastSize);
            return;
        }
        size = typed;
        // The stepper takes over the typed size, so its next click goes on from there.
        m_sizeStepper->setValue(size);
        break;
    }
    case SizeStepper:
        size = m_sizeStepper->value();
        showSize(size);
        break;
    case TextColorWell:
        applyColor(m_colorWell->color());
        return;
    case PreviewButton:
        if (host())
            host()->showTool(HUDToolTable::FontPreviewTools);
        return;
    }

    std::optional<QFont> newFont;
    {
        // The step lasts to the end of this block, so the changes to the views or boxes are made
        // inside it, and the shared font and the panel are updated after it has closed.
        const UndoStep step(undoManager());
        const QList<TextView *> views = textViews();
        if (!views.isEmpty()) {
            for (TextView *view : views) {
                TextStorage *text = view->textStorage();
                const TextRange range = view->rangeForUserCharacterAttributeChange();
                if (!text || range.location < 0)
                    continue;
                // This is a copy; the view gets the new font for the next letters when it is
                // handed back below.
                QVariantMap typing = view->typingAttributes();
                std::optional<QFont> made;
                if (range.length > 0 && view->shouldChangeTextInRange(range, QString())) {
                    made = setFontForText(*text, range, family, faceFontName, size);
                    view->didChangeText();
                } else {
                    // An insertion point: only a family changes what the next letters are typed in.
                    QVariant font = typing.value(TextAttributes::Font);
                    // Without a font in the typing attributes, the text supplies one: the first
                    // character of a range, or the one before an insertion point, so position 5
                    // reads character 4. At position 0 there is none, and nothing is made.
                    if (!font.isValid() && range.length > 0)
                        font = text->attribute(TextAttributes::Font, range.location);
                    else if (!font.isValid() && range.location > 0)
                        font = text->attribute(TextAttributes::Font, range.location - 1);
                    if (font.isValid() && !family.isEmpty())
                        made = FontManager::sharedFontManager().convertFont(font.value<QFont>(), family);
                }
                if (UndoManager *manager = view->undoManager())
                    manager->setActionName(undoName("Set Font"));
                if (made) {
                    typing.insert(TextAttributes::Font, QVariant::fromValue(*made));
                    view->setTypingAttributes(typing);
                    newFont = made;
                }
            }
        } else {
            // Several selected boxes can give the same text storage; the set makes sure that it is
            // converted once.
            QSet<const TextStorage *> done;
            for (const TextGraphic &graphic : textGraphics()) {
                if (done.contains(graphic.text))
                    continue;
                done.insert(graphic.text);
                // The box's own storage is changed where it is, run by run; the runs' inverses are
                // what undo needs, so the text is not handed back whole.
                if (std::optional<QFont> made = setFontForText(*graphic.text, {0, graphic.text->length()}, family, faceFontName, size))
                    newFont = made;
            }
            setUndoActionName(QStringLiteral("Set Font"));
        }
    }
    if (newFont)
        FontManager::sharedFontManager().setSelectedFont(*newFont, false);
    update();
}

// ---- Colour

void ASFontPanel::applyColor(const QColor &color)
{
    ASGraphicView *canvas = selectedGraphicView();
    if (!canvas || !color.isValid())
        return;
    {
        const UndoStep step(undoManager());
        const QList<TextView *> views = textViews();
        if (!views.isEmpty()) {
            for (TextView *view : views) {
                if (view->rangeForUserCharacterAttributeChange().location < 0)
                    continue;
                view->changeColor(color);
                if (UndoManager *manager = view->undoManager())
                    manager->setActionName(undoName("Set Text Color"));
            }
        } else {
            QSet<const TextStorage *> done;
            for (const TextGraphic &graphic : textGraphics()) {
                TextStorage &text = *graphic.text;
                if (done.contains(&text))
                    continue;
                done.insert(&text);
                const TextRange whole{0, text.length()};
                // Run by run, so that undo gives each run its own colour back; the runs are found
                // before the first change, as reading runs of a changed text walks it whole.
                QList<TextRange> runs;
                for (qint64 i = 0; i < whole.length;) {
                    TextRange run;
                    // attribute() also reports the stretch over which the colour stays the same,
                    // and the loop jumps to its end. With 10 characters and a colour change at 4,
                    // the runs are 0 to 4 and 4 to 10. A length of at least 1 keeps the loop
                    // moving forward.
                    const QVariant old = text.attribute(TextAttributes::Color, i, &run, whole);
                    run.location = std::max(run.location, i);
                    run.length = std::max<qint64>(1, std::min(run.location + run.length, whole.length) - run.location);
                    // Runs that already have the colour are left out, so they add nothing to undo;
                    // a run without a colour attribute is included.
                    if (old.value<QColor>() != color || !old.isValid())
                        runs.append(run);
                    i = run.location + run.length;
                }
                // The bracket groups the changes of all runs into one edit of the storage.
                text.beginEditing();
                for (const TextRange &run : std::as_const(runs))
                    canvas->setColorForText(&text, run, color, false);
                text.endEditing();
            }
            setUndoActionName(QStringLiteral("Set Text Color"));
        }
    }
    update();
}

// ---- Alignment

void ASFontPanel::updateTextAlignmentButtons()
{
    // -1 stands for mixed or unknown and equals no button's number, so no button is lit.
    int alignment = -1;
    const QList<TextView *> views = textViews();
    if (!views.isEmpty()) {
        bool first = true;
        for (TextView *view : views) {
            const TextStorage *text = view->textStorage();
            if (!text)
                continue;
            // The first view sets the value and the others must agree: 0 followed by 2 gives -1,
            // and the search stops.
            const int a = ASTextRuns::alignmentForText(*text, view->selectedRange());
            if (first) {
                alignment = a;
                first = false;
            } else if (a != alignment) {
                alignment = -1;
                break;
            }
        }
    } else {
        bool first = true;
        for (const GraphicPtr &graphic : selectedGraphics()) {
            const TextStorage *text = textOf(*graphic);
            // A graphic without text is passed over unless it comes first. In first place it sets
            // -1, which a text box after it cannot match, so no button is lit.
            if (!first && !text)
                continue;
            const int a = text ? ASTextRuns::alignmentForText(*text, {0, text->length()}) : -1;
            if (first) {
                alignment = a;
                first = false;
            } else if (a != alignment) {
                alignment = -1;
                break;
            }
        }
    }
    m_shownAlignment = alignment;
    for (int i = 0; i < 4; ++i)
        if (m_alignmentButtons[i])
            m_alignmentButtons[i]->setComponentImageString(
                alignmentImages(AlignmentButton(i), alignmentOfButton(AlignmentButton(i)) == alignment));
}

void ASFontPanel::textAlignmentAction(AlignmentButton button)
{
    const int alignment = alignmentOfButton(button);
    // Both routes share this one step and differ in range: a text view gives the range it allows
    // for paragraph changes, a box its whole text.
    const auto align = [alignment](TextStorage &text, TextRange range) { ASTextRuns::setAlignment(text, range, alignment); };
    if (!textViews().isEmpty())
        editViewTexts(QStringLiteral("Set Alignment"), [](TextView &view) { return view.rangeForUserParagraphAttributeChange(); }, align);
    else
        editBoxTexts(QStringLiteral("Set Alignment"), [&](TextStorage &copy) { align(copy, {0, copy.length()}); });
    updateTextAlignmentButtons();
}
