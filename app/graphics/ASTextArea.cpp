#include "ASTextArea.h"

#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"

const QString ASTextArea::StartEditingTextNotification = QStringLiteral("ASStartEditingText");
const QString ASTextArea::EndEditingTextNotification = QStringLiteral("ASEndEditingTextNotification");
const QString ASTextArea::StartEditingMultitextNotification = QStringLiteral("ASStartEditingMultitextNotification");
const QString ASTextArea::EndEditingMultitextNotification = QStringLiteral("ASEndEditingMultitextNotification");
const QString ASTextArea::MultitextBoundsChangeNotification = QStringLiteral("ASMultitextBoundsChangeNotification");
const QString ASTextArea::EditedTextSavedNotification = QStringLiteral("EditedTextSaved");
const QString ASTextArea::RegularTextPlaceholderType = QStringLiteral("RegularText");
const QString ASTextArea::MergeFieldAttributeName = QStringLiteral("ASMergeField");

ASTextArea::ASTextArea()
{
    m_backgroundColor = Qt::white;
    m_gFlags.drawsStroke = 0;
}

ASTextArea::~ASTextArea() = default;

GraphicPtr ASTextArea::newGraphicOfSameClass() const
{
    return std::make_shared<ASTextArea>();
}

GraphicPtr ASTextArea::copy() const { return ASGraphic::copy(); }
TextStorage *ASTextArea::contents() const { return isLinked() ? nullptr : m_contents.get(); }
void ASTextArea::setContents(const AttributedString &) {}
void ASTextArea::setContents(const QString &) {}
AttributedString ASTextArea::attributedContents() const { return m_contents ? m_contents->attributedString() : AttributedString(); }
void ASTextArea::setGraphicAlpha(double alpha) { ASGraphic::setGraphicAlpha(alpha); }
void ASTextArea::adjustFontSizeInString(AttributedString &, double) {}
void ASTextArea::adjustKerningInString(AttributedString &, double, bool) {}
void ASTextArea::adjustFontSizeInString(TextStorage &, double) {}
void ASTextArea::adjustKerningInString(TextStorage &, double, bool) {}
void ASTextArea::scaleOtherSettingsByFactor(double) {}
void ASTextArea::setBackgroundColor(const QColor &color) { m_backgroundColor = color; }
void ASTextArea::setDrawsBackgroundColor(bool flag) { m_drawsBackgroundColor = flag; }
void ASTextArea::setTextResizeMask(quint64 mask) { m_textResizeMask = mask; }
void ASTextArea::setTextBlockHorizontalAlignment(qint64 a) { m_horizontalAlignment = a; }
void ASTextArea::setTextBlockVerticalAlignment(qint64 a) { m_verticalAlignment = a; }
void ASTextArea::setTextBoxType(qint64 type) { m_textBoxType = type; m_addressTabStr.clear(); }
QVariantList &ASTextArea::shrinkMultipliers() { if (!m_shrinkMultipliers) m_shrinkMultipliers.emplace(); return *m_shrinkMultipliers; }
QVariantList &ASTextArea::expandMultipliers() { if (!m_expandMultipliers) m_expandMultipliers.emplace(); return *m_expandMultipliers; }
void ASTextArea::removeMultipliers() {}
void ASTextArea::setIsSpiral(bool flag) { m_isSpiral = flag; }
void ASTextArea::setDrawsOnInsideOfCurve(bool flag) { m_drawsOnInsideOfCurve = flag; }
void ASTextArea::setCurveStartingAngle(qint64 d) { m_curveStartingAngle = d; }
void ASTextArea::setSpiralRate(double r) { m_spiralRate = r; }
void ASTextArea::setMultitextContainerIndex(qint64 index, bool, bool, ASGraphicView *) { m_multitextContainerIndex = index; }
LayoutManager *ASTextArea::multitextLayoutManager() const { return nullptr; }
QList<TextRange> ASTextArea::fieldsOverlappingRange(TextRange) const { return {}; }
const QVariantList *ASTextArea::fieldRolloverArray() { return nullptr; }
void ASTextArea::setBounds(const QRectF &bounds) { ASGraphic::setBounds(bounds); }
void ASTextArea::setZoomFactor(double z) { ASGraphic::setZoomFactor(z); }
QSizeF ASTextArea::requiredSize(double) const { return minSize(); }
void ASTextArea::makeNaturalSize() {}
QSizeF ASTextArea::blockAlignmentDelta() const { return m_blockAlignmentDelta; }
QRectF ASTextArea::shadowDrawingBoundsWithHandles(bool w) const { return ASGraphic::shadowDrawingBoundsWithHandles(w); }
QRectF ASTextArea::textTabBounds() const { return {}; }
BezierPath ASTextArea::shapeBezierPath() const { return {}; }
BezierPath ASTextArea::bezierPath() const { return {}; }
qint64 ASTextArea::textAlignment() const { return 0; }
void ASTextArea::startEditingWithEvent(QMouseEvent *, ASGraphicView *, bool) {}
void ASTextArea::setupEditor(TextView *, ASGraphicView *) {}
void ASTextArea::endEditingInView(ASGraphicView *) {}
bool ASTextArea::textViewShouldChangeTextInRange(TextView *, TextRange, const QString &) { return true; }
TextRange ASTextArea::textViewWillChangeSelection(TextView *, TextRange, TextRange r) { return r; }
void ASTextArea::textDidChange(TextView *) {}
TextView *ASTextArea::newTextEditor() { return nullptr; }
TextView *ASTextArea::sharedTextEditor() { return nullptr; }
bool ASTextArea::sharedTextEditorInUse() { return false; }
LayoutManager *ASTextArea::sharedMeasuringLayoutManager() { return nullptr; }
void ASTextArea::drawInView(QPainter *p, ASGraphicView *v, bool s) { ASGraphic::drawInView(p, v, s); }
void ASTextArea::drawFillImageForGlyphRange(QPainter *, TextRange, LayoutManager *, TextStorage *) {}
void ASTextArea::drawTab(QPainter *) {}
void ASTextArea::drawCurvedGlyphs(QPainter *, LayoutManager *, TextContainer *, TextRange) {}
BezierPath ASTextArea::textOnOutlineBezierPath() const { return {}; }
TextStorage *ASTextArea::makeOwnStorage() { return nullptr; }
TextView *ASTextArea::textEditor() const { return m_editor; }
