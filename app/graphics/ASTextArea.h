#pragma once
// The text box: a graphic that holds styled text, sizes itself to it, edits it in place on the canvas
// through a text view and draws it straight (block-aligned inside its bounds), filled with an image
// or a gradient, or set on a circle or spiral. Every shape derives from it, so a shape can hold text
// too and then sets that text along its outline.
//
// Text: a standalone box (multitextContainerIndex −1) owns its TextStorage, made by the first
// setContents(). A linked box (index 0 or more) is one container of the page document's linked flow
// and shows the document's shared storage instead of its own.
//
// Measuring and drawing of standalone boxes go through one process-wide layout manager with one
// container of 1e6 × 1e6 points; a box attaches its storage for one operation and detaches it again
// before the operation returns, so the layout manager never keeps a storage between operations.
//
// Editing: standalone boxes share one editor text view; a box that starts editing while the shared
// one is in use gets an editor of its own, freed when its editing ends. While it edits, the box is the
// editor's delegate and grows (never shrinks) as the text needs more room.
//
// Notifications (default centre, the box's ASGraphic base address as sender): see the constants.
#include "ASGraphic.h"
#include "AttributedString.h"
#include "StringForms.h"
#include "TextViewDelegate.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class LayoutManager;
class TextContainer;
class TextStorage;
class TextView;

class ASTextArea : public ASGraphic, public TextViewDelegate
{
public:
    // Posted with the box as sender.
    static const QString StartEditingTextNotification;            // "ASStartEditingText"
    static const QString EndEditingTextNotification;              // "ASEndEditingTextNotification"
    static const QString StartEditingMultitextNotification;       // "ASStartEditingMultitextNotification"
    static const QString EndEditingMultitextNotification;         // "ASEndEditingMultitextNotification"
    static const QString MultitextBoundsChangeNotification;       // "ASMultitextBoundsChangeNotification"
    static const QString EditedTextSavedNotification;             // "EditedTextSaved"

    // The placeholder type of a smart template's text placeholder: its first edit makes it ordinary text.
    static const QString RegularTextPlaceholderType;              // "RegularText"

    // Text attribute that marks merge-field characters; its value is the field dictionary.
    static const QString MergeFieldAttributeName;

    static constexpr double MinWidth = 8.0;
    static constexpr double MinHeight = 5.0;
    static constexpr double MaxExtent = 1e6;

    ASTextArea();
    ~ASTextArea() override;

    // ---- Type answers ----

    bool isTextBox() const override { return true; }
    bool isShape() const override { return false; }
    bool isShapeWithText() const override { return false; }
    bool isEditable() const override { return true; }
    bool canDrawFill() const override { return true; }
    bool canDrawStroke() const override { return true; }
    virtual bool supportsImageMask() const { return false; }
    QString className() const override { return QStringLiteral("ASTextArea"); }

    // ---- Property-list form: the text-box keys after the base keys ----

    PlistDictionary propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &dictionary) override;

    // ---- Copying ----

    // The base copy, then the box's settings through the copy's setters. The copy is standalone: a
    // linked box's copy gets the box's share of the flow as its own text (multitextShare).
    GraphicPtr copy() const override;

    // ---- Text ----

    // The text: the own storage of a standalone box (null before any text was set), the document's
    // shared storage for a linked box (null while the document keeps none).
    TextStorage *contents() const;
    // The box's own storage, whatever the container index.
    TextStorage *ownContents() const { return m_contents.get(); }
    // Undoable replacement of the whole own text. A plain string takes the attributes of the text it
    // replaces; an attributed string brings its own.
    void setContents(const AttributedString &text);
    void setContents(const QString &text);
    // Scripting: a string is taken as it is, styled text too; anything else as its text form.
    static QVariant coerceValueForContents(const QVariant &value);
    // The own text as a value (empty when there is none).
    AttributedString attributedContents() const;

    void setGraphicAlpha(double alpha) override;

    // Scale fonts (size × factor) and kerning in place.
    static void adjustFontSizeInString(AttributedString &text, double factor);
    static void adjustKerningInString(AttributedString &text, double factor, bool ignoreStandardKerning);
    static void adjustFontSizeInString(TextStorage &text, double factor);
    static void adjustKerningInString(TextStorage &text, double factor, bool ignoreStandardKerning);
    void scaleOtherSettingsByFactor(double factor) override;

    // ---- Settings ----

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setDrawsBackgroundColor(bool flag);
    bool drawsBackgroundColor() const { return m_drawsBackgroundColor; }
    void setTextResizeMask(quint64 mask);
    quint64 textResizeMask() const { return m_textResizeMask; }
    void setTextBlockHorizontalAlignment(qint64 alignment);
    qint64 textBlockHorizontalAlignment() const { return m_horizontalAlignment; }
    void setTextBlockVerticalAlignment(qint64 alignment);
    qint64 textBlockVerticalAlignment() const { return m_verticalAlignment; }
    // Plain store: no undo, no change notification; clears the tab label.
    void setTextBoxType(qint64 type);
    qint64 textBoxType() const { return m_textBoxType; }
    QString addressTabStr() const { return m_addressTabStr; }
    void setPostnetBarcodeWidth(double width) { m_postnetBarcodeWidth = width; }
    double postnetBarcodeWidth() const { return m_postnetBarcodeWidth; }
    void setTextIsLocked(bool flag) { m_textIsLocked = flag; }
    bool textIsLocked() const { return m_textIsLocked; }
    void forceDrawTextOutline(bool flag) { m_forceDrawTextOutline = flag; }
    bool forcesDrawTextOutline() const { return m_forceDrawTextOutline; }
    void setLabelIndexForNewTextEditor(qint64 index) { m_labelIndexForNewTextEditor = index; }
    qint64 labelIndexForNewTextEditor() const { return m_labelIndexForNewTextEditor; }
    double recipientTextHeight() const { return m_textBoxType == 2 ? m_recipientTextHeight : 0.0; }

    QVariantList &shrinkMultipliers();
    QVariantList &expandMultipliers();
    void removeMultipliers();

    // ---- Text on a circle or spiral ----

    void setIsCurved(bool flag) { m_isCurved = flag; }  // plain store
    bool isCurved() const { return m_isCurved; }
    void setIsSpiral(bool flag);
    bool isSpiral() const { return m_isSpiral; }
    void setDrawsOnInsideOfCurve(bool flag);
    bool drawsOnInsideOfCurve() const { return m_drawsOnInsideOfCurve; }
    void setCurveStartingAngle(qint64 degrees);
    qint64 curveStartingAngle() const { return m_curveStartingAngle; }
    void setSpiralRate(double rate);
    double spiralRate() const { return m_spiralRate; }

    // ---- Linked text flow ----

    qint64 multitextContainerIndex() const { return m_multitextContainerIndex; }
    bool isLinked() const { return m_multitextContainerIndex >= 0; }
    // Joins the document's flow as container number index; with createContainer a new container of
    // the box's size (and with createTextView an editor on it, placed over the box in view) is put into
    // the flow at that number, or after the last container when the number lies beyond it.
    void setMultitextContainerIndex(qint64 index, bool createContainer, bool createTextView = false,
                                    ASEditingHost *view = nullptr);
    // The document's shared storage of the flow and its layout over the boxes; null while the document
    // keeps none.
    TextStorage *multitextStorage() const;
    LayoutManager *multitextLayoutManager() const;
    // The box's container of the flow, given the box's size; null for a standalone box and while the
    // flow has no container of that number.
    TextContainer *multitextContainer() const;
    // The part of the flow's text laid out in the box's container; the last box of the flow also holds
    // the text that fits into no box. Empty without a container.
    AttributedString multitextShare() const;

    // ---- Merge fields and edited texts ----

    // The fields that share a character with the range, each whole, in text order.
    QList<TextRange> fieldsOverlappingRange(TextRange range) const;
    // FieldRolloverRecord dictionaries, computed on first request; null without text.
    const QVariantList *fieldRolloverArray();
    void resetFieldRolloverArray() { m_fieldRolloverArray.reset(); }
    // EditedTextEntry dictionaries; shared with copies of the box, as the list is handed on as is.
    void setEditedTextArray(const std::shared_ptr<QVariantList> &array) { m_editedTextArray = array; }
    std::shared_ptr<QVariantList> editedTextArray() const { return m_editedTextArray; }
    // Keys of an EditedTextEntry, and of the user info of EditedTextSavedNotification.
    static const QString EditedTextKey;             // "EditedText": the text
    static const QString EditedTextContactUIDKey;   // "EditedTextContactUID": the contact it is for
    static const QString EditedTextLabelIndexKey;   // "EditedTextLabelIndex": or the label it is for
    static const QString EditedTextArrayIndexKey;   // "EditedTextArrayIndex": the entry's index (user info)
    // With a text: files it for the contact, or, with a null contact, under labelIndexForNewTextEditor.
    // Without one: looks up the text filed for the contact or that label. Either way the label index
    // goes back to −1 and EditedTextSavedNotification is posted with the text and its entry's index
    // (an empty user info when nothing was found).
    void setEditedText(const std::optional<AttributedString> &text, const QString &contactUID);
    // The text of the first entry for the contact (a non-null contactUID), or else of the first entry
    // whose label index, as a 32-bit number, is labelIndex; *arrayIndex gets its index, −1 for none.
    std::optional<AttributedString> editedTextForLabelIndex(qint64 labelIndex, const QString &contactUID,
                                                            qint64 *arrayIndex = nullptr) const;
    // Replaces the text of one entry; an index past the list changes nothing.
    void updateEditedText(const AttributedString &text, quint64 arrayIndex);
    void setAddressIndexArray(const std::optional<QVariantList> &array) { m_addressIndexArray = array; }
    std::optional<QVariantList> addressIndexArray() const { return m_addressIndexArray; }

    // ---- Geometry ----

    virtual QSizeF minSize() const { return QSizeF(MinWidth, MinHeight); }
    virtual QSizeF maxSize() const { return QSizeF(MaxExtent, MaxExtent); }
    void setBounds(const QRectF &bounds) override;
    // The size the text needs wrapped at width: one point wider than the used width, never below minSize.
    QSizeF requiredSize(double width) const;
    void makeNaturalSize() override;
    QSizeF blockAlignmentDelta() const;
    QRectF shadowDrawingBoundsWithHandles(bool withHandles) const override;
    // The type tab standing on the top edge of an address-type box; zero for box type 0.
    QRectF textTabBounds() const;
    BezierPath shapeBezierPath() const override;
    BezierPath bezierPath() const override;
    // The paragraph alignment common to the whole text (0 left, 1 right, 2 centred, 3 justified), with
    // natural alignment resolved by the writing direction; 0 without text, −2 when paragraphs differ.
    qint64 textAlignment() const;

    // ---- Editing ----

    void startEditingWithEvent(QMouseEvent *event, ASEditingHost *view, bool selectContents) override;
    void setupEditor(TextView *editor, ASEditingHost *view);
    void endEditingInView(ASEditingHost *view) override;
    TextView *textEditor() const;

    // Editor delegate.
    bool textViewShouldChangeTextInRange(TextView *view, TextRange range, const QString &replacement) override;
    TextRange textViewWillChangeSelection(TextView *view, TextRange oldRange, TextRange newRange) override;
    void textDidChange(TextView *editor) override;
    UndoManager *undoManagerForTextView(TextView *view) override;

    // A new editor: a text view owning a layout manager with one container of 1e6 × 1e6, no background,
    // undo and graphics import allowed. The caller owns the view (and so all three).
    // Made by view when there is one (the canvas makes editors that keep merge fields whole).
    static TextView *newTextEditor(ASEditingHost *view);
    // Process-wide editor state, for the canvas and for tests.
    static TextView *sharedTextEditor();
    static bool sharedTextEditorInUse();
    static LayoutManager *sharedMeasuringLayoutManager();

    // ---- Drawing ----

    void drawInView(QPainter *painter, const ASDrawContext &context, bool isSelected) override;
    // The first line's letters filled with the fill image (composed for a drawing at `zoom`) or the
    // gradient.
    void drawFillImageForGlyphRange(QPainter *painter, TextRange glyphRange, LayoutManager *layoutManager,
                                    TextStorage *text, double zoom);
    void drawTab(QPainter *painter);

    // ---- Hooks filled by the curved-text and shape-outline layouts ----

    // Draws the glyphs of g one by one on a circle (a spiral when isSpiral) about the box's centre,
    // laid out in the container on unbounded lines, which breaks them only at line breaks; the
    // container gets its size back afterwards. The circle's radius is half the box's smaller side
    // plus the depth of the text below each glyph's baseline, so further lines stand nearer the
    // centre; each glyph of a spiral stands closer by (radius / end of g × spiralRate × 0.9). The
    // first glyph stands at curveStartingAngle (270: left of the centre); inside text runs
    // anticlockwise on the page with its tops to the centre, outside text clockwise.
    virtual void drawCurvedGlyphs(QPainter *painter, LayoutManager *layoutManager, TextContainer *container,
                                  TextRange glyphRange);
    // The glyph outlines of the text set along the shape's outline (TextOnPath), the outline taken
    // inside the bounds by the height of one line of the text; empty without text.
    virtual BezierPath textOnOutlineBezierPath() const;

protected:
    GraphicPtr newGraphicOfSameClass() const override;

    // Fields in their declared order.
    std::unique_ptr<TextStorage> m_contents;           // own text; null until text is first set
    QPointer<TextView> m_editor;                       // not owned; null when not editing
    quint64 m_textResizeMask = 0;
    std::optional<QVariantList> m_shrinkMultipliers;   // made empty on first request
    std::optional<QVariantList> m_expandMultipliers;
    QColor m_backgroundColor;
    bool m_drawsBackgroundColor = false;
    qint64 m_horizontalAlignment = 0;
    qint64 m_verticalAlignment = 0;
    double m_postnetBarcodeWidth = 0.0;
    QSizeF m_blockAlignmentDelta;
    double m_recipientTextHeight = 0.0;
    qint64 m_multitextContainerIndex = -1;
    std::optional<QVariantList> m_fieldRolloverArray;  // cache; empty optional when not computed
    qint64 m_textBoxType = 0;
    QString m_addressTabStr;
    qint64 m_labelIndexForNewTextEditor = -1;
    std::shared_ptr<QVariantList> m_editedTextArray;
    std::optional<QVariantList> m_addressIndexArray;
    bool m_textIsLocked = true;
    bool m_forceDrawTextOutline = false;
    bool m_drawAddressPopup = false;
    bool m_isCurved = false;
    bool m_isSpiral = false;
    bool m_drawsOnInsideOfCurve = false;
    qint64 m_curveStartingAngle = 270;
    double m_spiralRate = 0.2;

    // Attaches a storage to the shared measuring layout manager for the life of the object and
    // detaches it again (giving back whatever an enclosing operation had attached).
    class MeasuringAttachment
    {
    public:
        explicit MeasuringAttachment(TextStorage *storage);
        ~MeasuringAttachment();
        MeasuringAttachment(const MeasuringAttachment &) = delete;
        MeasuringAttachment &operator=(const MeasuringAttachment &) = delete;
        LayoutManager *manager() const { return m_manager; }
        TextContainer *container() const;

    private:
        LayoutManager *m_manager;
        TextStorage *m_previous;
    };

private:
    TextStorage *makeOwnStorage();
    void contentsChanged();
    static QFont scaledFont(const QFont &font, double factor);
    static std::optional<double> scaledKerning(const QVariant &kern, double factor, bool ignoreStandardKerning);
    static void releaseSharedTextEditor();
    QString tabLabel() const;
    AttributedString tabLabelText() const;
    // Turn and mirrors of the box about its centre; nothing when it has neither.
    std::optional<QTransform> boxTransform() const;
    void drawOutline(QPainter *painter, const ASDrawContext &context, bool isSelected, BezierPath outline);
    void drawText(QPainter *painter, const ASDrawContext &context);
    double blockAlignedX(LayoutManager *manager, TextContainer *container, TextStorage *text) const;
    void drawMultitextBadge(QPainter *painter, const ASDrawContext &context);

    // Set while the box edits into a storage that was made for the editing; see endEditingInView.
    bool m_storageMadeForEditing = false;
};
