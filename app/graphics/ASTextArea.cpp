/*
 * Holds a box's text and answers what depends on its layout: natural size, merge-field rectangles,
 * tab bounds and the share of a linked flow. The text lies in the box's own storage or, for a
 * linked box, in the page document's shared one, and contents() makes that choice. An unlinked box
 * is measured by lending its storage to one process-wide layout manager for the length of an
 * operation, while a linked box keeps to its own container in the flow. The undoable setters
 * register a step with the old value before they store the new one and report the change.
 */
#include "ASTextArea.h"

#include "ASDocumentHost.h"
#include "ASEditingHost.h"
#include "Beep.h"
#include "LayoutManager.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "StoredValues.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextMeasurement.h"
#include "TextStorage.h"
#include "TextView.h"

#include <QFont>

#include <algorithm>
#include <cmath>
#include <limits>

const QString ASTextArea::StartEditingTextNotification = QStringLiteral("ASStartEditingText");
const QString ASTextArea::EndEditingTextNotification = QStringLiteral("ASEndEditingTextNotification");
const QString ASTextArea::StartEditingMultitextNotification = QStringLiteral("ASStartEditingMultitextNotification");
const QString ASTextArea::EndEditingMultitextNotification = QStringLiteral("ASEndEditingMultitextNotification");
const QString ASTextArea::MultitextBoundsChangeNotification = QStringLiteral("ASMultitextBoundsChangeNotification");
const QString ASTextArea::EditedTextSavedNotification = QStringLiteral("EditedTextSaved");
const QString ASTextArea::RegularTextPlaceholderType = QStringLiteral("RegularText");
const QString ASTextArea::MergeFieldAttributeName = QStringLiteral("MRGFieldAttributeName");
// EditedTextKey serves both a filed entry and the saved notification's user info. The contact and
// label keys belong to the entry, of which it carries one or the other, and the array index
// belongs to the user info.
const QString ASTextArea::EditedTextKey = QStringLiteral("EditedText");
const QString ASTextArea::EditedTextContactUIDKey = QStringLiteral("EditedTextContactUID");
const QString ASTextArea::EditedTextLabelIndexKey = QStringLiteral("EditedTextLabelIndex");
const QString ASTextArea::EditedTextArrayIndexKey = QStringLiteral("EditedTextArrayIndex");

namespace {

// The label font of the type tab; the face that lays out text with no font of its own, so the tab
// measures the same on every machine.
QFont tabLabelFont()
{
    QFont font = TextAttributes::defaultFont();
    font.setPointSizeF(9.0);
    return font;
}

// Decides whether an attribute value marks a merge field. An empty map counts as no field; a
// valid, non-null value of another type passes here, though fieldRolloverArray() later skips it
// because it holds no dictionary.
bool hasValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    if (value.metaType().id() == QMetaType::QVariantMap)
        return !value.toMap().isEmpty();
    return true;
}

}  // namespace

// ---- Measuring layout ----

LayoutManager *ASTextArea::sharedMeasuringLayoutManager()
{
    // Made on first use and kept for the process; it holds a storage only during one operation.
    static LayoutManager *const manager = [] {
        auto *made = new LayoutManager;
        auto container = std::make_unique<TextContainer>(QSizeF(MaxExtent, MaxExtent));
        // The container follows no text view, so its size is the one the measuring operation sets.
        container->setWidthTracksTextView(false);
        container->setHeightTracksTextView(false);
        made->addTextContainer(std::move(container));
        return made;
    }();
    return manager;
}

// Keeps the storage the manager held before. Attachments must therefore end in the reverse order
// of their making, which holding them as local variables ensures.
ASTextArea::MeasuringAttachment::MeasuringAttachment(TextStorage *storage)
    : m_manager(sharedMeasuringLayoutManager()), m_previous(m_manager->textStorage())
{
    m_manager->replaceTextStorage(storage);
}

ASTextArea::MeasuringAttachment::~MeasuringAttachment()
{
    // Detached again before the operation returns; an operation that nested inside another gets the
    // outer one's storage back.
    m_manager->replaceTextStorage(m_previous);
}

TextContainer *ASTextArea::MeasuringAttachment::container() const
{
    // The container still has the size the last operation gave it, so a caller sets its own size
    // before asking for layout.
    return m_manager->textContainers().value(0);
}

// ---- Life cycle ----

ASTextArea::ASTextArea()
{
    m_backgroundColor = QColor::fromRgbF(1.0, 1.0, 1.0, 1.0);
    // A text box is unstroked until the user gives it a stroke.
    m_gFlags.drawsStroke = 0;
}

ASTextArea::~ASTextArea()
{
    // The observer added in makeOwnStorage() captures this box, so it has to go before the box
    // does.
    NotificationCenter::defaultCenter().removeObserver(this);
    // An editor that outlives the box must not call back into it or keep editing its storage.
    if (TextView *editor = m_editor) {
        // The editor may have been given another delegate since, and that one must stay in place.
        if (editor->delegate() == this)
            editor->setDelegate(nullptr);
        // The comparison with m_contents limits this to the storage that dies with the box. A
        // linked box's text belongs to the document and stays attached.
        if (LayoutManager *manager = editor->layoutManager(); manager && m_contents && manager->textStorage() == m_contents.get())
            manager->replaceTextStorage(nullptr);
        if (editor == sharedTextEditor())
            releaseSharedTextEditor();
    }
}

GraphicPtr ASTextArea::newGraphicOfSameClass() const
{
    return std::make_shared<ASTextArea>();
}

GraphicPtr ASTextArea::copy() const
{
    // The base class makes the copy and this override adds the text and its settings. A result
    // that is not a text box is returned as it came.
    GraphicPtr graphic = ASGraphic::copy();
    auto *box = dynamic_cast<ASTextArea *>(graphic.get());
    if (!box)
        return graphic;
    // A copy is standalone. A linked box's copy takes the part of the flow that the box shows, so a
    // box taken out of its flow keeps the text it had on the page instead of coming out empty.
    if (isLinked()) {
        // An empty share sets nothing, so no storage is made for it here. That matters for a
        // shape, which counts as a shape with text as soon as its own storage exists.
        const AttributedString share = multitextShare();
        if (share.length() > 0)
            box->setContents(share);
    } else if (m_contents) {
        box->setContents(m_contents->attributedString());
    }
    box->setTextResizeMask(m_textResizeMask);
    box->setBackgroundColor(m_backgroundColor);
    box->setDrawsBackgroundColor(m_drawsBackgroundColor);
    box->setTextBlockHorizontalAlignment(m_horizontalAlignment);
    box->setTextBlockVerticalAlignment(m_verticalAlignment);
    box->setPostnetBarcodeWidth(m_postnetBarcodeWidth);
    box->setTextBoxType(m_textBoxType);
    box->setLabelIndexForNewTextEditor(m_labelIndexForNewTextEditor);
    box->setEditedTextArray(m_editedTextArray);
    box->setTextIsLocked(m_textIsLocked);
    box->setIsCurved(m_isCurved);
    box->setIsSpiral(m_isSpiral);
    box->setDrawsOnInsideOfCurve(m_drawsOnInsideOfCurve);
    box->setCurveStartingAngle(m_curveStartingAngle);
    box->setSpiralRate(m_spiralRate);
    return graphic;
}

// ---- Text ----

TextStorage *ASTextArea::contents() const
{
    // Callers must expect null: an unlinked box has no storage until text is first set, and a
    // linked box on no page has none either.
    if (isLinked())
        return multitextStorage();
    return m_contents.get();
}

TextStorage *ASTextArea::multitextStorage() const
{
    // A linked flow's text lives in its page document; a box on no page has none.
    return document() ? document()->multitextStorage() : nullptr;
}

LayoutManager *ASTextArea::multitextLayoutManager() const
{
    // Checks for the flow's text first, so a document without it yields no layout manager.
    return document() && multitextStorage() ? document()->multitextLayoutManager() : nullptr;
}

TextContainer *ASTextArea::multitextContainer() const
{
    // This is more than a getter: it also brings the container to the box's present size, which
    // setBounds() relies on.
    if (!isLinked())
        return nullptr;
    LayoutManager *flow = multitextLayoutManager();
    // The index can be ahead of the containers, because setMultitextContainerIndex() may store it
    // without making one.
    if (!flow || m_multitextContainerIndex >= flow->textContainers().size())
        return nullptr;
    TextContainer *container = flow->textContainers().at(qsizetype(m_multitextContainerIndex));
    // A linked box's container is exactly the box, so the flow's lines break where the box's edges are.
    container->setContainerSize(bounds().size());
    return container;
}

AttributedString ASTextArea::multitextShare() const
{
    TextContainer *container = multitextContainer();
    TextStorage *shared = multitextStorage();
    if (!container || !shared)
        return AttributedString();
    LayoutManager *flow = container->layoutManager();
    // Layout counts glyphs while the storage is cut by characters, and the two can differ, as with
    // a ligature, so the glyph range is mapped back first.
    TextRange characters = flow->characterRangeForGlyphRange(flow->glyphRangeForTextContainer(container));
    // The last box of the flow also holds what fits into no box: it is where that text would go on.
    if (flow->textContainers().constLast() == container)
        characters.length = std::max<qint64>(0, shared->length() - characters.location);
    // In a flow of 500 characters whose last box shows 30 from position 420, the length grows from
    // 30 to 80 and the overflow is kept.
    return shared->attributedSubstringFromRange(characters);
}

TextStorage *ASTextArea::makeOwnStorage()
{
    // The storage is made once and then reused, so the observer is added once and pointers to the
    // storage stay good for the life of the box.
    if (!m_contents) {
        m_contents = std::make_unique<TextStorage>();
        // Every edit of the text, typing included, marks the graphic changed.
        const TextStorage *storage = m_contents.get();
        // Bound to this one storage, so edits in another box do not mark this one as changed.
        NotificationCenter::defaultCenter().addObserver(this, TextStorage::DidProcessEditingNotification, storage,
                                                        [this](const Notification &) { contentsChanged(); });
    }
    return m_contents.get();
}

void ASTextArea::contentsChanged()
{
    didChange(ASGraphicChange::Content);
}

void ASTextArea::setContents(const AttributedString &text)
{
    // With no storage yet the old text is empty. Undo then empties the text but leaves the storage
    // made below in place.
    AttributedString old;
    if (m_contents)
        old = m_contents->attributedString();
    TextStorage *storage = makeOwnStorage();
    // Undo runs the same setter, which registers the opposite step in its turn, and so redo needs
    // no code of its own. The cast holds because the step is registered by a text box.
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setContents(old); });
    storage->setAttributedString(text);
    didChange(ASGraphicChange::Content);
}

void ASTextArea::setContents(const QString &text)
{
    AttributedString old;
    if (m_contents)
        old = m_contents->attributedString();
    TextStorage *storage = makeOwnStorage();
    // The old text is kept with its attributes, so undo goes through the attributed overload and
    // restores the formatting as well as the characters.
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setContents(old); });
    // The new characters take the attributes of the text they replace.
    storage->replaceCharactersInRange(TextRange{0, storage->length()}, text);
    didChange(ASGraphicChange::Content);
}

QVariant ASTextArea::coerceValueForContents(const QVariant &value)
{
    // Plain and attributed strings pass unchanged, which leaves the choice between the two
    // setContents() overloads open. Other values go through their string form: the number 12
    // becomes the text 12, and an invalid value becomes empty text.
    if (value.metaType().id() == QMetaType::QString || value.metaType() == QMetaType::fromType<AttributedString>())
        return value;
    return QVariant::fromValue(AttributedString(value.toString()));
}

AttributedString ASTextArea::attributedContents() const
{
    // Reads the box's own storage alone. For a linked box the text on the page comes from
    // multitextShare() instead.
    return m_contents ? m_contents->attributedString() : AttributedString();
}

void ASTextArea::setGraphicAlpha(double alpha)
{
    const double old = m_graphicAlpha;
    registerUndo([old](ASGraphic &g) { g.setGraphicAlpha(old); });
    m_graphicAlpha = alpha;
    // For a linked box this is the shared storage of the flow, so the colours change in the other
    // boxes of the flow too.
    if (TextStorage *text = contents(); text && text->length() > 0) {
        // The text colours carry the graphic alpha; a colour holds only 0…1.
        const double colorAlpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
        const TextRange all{0, text->length()};
        // The run-by-run changes are bracketed as one edit. Attributes leave the length alone, so
        // the range taken above stays right throughout.
        text->beginEditing();
        qint64 index = 0;
        while (index < all.length) {
            TextRange run;
            const QVariant value = text->attribute(TextAttributes::Color, index, &run, all);
            QColor color = value.value<QColor>();
            // Text without a usable colour is given black, because the alpha needs a colour to
            // carry it.
            if (!value.isValid() || !color.isValid())
                color = QColor::fromRgbF(0.0, 0.0, 0.0, 1.0);
            // Replaces the colour's own alpha instead of multiplying it: a run at 0.5 under a
            // graphic alpha of 0.8 ends at 0.8.
            color.setAlphaF(float(colorAlpha));
            text->addAttribute(TextAttributes::Color, color, run);
            // Moves on to the end of the run, and by at least one character, so an empty run
            // cannot stall the loop.
            index = std::max(index + 1, run.location + run.length);
        }
        text->endEditing();
    }
    didChange();
}

void ASTextArea::adjustFontSizeInString(AttributedString &text, double factor)
{
    // The runs are taken as a separate list first, so setting attributes on the text does not
    // disturb the loop.
    const QList<AttributedString::Run> runs = text.runs();
    for (const AttributedString::Run &run : runs) {
        const QVariant value = run.attributes.value(TextAttributes::Font);
        // Text without a font attribute is not scaled and gets no font written into it.
        if (!value.isValid())
            continue;
        const QFont scaled = scaledFont(value.value<QFont>(), factor);
        text.addAttribute(TextAttributes::Font, scaled, run.location, run.length);
    }
}

void ASTextArea::adjustKerningInString(AttributedString &text, double factor, bool ignoreStandardKerning)
{
    const QList<AttributedString::Run> runs = text.runs();
    for (const AttributedString::Run &run : runs) {
        // An empty result means the run is left alone, which is different from a kerning of 0.
        const std::optional<double> kern = scaledKerning(run.attributes.value(TextAttributes::Kern), factor,
                                                         ignoreStandardKerning);
        if (kern)
            text.addAttribute(TextAttributes::Kern, *kern, run.location, run.length);
    }
}

// Does the work of the string overload in place, on a storage that may be on show in an editor. It
// reads run by run as it goes, since the storage is changed directly and not through a copied
// list.
void ASTextArea::adjustFontSizeInString(TextStorage &text, double factor)
{
    const TextRange all{0, text.length()};
    text.beginEditing();
    for (qint64 index = 0; index < all.length;) {
        TextRange run;
        const QVariant value = text.attribute(TextAttributes::Font, index, &run, all);
        if (value.isValid())
            text.addAttribute(TextAttributes::Font, scaledFont(value.value<QFont>(), factor), run);
        index = std::max(index + 1, run.location + run.length);
    }
    text.endEditing();
}

// Here a run without kerning matters too: unless ignoreStandardKerning is set it is given the
// factor as an explicit kerning value, so text that had none comes out with some.
void ASTextArea::adjustKerningInString(TextStorage &text, double factor, bool ignoreStandardKerning)
{
    const TextRange all{0, text.length()};
    text.beginEditing();
    for (qint64 index = 0; index < all.length;) {
        TextRange run;
        const QVariant value = text.attribute(TextAttributes::Kern, index, &run, all);
        if (const std::optional<double> kern = scaledKerning(value, factor, ignoreStandardKerning))
            text.addAttribute(TextAttributes::Kern, *kern, run);
        index = std::max(index + 1, run.location + run.length);
    }
    text.endEditing();
}

QFont ASTextArea::scaledFont(const QFont &font, double factor)
{
    QFont scaled = font;
    // A font whose size was set in pixels reports a point size of -1, so the two kinds are scaled
    // apart and each keeps its unit.
    if (font.pointSizeF() > 0) {
        const double size = font.pointSizeF() * factor;
        // A font has a positive size; a factor that would take it away leaves the font as it is.
        if (std::isfinite(size) && size > 0)
            scaled.setPointSizeF(size);
    } else if (font.pixelSize() > 0) {
        // Pixel sizes are whole numbers: 15 scaled by 0.5 is 7.5 and becomes 8.
        const double size = std::round(font.pixelSize() * factor);
        // A result below 1, or too large for an int, leaves the font as it is. The upper check has
        // to come before the conversion, which is undefined for numbers out of range.
        if (std::isfinite(size) && size >= 1 && size < double(std::numeric_limits<int>::max()))
            scaled.setPixelSize(int(size));
    }
    return scaled;
}

std::optional<double> ASTextArea::scaledKerning(const QVariant &kern, double factor, bool ignoreStandardKerning)
{
    // No kerning attribute means the font's standard kerning. With the flag set it stays
    // untouched; otherwise the factor itself becomes the kerning, as it does for a 0 below. With a
    // factor of 1.5, a kerning of 2 becomes 3 and a kerning of 0 becomes 1.5.
    if (!kern.isValid())
        return ignoreStandardKerning ? std::nullopt : std::optional<double>(factor);
    const double value = kern.toDouble();
    // Kerning 0 (kerning switched off) becomes the factor itself.
    return value != 0.0 ? value * factor : factor;
}

void ASTextArea::scaleOtherSettingsByFactor(double factor)
{
    // Scales the whole storage, which for a linked box is the text of the entire flow and not just
    // the part this box shows.
    if (TextStorage *text = contents()) {
        adjustFontSizeInString(*text, factor);
        // Passing true keeps text with standard kerning free of an explicit value.
        adjustKerningInString(*text, factor, true);
    }
}

// ---- Settings ----

void ASTextArea::setBackgroundColor(const QColor &color)
{
    // Leaving early on an equal colour keeps steps without effect out of the undo history. The
    // spec is compared as well, so the same colour held in another colour model is still stored.
    if (color == m_backgroundColor && color.spec() == m_backgroundColor.spec())
        return;
    const QColor old = m_backgroundColor;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setBackgroundColor(old); });
    m_backgroundColor = color;
    didChange();
}

void ASTextArea::setDrawsBackgroundColor(bool flag)
{
    if (flag == m_drawsBackgroundColor)
        return;
    const bool old = m_drawsBackgroundColor;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setDrawsBackgroundColor(old); });
    m_drawsBackgroundColor = flag;
    didChange();
}

void ASTextArea::setTextResizeMask(quint64 mask)
{
    if (mask == m_textResizeMask)
        return;
    const quint64 old = m_textResizeMask;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setTextResizeMask(old); });
    m_textResizeMask = mask;
    didChange();
}

void ASTextArea::setTextBlockHorizontalAlignment(qint64 alignment)
{
    // Unlike the background setters this one does not compare first, so setting the same alignment
    // again still registers a step and reports a content change.
    const qint64 old = m_horizontalAlignment;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setTextBlockHorizontalAlignment(old); });
    m_horizontalAlignment = alignment;
    didChange(ASGraphicChange::Content);
}

void ASTextArea::setTextBlockVerticalAlignment(qint64 alignment)
{
    const qint64 old = m_verticalAlignment;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setTextBlockVerticalAlignment(old); });
    m_verticalAlignment = alignment;
    didChange(ASGraphicChange::Content);
}

void ASTextArea::setTextBoxType(qint64 type)
{
    // Clearing the stored label lets tabLabel() fall back to the standard one for the new type. No
    // undo step is registered and no change is reported here.
    m_textBoxType = type;
    m_addressTabStr.clear();
}

QVariantList &ASTextArea::shrinkMultipliers()
{
    // Made on first request. The reference points into the member and stays good when
    // removeMultipliers() empties the list.
    if (!m_shrinkMultipliers)
        m_shrinkMultipliers.emplace();
    return *m_shrinkMultipliers;
}

QVariantList &ASTextArea::expandMultipliers()
{
    if (!m_expandMultipliers)
        m_expandMultipliers.emplace();
    return *m_expandMultipliers;
}

void ASTextArea::removeMultipliers()
{
    // Empties the lists without unmaking them, and does not create one that was never asked for.
    if (m_shrinkMultipliers)
        m_shrinkMultipliers->clear();
    if (m_expandMultipliers)
        m_expandMultipliers->clear();
}

// ---- Text on a circle or spiral ----

void ASTextArea::setIsSpiral(bool flag)
{
    // The curve settings decide where the glyphs go, so they are reported as content changes and
    // not as plain ones.
    const bool old = m_isSpiral;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setIsSpiral(old); });
    m_isSpiral = flag;
    didChange(ASGraphicChange::Content);
}

void ASTextArea::setDrawsOnInsideOfCurve(bool flag)
{
    const bool old = m_drawsOnInsideOfCurve;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setDrawsOnInsideOfCurve(old); });
    m_drawsOnInsideOfCurve = flag;
    didChange(ASGraphicChange::Content);
}

void ASTextArea::setCurveStartingAngle(qint64 degrees)
{
    // The angle is kept as given and not reduced to one turn, so 370 stays 370.
    const qint64 old = m_curveStartingAngle;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setCurveStartingAngle(old); });
    m_curveStartingAngle = degrees;
    didChange(ASGraphicChange::Content);
}

void ASTextArea::setSpiralRate(double rate)
{
    const double old = m_spiralRate;
    registerUndo([old](ASGraphic &g) { static_cast<ASTextArea &>(g).setSpiralRate(old); });
    m_spiralRate = rate;
    didChange(ASGraphicChange::Content);
}

// ---- Linked text flow ----

void ASTextArea::setMultitextContainerIndex(qint64 index, bool createContainer, bool createTextView,
                                            ASEditingHost *view)
{
    // The index is stored in all cases. When it is negative, or no container is asked for, nothing
    // else happens; in particular, no container is taken out of the flow here.
    m_multitextContainerIndex = index;
    if (!createContainer || index < 0)
        return;
    LayoutManager *flow = multitextLayoutManager();
    if (!flow)
        return;
    // The container has the box's size from the start: a larger one would take the text of the boxes
    // after it until the box is next drawn or edited.
    auto container = std::make_unique<TextContainer>(bounds().size());
    // The box decides the size, and multitextContainer() renews it later, so the container must
    // not follow an editor's frame.
    container->setWidthTracksTextView(false);
    container->setHeightTracksTextView(false);
    // The container goes where the index says, so container n stays the box with index n when a box
    // joins in the middle of the flow (its caller has moved the later boxes up by one first).
    const int position = int(std::min<qint64>(index, flow->textContainers().size()));
    // An index past the end appends: 5 in a flow of three containers goes in at 3. The flow owns
    // the container from here on, and the returned pointer is only borrowed for the editor.
    TextContainer *added = flow->insertTextContainer(std::move(container), position);
    // The editor belongs to the canvas it is placed in; without a canvas there is nowhere to put one.
    if (createTextView && view) {
        TextView *editor = view->makeTextEditor(QRectF(0, 0, 100, 100), added);
        // Without an inset the text starts right at the editor's corner, so no margin shifts it
        // against the box.
        editor->setTextContainerInset(QSizeF(0, 0));
        editor->setDrawsBackground(false);
        editor->setAllowsUndo(true);
        editor->setImportsGraphics(true);
        setupEditor(editor, view);
    }
}

// ---- Merge fields and edited texts ----

QList<TextRange> ASTextArea::fieldsOverlappingRange(TextRange range) const
{
    QList<TextRange> fields;
    TextStorage *text = contents();
    // A negative start is moved to 0 and the length kept, so location -3 with length 10 is read as
    // 0 to 10.
    const qint64 p = std::max<qint64>(0, range.location);
    const qint64 e = p + std::max<qint64>(0, range.length);
    // A start at or behind the end of the text has no character to ask about, and the lookup below
    // needs one.
    if (!text || text->length() <= p)
        return fields;
    const TextRange all{0, text->length()};
    TextRange run;
    // The lookup is limited by the whole text and not by the range asked for, so a field comes
    // back in full: for a field from 10 to 15, the range 12 to 13 yields 10 to 15.
    QVariant value = text->attribute(MergeFieldAttributeName, p, &run, all);
    for (;;) {
        const qint64 runEnd = run.location + run.length;
        // The first test matters for an empty range, a caret. At 10, just before a field from 10
        // to 15, it touches no field; at 12 it lies inside and the field is returned.
        if (run.location != e && runEnd != p && hasValue(value))
            fields.append(run);
        // An empty run also ends the loop, as the next lookup would start at the same place again.
        if (runEnd >= e || runEnd >= all.length || run.length <= 0)
            break;
        value = text->attribute(MergeFieldAttributeName, runEnd, &run, all);
    }
    return fields;
}

const QVariantList *ASTextArea::fieldRolloverArray()
{
    // The list is kept because finding the rectangles needs layout. It depends on the box's size,
    // which is why setBounds() resets it; the returned pointer leads into the kept list and does
    // not outlast a reset.
    if (m_fieldRolloverArray)
        return &*m_fieldRolloverArray;
    TextStorage *text = contents();
    // Null means there is no text at all and is not remembered, whereas text without fields gives
    // a kept, empty list.
    if (!text)
        return nullptr;
    const TextRange all{0, text->length()};
    const QList<TextRange> fields = fieldsOverlappingRange(all);
    m_fieldRolloverArray.emplace();
    if (fields.isEmpty())
        return &*m_fieldRolloverArray;

    static const char *const formatKeys[] = {"ASIdentityFieldIndex", "IncludeZeros", "ASDateFormatIndex",
                                             "ASTimeFormatIndex", "ASPhoneFormatIndex"};
    auto recordsFor = [&](LayoutManager *manager, TextContainer *container) {
        for (const TextRange &field : fields) {
            const QVariant value = text->attribute(MergeFieldAttributeName, field.location);
            if (value.metaType().id() != QMetaType::QVariantMap)
                continue;
            const QVariantMap dictionary = value.toMap();
            // One of these keys is enough. A field with none of them has no format to choose and
            // gets no record.
            const bool offersFormat = std::any_of(std::begin(formatKeys), std::end(formatKeys), [&](const char *key) {
                return dictionary.contains(QLatin1String(key));
            });
            if (!offersFormat)
                continue;
            QVariantList rects;
            // Without a container there is nothing to measure in, yet the field is still recorded,
            // with an empty list of rectangles.
            if (manager && container) {
                for (const QRectF &rect : manager->rectArrayForCharacterRange(field, all, container))
                    rects.append(stringFromRect(rect));
            }
            m_fieldRolloverArray->append(QVariantMap{{QStringLiteral("ASFieldDictionary"), dictionary},
                                                     {QStringLiteral("ASFieldRange"), stringFromRange(field)},
                                                     {QStringLiteral("ASRolloverRectArray"), rects}});
        }
    };
    if (isLinked()) {
        // In the box's own container of the flow, which keeps the box's size: made as tall as the
        // measuring container, it would take the text of every box after it.
        TextContainer *container = multitextContainer();
        // Null arguments stand for a linked box whose container does not exist yet.
        recordsFor(container ? container->layoutManager() : nullptr, container);
    } else {
        // The storage is lent until the end of this block. The records hold dictionaries and
        // strings and no pointers into the layout, so they outlive it.
        MeasuringAttachment measuring(text);
        TextContainer *container = measuring.container();
        // The real width makes the lines break as they do in the box, while the practically
        // endless height gives fields below its bottom edge rectangles too.
        container->setContainerSize(QSizeF(bounds().width(), double(std::numeric_limits<float>::max())));
        recordsFor(measuring.manager(), container);
    }
    return &*m_fieldRolloverArray;
}

void ASTextArea::setEditedText(const std::optional<AttributedString> &text, const QString &contactUID)
{
    // Works in two ways: given a text it files a new entry, given none it looks up one filed
    // earlier. Both end in the notification, whose user info stays empty when the lookup finds
    // nothing.
    QVariantMap userInfo;
    if (text) {
        QVariantMap entry{{EditedTextKey, QVariant::fromValue(*text)}};
        // The test is for null and not for empty, so an empty but non-null identifier still files
        // the text under a contact. editedTextForLabelIndex() draws the same line.
        if (!contactUID.isNull())
            entry.insert(EditedTextContactUIDKey, contactUID);
        else
            entry.insert(EditedTextLabelIndexKey, m_labelIndexForNewTextEditor);
        if (!m_editedTextArray)
            m_editedTextArray = std::make_shared<QVariantList>();
        m_editedTextArray->append(entry);
        // The new entry is the last one, so its index is the size less one. It is the index that
        // updateEditedText() takes.
        userInfo = {{EditedTextKey, QVariant::fromValue(*text)},
                    {EditedTextArrayIndexKey, qint64(m_editedTextArray->size() - 1)}};
    } else {
        qint64 index = -1;
        // The lookup has to come before the label index is reset below, since it searches by that
        // index.
        if (const std::optional<AttributedString> found = editedTextForLabelIndex(m_labelIndexForNewTextEditor,
                                                                                  contactUID, &index))
            userInfo = {{EditedTextKey, QVariant::fromValue(*found)}, {EditedTextArrayIndexKey, index}};
    }
    // The label index stands for the next filing only.
    m_labelIndexForNewTextEditor = -1;
    NotificationCenter::defaultCenter().postNotification(EditedTextSavedNotification,
                                                         static_cast<const ASGraphic *>(this), userInfo);
}

std::optional<AttributedString> ASTextArea::editedTextForLabelIndex(qint64 labelIndex, const QString &contactUID,
                                                                    qint64 *arrayIndex) const
{
    // Set ahead of the early returns, so a caller reads -1 and not a stale number when nothing is
    // found.
    if (arrayIndex)
        *arrayIndex = -1;
    if (!m_editedTextArray)
        return std::nullopt;
    // The search runs from the front and new texts are appended, so of two entries with the same
    // key the earlier one is found.
    for (qsizetype i = 0; i < m_editedTextArray->size(); ++i) {
        const QVariantMap entry = m_editedTextArray->at(i).toMap();
        bool matches = false;
        // A search by contact disregards label indexes altogether, and a search by label passes
        // over entries filed under a contact, as those carry no label key.
        if (!contactUID.isNull()) {
            const QVariant uid = entry.value(EditedTextContactUIDKey);
            matches = uid.metaType().id() == QMetaType::QString && uid.toString() == contactUID;
        } else if (entry.contains(EditedTextLabelIndexKey)) {
            // Label indexes were filed as 32-bit numbers; a wider one compares by its low 32 bits.
            const auto filed = qint32(quint32(quint64(StoredValues::integerOf(entry.value(EditedTextLabelIndexKey)))));
            // A filed 4294967297 compares as 1, and 4294967295 as -1.
            matches = qint64(filed) == labelIndex;
        }
        if (!matches)
            continue;
        if (arrayIndex)
            *arrayIndex = i;
        const QVariant stored = entry.value(EditedTextKey);
        if (stored.metaType() == QMetaType::fromType<AttributedString>())
            return stored.value<AttributedString>();
        // An entry read from elsewhere may hold its text plain.
        return AttributedString(stored.toString());
    }
    return std::nullopt;
}

void ASTextArea::updateEditedText(const AttributedString &text, quint64 arrayIndex)
{
    // An index outside the list is ignored silently, and no entry is made for it.
    if (!m_editedTextArray || arrayIndex >= quint64(m_editedTextArray->size()))
        return;
    // This is a copy of the entry, so a change takes effect only once it is written back into the
    // list.
    QVariantMap entry = m_editedTextArray->at(qsizetype(arrayIndex)).toMap();
    // An entry without a text is one nothing should have filed; it is mended all the same.
    if (!entry.contains(EditedTextKey))
        Beep();
    entry.insert(EditedTextKey, QVariant::fromValue(text));
    (*m_editedTextArray)[qsizetype(arrayIndex)] = entry;
}

// ---- Geometry ----

void ASTextArea::setBounds(const QRectF &rect)
{
    // A rectangle that is too small grows to the right and downwards, and its top left corner
    // stays where it was asked for.
    const QSizeF least = minSize();
    QRectF clamped = rect;
    // Not-a-number extents count as too small.
    if (!(clamped.width() >= least.width()))
        clamped.setWidth(least.width());
    if (!(clamped.height() >= least.height()))
        clamped.setHeight(least.height());
    // The base class has to store the new bounds first, because multitextContainer() reads them
    // back to size the container.
    ASGraphic::setBounds(clamped);
    if (isLinked()) {
        multitextContainer();  // the flow is laid out again at the box's new size
        NotificationCenter::defaultCenter().postNotification(MultitextBoundsChangeNotification,
                                                             static_cast<const ASGraphic *>(this));
    }
    // At the new size the lines may break elsewhere, so the kept field rectangles no longer hold.
    resetFieldRolloverArray();
}

QSizeF ASTextArea::requiredSize(double width) const
{
    TextStorage *text = contents();
    // Empty text has nothing to lay out, so the least size is the answer.
    if (!text || text->length() == 0)
        return minSize();
    MeasuringAttachment measuring(text);
    TextContainer *container = measuring.container();
    // A width that is not a number counts as no limit, and larger ones are cut to MaxExtent.
    const double wrap = std::isnan(width) ? MaxExtent : std::min(MaxExtent, width);
    container->setContainerSize(QSizeF(wrap, MaxExtent));
    // The used rectangle is read next, so the layout has to be complete by then.
    measuring.manager()->ensureLayoutForTextContainer(container);
    const QRectF used = measuring.manager()->usedRectForTextContainer(container);
    // One point is added to the used width: 80 points of text ask for 81, unless MinWidth is
    // larger. The two minimums apply to each side separately.
    return QSizeF(std::max(MinWidth, used.width() + 1.0), std::max(MinHeight, used.height()));
}

void ASTextArea::makeNaturalSize()
{
    // The size of a linked box decides how much of the flow it takes, so it cannot be fitted to
    // its text. The user hears a beep and the bounds stay.
    if (isLinked()) {
        Beep();
        return;
    }
    // At the greatest width, lines end at the text's own breaks unless they exceed MaxExtent, so
    // the box becomes as wide as its longest line. Its top left corner stays put.
    setBounds(QRectF(bounds().topLeft(), requiredSize(MaxExtent)));
}

QSizeF ASTextArea::blockAlignmentDelta() const
{
    // The alignment setters do not touch the stored delta, so this test keeps an earlier one from
    // shifting the text once both alignments are back at 0.
    if (m_horizontalAlignment == 0 && m_verticalAlignment == 0)
        return QSizeF(0, 0);
    return m_blockAlignmentDelta;
}

QRectF ASTextArea::shadowDrawingBoundsWithHandles(bool withHandles) const
{
    QRectF rect = ASGraphic::shadowDrawingBoundsWithHandles(withHandles);
    // The tab stands on top of the box, so the area grows upwards by its height. It counts only
    // together with the handles.
    if (withHandles && m_textBoxType > 0)
        rect.adjust(0, -textTabBounds().height(), 0, 0);
    return rect;
}

QString ASTextArea::tabLabel() const
{
    // A stored label wins over the standard ones until setTextBoxType() clears it.
    if (!m_addressTabStr.isEmpty())
        return m_addressTabStr;
    // Type 1 holds the sender's own address (its menu offers the "My…" layouts), the others a recipient's.
    return m_textBoxType == 1 ? LocalizedString(QStringLiteral("Return Address"), QStringLiteral("Miscellaneous"))
                              : LocalizedString(QStringLiteral("Address"), QStringLiteral("Miscellaneous"));
}

AttributedString ASTextArea::tabLabelText() const
{
    return AttributedString(tabLabel(), QVariantMap{{TextAttributes::Font, tabLabelFont()},
                                                    {TextAttributes::Color, QColor::fromRgbF(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1.0)}});
}

QRectF ASTextArea::textTabBounds() const
{
    // Types of 0 and below have no tab. The empty rectangle has height 0, so sums made with it
    // stay right.
    if (m_textBoxType <= 0)
        return QRectF();
    const QSizeF label = TextMeasurement::sizeOfAttributedString(tabLabelText());
    const QRectF b = bounds();
    // A label of 60 by 12 on a box at (100, 200) gives a tab at (104, 188) of 80 by 12: 4 points
    // in from the left edge, with its foot on the top edge.
    return QRectF(b.x() + 4.0, b.y() - label.height(), label.width() + 20.0, label.height());
}

BezierPath ASTextArea::shapeBezierPath() const
{
    // A stroke is centred on its path, so moving in by half its width keeps it within the bounds:
    // a width of 4 on a box 100 wide gives a path 96 wide. Unlike ASShape, this does not ask
    // whether a stroke is drawn.
    const double width = strokeLineWidth();
    const double half = width / 2.0;
    BezierPath path = BezierPath::rect(bounds().adjusted(half, half, -half, -half));
    path.setLineWidth(width);
    if (lineDashCount() != 0) {
        const std::array<double, 4> dash = getLineDashPatternForDrawing();
        // The pattern has four entries, so a larger count is cut to 4 to stay within the array.
        path.setLineDash(dash.data(), int(std::min<qint64>(lineDashCount(), 4)), 0.0);
    }
    return path;
}

BezierPath ASTextArea::bezierPath() const
{
    // shapeBezierPath() is virtual, so a subclass gets its own outline here. ASShape calls this
    // version for a fresh path and compares it with the one it keeps.
    return isShapeWithText() ? textOnOutlineBezierPath() : shapeBezierPath();
}

qint64 ASTextArea::textAlignment() const
{
    // Answers with the one alignment that all the text shares, or -2 when it is mixed. No text at
    // all gives 0.
    TextStorage *text = contents();
    if (!text || text->length() == 0)
        return 0;
    const TextRange all{0, text->length()};
    qint64 common = 0;
    bool first = true;
    for (qint64 index = 0; index < all.length;) {
        TextRange run;
        const QVariant value = text->attribute(TextAttributes::ParagraphStyle, index, &run, all);
        qint64 alignment = TextAttributes::ParagraphSettings::Left;  // no paragraph style counts as left
        if (value.isValid() && value.metaType().id() == QMetaType::QVariantMap) {
            const TextAttributes::ParagraphSettings settings = TextAttributes::ParagraphSettings::fromMap(value.toMap());
            alignment = settings.alignment;
            // Natural alignment is resolved by the writing direction, so a natural left-to-right
            // paragraph and one set to left count as the same and not as mixed.
            if (alignment == TextAttributes::ParagraphSettings::Natural)
                alignment = settings.baseWritingDirection == 1 ? TextAttributes::ParagraphSettings::Right
                                                               : TextAttributes::ParagraphSettings::Left;
        }
        // A flag marks the first run, because the starting 0 in common cannot be told apart from a
        // real alignment value.
        if (first) {
            common = alignment;
            first = false;
        } else if (alignment != common) {
            // The first difference settles the answer, so the rest of the text is not looked at.
            return -2;
        }
        index = std::max(index + 1, run.location + run.length);
    }
    return common;
}
