/*
 * Lets the user preview, keep, tune and remove image effects on the selected graphics. Two fixed
 * tables drive it: one gives the kinds' sliders, extra rows and height, the other the chooser's
 * menu. Showing a selection loads masks if needed, selects the kind, lays out the rows, then fills
 * in the values from the first graphic. User actions read the controls, then edit the graphics
 * through applyEffectChange, which refreshes the controls after the first graphic. Two flags,
 * m_effectWasAdded and m_removeEffectWhenSwitching, tell a preview, which the next choice
 * replaces, from an effect that stays.
 */
#include "ASImageEffectsPanel.h"

#include "ASCompImageButton.h"
#include "ASEffectDictionary.h"
#include "ASGraphic.h"
#include "ASGraphicView.h"
#include "ASMasksLibrary.h"
#include "ASPanelDragStep.h"
#include "Alert.h"
#include "ColorWell.h"
#include "HUDLabel.h"
#include "HUDPopUpButton.h"
#include "HUDSlider.h"
#include "HUDTextField.h"
#include "HUDWindowController.h"
#include "LocalizedString.h"
#include "UndoManager.h"

#include <QFrame>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>
#include <QWidget>

#include <cmath>

namespace {

using KindInfo = ASImageEffectsPanel::KindInfo;
using Masks = ASImageEffectsPanel::Masks;
using Field1 = ASImageEffectsPanel::Field1;

// Shared by the add and remove buttons and the four mask buttons, so a change here restyles them
// together.
const QString kButtonImages = QStringLiteral("HUDSmCapLeft0|HUDSmMiddle0|HUDSmDividerRight0|HUDSmCapLeftH|HUDSmMiddleH|HUDSmDividerRightH");
// Marks chooser titles of kinds the graphic has. It is also read back: addAction looks for it in
// the current title, so the mark is state as well as decoration.
const QChar kBullet(0x2022);

// The kinds as the panel presents them, written once.
const KindInfo kKinds[] = {
    {0, 60, {}, false, Masks::None, false, Field1::Plain},
    {1, 60, {}, false, Masks::None, false, Field1::Plain},
    {2, 91, {"Intensity:"}, false, Masks::None, false, Field1::Plain},
    {3, 122, {"Intensity:"}, true, Masks::None, false, Field1::Plain},
    {4, 91, {"Intensity:"}, false, Masks::None, false, Field1::Plain},
    {5, 91, {"Size:"}, false, Masks::None, true, Field1::Plain},
    {6, 91, {"Size:"}, false, Masks::None, false, Field1::Plain},
    {7, 122, {"Resolution:"}, true, Masks::None, false, Field1::Plain},
    {8, 114, {"Size:", "Height:"}, false, Masks::None, true, Field1::MinusFifty},
    {9, 137, {"Size:", "Sharpness:", "Angle:"}, false, Masks::None, false, Field1::Plain},
    {10, 60, {}, false, Masks::None, false, Field1::Plain},
    {11, 114, {"Amount:", "Angle:"}, false, Masks::None, false, Field1::Plain},
    {12, 91, {"Amount:"}, false, Masks::None, true, Field1::Plain},
    {13, 114, {"Size:", "Angle:"}, false, Masks::None, false, Field1::Plain},
    {14, 91, {"Size:"}, false, Masks::None, true, Field1::Plain},
    {15, 114, {"Size:", "Scale:"}, false, Masks::None, true, Field1::Plain},
    {16, 114, {"Size:", "Angle:"}, false, Masks::None, true, Field1::MinusFifty},
    {17, 114, {"Size:", "Angle:"}, false, Masks::None, true, Field1::MinusFifty},
    {18, 91, {"Size:"}, false, Masks::None, false, Field1::Plain},
    {19, 91, {"Size:"}, false, Masks::None, false, Field1::Plain},
    {20, 114, {"Size:", "Intensity:"}, false, Masks::None, false, Field1::Plain},
    {21, 114, {"Size:", "Intensity:"}, false, Masks::None, false, Field1::Plain},
    {22, 91, {"Intensity:"}, false, Masks::None, false, Field1::Plain},
    {24, 91, {"Amount:"}, false, Masks::None, false, Field1::Plain},
    {25, 137, {"Size:", "Rotate:", "Zoom:"}, false, Masks::None, false, Field1::Turn},
    {26, 114, {"Count:", "Angle:"}, false, Masks::None, true, Field1::Turn},
    {27, 114, {"Size:", "Angle:"}, false, Masks::None, true, Field1::Turn},
    {28, 114, {"Size:", "Sharpness:"}, false, Masks::None, true, Field1::Plain},
    {29, 212, {"Size:", "Ray Length:", "Ray Angle:", "Ray Opacity:", "Ray Width:"}, true, Masks::None, true, Field1::Plain},
    {30, 212, {"Size:", "Halo Width:", "Halo Overlap:", "Intensity:", "Contrast:"}, true, Masks::None, true, Field1::Plain},
    {31, 96, {}, false, Masks::None, false, Field1::Plain},
    {32, 96, {}, false, Masks::None, false, Field1::Plain},
    {33, 172, {"Size:", "Softness:"}, false, Masks::ShapesAndLibrary, true, Field1::Plain},
    {34, 172, {"Size:", "Softness:"}, false, Masks::ShapesAndLibrary, true, Field1::Plain},
    {35, 172, {"Size:", "Blur:"}, false, Masks::FourShapes, true, Field1::Plain},
};

// The kind chooser's items in menu order: headings (tag 9999) and kinds. Kind 5 is never offered,
// nor the perspective (the Dimensions panel's).
struct ChooserItem {
    // Either an effect kind, 0 for no effect, or DisabledTag for a heading. It is stored as the
    // item's user data, which is how kinds are found again whatever their place in the menu.
    int tag;
    // A key into the "HUD Image Effect Names" strings, not the text shown.
    const char *title;
};
// The order here is only the menu's. Kinds are looked up by tag, so entries can move freely, but a
// kind listed here also needs a row in kKinds, or it gets no sliders and no height of its own.
const ChooserItem kChooser[] = {
    {0, "No Effect"},
    {ASImageEffectsPanel::DisabledTag, "Color"},
    {1, "Invert"}, {2, "Sepia"}, {3, "Tint"}, {4, "Posterize"}, {7, "Edge Work"}, {22, "Edges"}, {31, "White Point"},
    {ASImageEffectsPanel::DisabledTag, "Distortion"},
    {8, "Bump"}, {13, "Circular Wrap"}, {14, "Hole"}, {15, "Pinch"}, {16, "Twirl"}, {17, "Vortex"},
    {ASImageEffectsPanel::DisabledTag, "Stylize"},
    {6, "Crystallize"}, {9, "Dot Screen"}, {18, "Pointillize"}, {19, "Pixellate"}, {28, "Circular Screen"},
    {20, "Bloom"}, {21, "Gloom"}, {10, "Noise Reduction"},
    {ASImageEffectsPanel::DisabledTag, "Blur"},
    {24, "Blur"}, {11, "Motion Blur"}, {12, "Zoom Blur"},
    {ASImageEffectsPanel::DisabledTag, "Tile"},
    {25, "Op Tile"}, {26, "Kaleidoscope"}, {27, "Triangle Tile"},
    {ASImageEffectsPanel::DisabledTag, "Light"},
    {29, "Star Shine"}, {30, "Halo"},
    {ASImageEffectsPanel::DisabledTag, "Mask"},
    {33, "Black Mask"}, {34, "Clear Mask"}, {35, "Soft Mask"},
};

// The eight built-in mask shapes' title keys ("HUD Mask Names").
const std::array<const char *, 8> kShapes = {"Oval", "Rectangle", "Circle", "Square", "Diamond", "Rounded Rectangle",
                                             "Triangle", "Right Triangle"};

// Label keys from kKinds pass through here when a row is laid out, so the table itself holds
// untranslated text.
QString effectLabel(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("HUD Image Effect Labels"));
}

QString maskName(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("HUD Mask Names"));
}

// Removes one leading bullet and space, and returns other titles unchanged. Titles are stripped
// before they are marked again, so repeated refreshes do not pile up bullets.
QString withoutBullet(const QString &title)
{
    const QString prefix = QString(kBullet) + QLatin1Char(' ');
    return title.startsWith(prefix) ? title.mid(prefix.size()) : title;
}

// An unknown kind, and kind 0, count as not being a mask.
bool isMaskKind(qint64 kind)
{
    const KindInfo *info = ASImageEffectsPanel::kindInfo(kind);
    return info && info->masks != Masks::None;
}

// The last effect that is not the perspective.
qint64 lastEffectIndexOtherThanPerspective(const ASGraphic &g)
{
    // Walks from the end so that the first match is the last effect. Callers rely on -1 when the
    // graphic has no effect or just a perspective.
    for (qint64 i = g.numEffects() - 1; i >= 0; --i) {
        const QVariantMap *effect = g.effectDictionaryAtIndex(i);
        if (effect && EffectDictionary::kindOf(*effect) != ASImageEffectsPanel::PerspectiveKind)
            return i;
    }
    return -1;
}

// Adds the effect with its four locations unset and no valid colour. Callers that pass no
// modifiers get 65535 in all six places; addAction passes the slider values instead.
void addDefaultEffect(ASGraphic &g, qint64 kind, const std::array<qint64, 6> &modifiers = {65535, 65535, 65535, 65535, 65535, 65535})
{
    const QPointF unset(EffectDictionary::DefaultLocationX, 0);
    g.addEffect(kind, modifiers[0], modifiers[1], modifiers[2], modifiers[3], modifiers[4], modifiers[5], unset, unset, unset,
                unset, QColor(), false);
}

// The built-in shapes' menu pictures, drawn as the mask draws them: white on dark.
QPixmap shapePicture(int shape)
{
    // Matches the 24 by 24 icon size that makeView gives the shape chooser.
    QPixmap picture(24, 24);
    picture.fill(QColor(40, 40, 40));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // The case numbers are the indexes of kShapes and also the shape tags stored in modifier 5, so
    // the orders must stay in step. The default case draws shape 7, the right triangle.
    switch (shape) {
    case 0: painter.drawEllipse(QRectF(2, 5, 20, 14)); break;
    case 1: painter.drawRect(QRectF(2, 5, 20, 14)); break;
    case 2: painter.drawEllipse(QRectF(3, 3, 18, 18)); break;
    case 3: painter.drawRect(QRectF(3, 3, 18, 18)); break;
    case 4: painter.drawPolygon(QPolygonF({QPointF(12, 2), QPointF(22, 12), QPointF(12, 22), QPointF(2, 12)})); break;
    case 5: painter.drawRoundedRect(QRectF(2, 5, 20, 14), 4, 4); break;
    case 6: painter.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(22, 21), QPointF(2, 21)})); break;
    default: painter.drawPolygon(QPolygonF({QPointF(2, 3), QPointF(22, 21), QPointF(2, 21)})); break;
    }
    return picture;
}

// Fits the picture inside 24 by 24 without distorting it; a null image yields a null pixmap, so
// the menu entry has just its name.
QPixmap pixmapFromImage(const QImage &image)
{
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

ASImageEffectsPanel::ASImageEffectsPanel(QObject *parent) : ASInspectorPanel(9, parent) {}

ASImageEffectsPanel::~ASImageEffectsPanel() = default;

// Searches by number because kinds are not table positions: 23 has no row, so kind 24 sits at
// index 23. The result points into the static table and stays valid; it is null for a kind without
// a row, which callers must check.
const ASImageEffectsPanel::KindInfo *ASImageEffectsPanel::kindInfo(qint64 kind)
{
    for (const KindInfo &info : kKinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

// Converts the second modifier from its stored 0 to 100 scale to the number displayed beside the
// slider; the stored value is not touched. An unknown kind shows the value as it is.
qint64 ASImageEffectsPanel::field1Value(qint64 kind, qint64 modifier1)
{
    const KindInfo *info = kindInfo(kind);
    switch (info ? info->field1 : Field1::Plain) {
    case Field1::MinusFifty:
        // Centres the scale on zero: 0 shows as −50, 50 as 0 and 100 as 50.
        return modifier1 - 50;
    case Field1::Turn:
        // Spreads 0 to 100 over a full turn in degrees: 0 gives −180, 50 gives 0, 75 gives 90.
        // Fractions are cut towards zero, so 33 gives −61.2 and shows −61.
        return qint64(std::trunc(double(modifier1) * 3.6 - 180.0));
    default:
        return modifier1;
    }
}

// Returns size first, then softness, for a built-in shape. Library masks do not come through here,
// as they bring their own softness.
std::pair<qint64, qint64> ASImageEffectsPanel::maskShapeDefaults(qint64 kind, int shape)
{
    // Shapes 0 and 2 are the oval and the circle. A black oval starts at size 65 and softness 50,
    // a black diamond at 90 and 20.
    const bool round = shape == 0 || shape == 2;
    if (kind == EffectDictionary::BlackMaskKind)
        return round ? std::pair<qint64, qint64>{65, 50} : std::pair<qint64, qint64>{90, 20};
    if (kind == EffectDictionary::TransparentMaskKind)
        return round ? std::pair<qint64, qint64>{60, 20} : std::pair<qint64, qint64>{85, 15};
    // The remaining mask kind, the soft mask, starts the same for all shapes.
    return {35, 30};
}

// Gives 0 when there is nothing to show, which is also the tag of "No Effect", so the result can
// go straight to selectKind.
qint64 ASImageEffectsPanel::shownKind(const ASGraphic &g)
{
    const qint64 index = lastEffectIndexOtherThanPerspective(g);
    const QVariantMap *effect = index >= 0 ? g.effectDictionaryAtIndex(index) : nullptr;
    return effect ? EffectDictionary::kindOf(*effect) : 0;
}

QWidget *ASImageEffectsPanel::makeView()
{
    // Must exist before the slider rows are built, since each slider is registered with it below.
    // The undo manager is fetched through the lambda when needed instead of being stored here.
    m_dragStep = new ASPanelDragStep([this] { return undoManager(); }, this);
    auto *view = new QWidget;
    view->resize(PanelWidth, 40);

    m_imageEffectPopup = new HUDPopUpButton(false, view);
    m_imageEffectPopup->setGeometry(8, 6, 124, 22);
    auto *model = new QStandardItemModel(m_imageEffectPopup);
    for (const ChooserItem &item : kChooser) {
        auto *row = new QStandardItem(LocalizedString(QString::fromLatin1(item.title), QStringLiteral("HUD Image Effect Names")));
        // Qt::UserRole is the role that findData, currentData and itemData use by default, so
        // selectKind and selectedKind depend on it.
        row->setData(item.tag, Qt::UserRole);
        // Headings carry the tag that keeps them disabled.
        if (item.tag == DisabledTag)
            row->setEnabled(false);
        model->appendRow(row);
    }
    m_imageEffectPopup->setModel(model);
    m_imageEffectPopup->setCurrentIndex(0);
    // The activated signal comes from user choices and not from setCurrentIndex, so showing a
    // selection does not run kindAction and edit the graphic.
    connect(m_imageEffectPopup, &QComboBox::activated, this, [this] { kindAction(); });

    const auto makeButton = [this, view](const QString &title, int x, int y, int w) {
        auto *button = new ASCompImageButton(view);
        button->setComponentImageString(kButtonImages);
        button->setText(title);
        button->setTitleColor(Qt::white);
        button->setGeometry(x, y, w, 20);
        return button;
    };
    m_addEffectButton = makeButton(QStringLiteral("+"), 138, 7, 26);
    connect(m_addEffectButton, &QAbstractButton::clicked, this, [this] { addAction(); });
    m_removeEffectButton = makeButton(QStringLiteral("\u2212"), 166, 7, 26);
    connect(m_removeEffectButton, &QAbstractButton::clicked, this, [this] { removeAction(); });
    m_dividerLine = new QFrame(view);
    m_dividerLine->setGeometry(8, 31, PanelWidth - 16, 1);
    m_dividerLine->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 70);"));

    m_imageEffectColorView = new QWidget(view);
    m_imageEffectColorView->setGeometry(0, 34, PanelWidth, 26);
    auto *colourLabel = new HUDLabel(effectLabel("Color:"), m_imageEffectColorView);
    colourLabel->setGeometry(8, 5, 70, 16);
    m_imageEffectColor = new ColorWell(m_imageEffectColorView);
    m_imageEffectColor->setGeometry(80, 2, 44, 22);
    connect(m_imageEffectColor, &ColorWell::activated, this, [this] { colorAction(); });

    m_imageEffectPopup0View = new QWidget(view);
    m_imageEffectPopup0View->setGeometry(0, 34, PanelWidth, 32);
    m_imageEffectPopup0 = new HUDPopUpButton(false, m_imageEffectPopup0View);
    m_imageEffectPopup0->setGeometry(26, 4, 92, 22);
    m_imageEffectPopup0->setIconSize(QSize(24, 24));
    // Starts with the four shapes that all mask kinds offer; loadMasksForEffect appends the others
    // when a kind needs them. Their pictures are set once the library has been read.
    for (int shape = 0; shape < 4; ++shape)
        m_imageEffectPopup0->addItem(maskName(kShapes[size_t(shape)]), shape);
    connect(m_imageEffectPopup0, &QComboBox::activated, this, [this] { maskShapeAction(); });
    m_maskEffectLeftButton = new ASCompImageButton(m_imageEffectPopup0View);
    m_maskEffectRightButton = new ASCompImageButton(m_imageEffectPopup0View);
    m_maskEffectReverseButton = new ASCompImageButton(m_imageEffectPopup0View);
    m_maskEffectRotateButton = new ASCompImageButton(m_imageEffectPopup0View);
    const std::array<std::pair<ASCompImageButton *, QString>, 4> maskButtons = {{
        {m_maskEffectLeftButton, QStringLiteral("\u25C0")}, {m_maskEffectRightButton, QStringLiteral("\u25B6")},
        {m_maskEffectReverseButton, QStringLiteral("\u25D0")}, {m_maskEffectRotateButton, QStringLiteral("\u21BB")}}};
    // The left arrow sits before the chooser, which spans 26 to 118; the other three buttons
    // follow it.
    const int xs[] = {4, 120, 146, 172};
    for (size_t i = 0; i < maskButtons.size(); ++i) {
        maskButtons[i].first->setComponentImageString(kButtonImages);
        maskButtons[i].first->setText(maskButtons[i].second);
        maskButtons[i].first->setTitleColor(Qt::white);
        maskButtons[i].first->setGeometry(xs[i], 5, i < 2 ? 20 : 24, 20);
    }
    connect(m_maskEffectLeftButton, &QAbstractButton::clicked, this, [this] { maskStepAction(-1); });
    connect(m_maskEffectRightButton, &QAbstractButton::clicked, this, [this] { maskStepAction(1); });
    connect(m_maskEffectReverseButton, &QAbstractButton::clicked, this, [this] { maskReverseAction(); });
    connect(m_maskEffectRotateButton, &QAbstractButton::clicked, this, [this] { maskRotateAction(); });

    // Row r edits modifier r for the whole life of the panel; changing kinds merely renames, moves
    // and hides rows. No kind in the table names a sixth row.
    for (int r = 0; r < 6; ++r) {
        auto *row = new QWidget(view);
        row->setGeometry(0, 34 + 23 * r, PanelWidth, 23);
        m_labels[size_t(r)] = new HUDLabel(row);
        m_labels[size_t(r)]->setGeometry(8, 3, 70, 16);
        m_sliders[size_t(r)] = new HUDSlider(row);
        m_sliders[size_t(r)]->setGeometry(78, 0, 80, 22);
        m_sliders[size_t(r)]->setDoubleRange(0, 100);
        // Captures r by value, since the connection outlives the loop variable.
        connect(m_sliders[size_t(r)], &HUDSlider::activated, this, [this, r] { sliderAction(r); });
        m_dragStep->watch(m_sliders[size_t(r)]);
        m_fields[size_t(r)] = new HUDTextField(row);
        m_fields[size_t(r)]->setGeometry(162, 1, 32, 19);
        // The fields are displays, not inputs: values change through the sliders, and the fields
        // take no focus.
        m_fields[size_t(r)]->setReadOnly(true);
        m_fields[size_t(r)]->setFocusPolicy(Qt::NoFocus);
        m_sliderRows[size_t(r)] = row;
    }
    // Hides the rows and buttons that belong to an effect, which would otherwise appear together
    // with the view before a selection arrives.
    updateModifierNamesForEffect(0);
    return view;
}

// Returns 0 for a heading and before the view exists, as well as for "No Effect". A caller for
// which these differ has to look at the tag itself, as kindAction does.
qint64 ASImageEffectsPanel::selectedKind() const
{
    if (!m_imageEffectPopup || m_imageEffectPopup->currentIndex() < 0)
        return 0;
    const int tag = m_imageEffectPopup->currentData().toInt();
    return tag == DisabledTag ? 0 : tag;
}

// Moves the chooser without applying anything. If the kind is not offered it returns false and
// leaves the current choice alone.
bool ASImageEffectsPanel::selectKind(qint64 kind)
{
    if (!m_imageEffectPopup)
        return false;
    const int index = m_imageEffectPopup->findData(int(kind));
    if (index < 0)
        return false;
    m_imageEffectPopup->setCurrentIndex(index);
    return true;
}

void ASImageEffectsPanel::showSelection(const GraphicList &selection)
{
    if (!m_imageEffectPopup)
        return;
    // Takes the first graphic without testing for one, so the selection must not be empty.
    const ASGraphic &g = *selection.first();
    const qint64 kind = shownKind(g);
    // The order matters from here: the mask menu must hold its items before a shape can be looked
    // up in it, and the layout must be set before the values, because updateControlsForGraphic
    // asks whether the mask row is hidden.
    if (kind != 0)
        loadMasksForEffect(kind);
    selectKind(kind);
    updateModifierNamesForEffect(kind);
    updateControlsForGraphic(g);
    setHeightForEffect(kind);
}

// Touches layout and labels only, not values. For kind 0 it hides the add and remove buttons, the
// divider and the slider rows.
void ASImageEffectsPanel::updateModifierNamesForEffect(qint64 kind)
{
    const KindInfo *info = kindInfo(kind);
    const bool mask = info && info->masks != Masks::None;
    m_addEffectButton->setVisible(kind != 0);
    m_removeEffectButton->setVisible(kind != 0);
    // Kinds 1 and 10 have nothing beneath the line: no colour, mask or slider rows.
    m_dividerLine->setVisible(kind != 0 && kind != 1 && kind != 10);
    m_imageEffectColorView->setVisible(info && info->colour);
    m_imageEffectPopup0View->setVisible(mask);
    // Rows go below the colour or mask row.
    const int top = 34 + (info && info->colour ? 26 : 0) + (mask ? 32 : 0);
    // For example, kind 29 has a colour row, so its rows start at 34 + 26 = 60 and its fifth lies
    // at 152. A mask kind starts at 34 + 32 = 66.
    for (int r = 0; r < 6; ++r) {
        const char *key = info ? info->labels[size_t(r)] : nullptr;
        m_sliderRows[size_t(r)]->setVisible(key != nullptr);
        if (key)
            m_labels[size_t(r)]->setText(effectLabel(key));
        m_sliderRows[size_t(r)]->move(0, top + 23 * r);
    }
}

void ASImageEffectsPanel::setHeightForEffect(qint64 kind)
{
    const KindInfo *info = kindInfo(kind);
    // A kind without a table row keeps the present height.
    if (!info)
        return;
    QWidget *panel = view();
    // The table gives the height of the whole window, so the title bar is taken off to get the
    // view's.
    const int height = info->windowHeight - HUDWindowController::TitleBarHeight;
    // The host is told only of a real change, and there may be no host yet.
    if (panel->height() != height) {
        panel->resize(PanelWidth, height);
        if (host())
            host()->panelHeightChanged(this);
    }
}

// Fills the controls from the effect of the chosen kind, which need not be the graphic's last. If
// the graphic lacks that kind, the sliders go to 0. Both layout and mask menu should already suit
// the kind.
void ASImageEffectsPanel::updateControlsForGraphic(const ASGraphic &g)
{
    const qint64 k = selectedKind();
    std::array<qint64, 6> m{};
    QColor colour;
    if (lastEffectIndexOtherThanPerspective(g) >= 0) {
        const qint64 index = g.indexOfEffect(k);
        if (const QVariantMap *effect = index >= 0 ? g.effectDictionaryAtIndex(index) : nullptr) {
            m = EffectDictionary::modifiersOf(*effect);
            colour = EffectDictionary::colorOf(*effect);
        }
    }
    // Uses isHidden because it reports the row's own setting; isVisible would also be false while
    // the panel around it is closed.
    const bool maskShown = !m_imageEffectPopup0View->isHidden();
    for (int r = 0; r < 6; ++r) {
        // For masks, modifier 5 holds the shape's tag and not a slider value; it is shown in the
        // shape chooser below.
        if (r == 5 && maskShown)
            continue;
        m_sliders[size_t(r)]->setDoubleValue(double(m[size_t(r)]));
        const qint64 shown = r == 1 ? field1Value(k, m[1]) : m[size_t(r)];
        m_fields[size_t(r)]->setText(QString::number(shown));
    }
    // An effect without a stored colour leaves the well showing its last one.
    if (colour.isValid())
        m_imageEffectColor->setColor(colour);
    if (maskShown) {
        // Looked up by tag, as separators make menu positions differ from tags. A tag missing from
        // the menu leaves the choice unchanged.
        const int index = m_imageEffectPopup0->findData(int(m[5]));
        if (index >= 0)
            m_imageEffectPopup0->setCurrentIndex(index);
    }

    // Bullets: a kind the graphic has, except the preview on show.
    const bool preview = !m_effectWasAdded && m_removeEffectWhenSwitching;
    for (int i = 0; i < m_imageEffectPopup->count(); ++i) {
        const int tag = m_imageEffectPopup->itemData(i).toInt();
        // "No Effect" and the headings are never marked.
        if (tag == 0 || tag == DisabledTag)
            continue;
        QString title = withoutBullet(m_imageEffectPopup->itemText(i));
        const bool isPreview = preview && i == m_imageEffectPopup->currentIndex();
        if (g.indexOfEffect(tag) >= 0 && !isPreview)
            title = QString(kBullet) + QLatin1Char(' ') + title;
        m_imageEffectPopup->setItemText(i, title);
    }
    initializeEffectLocationInGraphics();
}

// Gives the selected graphics that have the chosen kind its centre knob, and sets the others to
// type 0 and index 0, which takes away a knob left by an earlier kind.
void ASImageEffectsPanel::initializeEffectLocationInGraphics()
{
    const qint64 k = selectedKind();
    const KindInfo *info = kindInfo(k);
    UndoManager *undo = undoManager();
    for (const GraphicPtr &g : selectedGraphics()) {
        const qint64 index = g->indexOfEffect(k);
        const bool knob = info && info->centreKnob && index >= 0;
        const qint64 type = knob ? 1 : 0;
        const qint64 effectIndex = knob ? index : 0;
        // Skips graphics already in the right state, which saves a redraw on each refresh of the
        // controls.
        if (g->effectLocationKnobType() == type && g->effectIndexForEffectKnob() == effectIndex)
            continue;
        // Which knob the canvas shows is the panel's state, not an edit of the page: no undo step.
        if (undo)
            undo->disableUndoRegistration();
        g->setEffectLocationKnobType(type, effectIndex);
        if (undo)
            undo->enableUndoRegistration();
        g->refreshGraphic(false);
    }
}

// The common path for the panel's edits. The controls are refreshed inside the change, right after
// the first graphic, so callers must read sliders, colour and titles beforehand: by the second
// graphic the controls may already show something else.
void ASImageEffectsPanel::applyEffectChange(const std::function<void(ASGraphic &)> &change)
{
    bool first = true;
    applyChange(QStringLiteral("Image Effect"), [&](ASGraphic &g) {
        change(g);
        if (first) {
            first = false;
            updateControlsForGraphic(g);
        }
    }, false);
}

// Selecting the kind from code does not emit activated, so kindAction is called directly.
void ASImageEffectsPanel::wasForcedOpen()
{
    // Mask Image asks for the transparent mask, as though the user had chosen it here.
    if (selectKind(EffectDictionary::TransparentMaskKind))
        kindAction();
}

// Works as a preview. On one graphic, choosing Sepia and then Tint replaces Sepia, because it was
// not kept. Pressing + keeps Tint, and choosing Bloom afterwards adds it beside Tint.
void ASImageEffectsPanel::kindAction()
{
    const qint64 k = selectedKind();
    const int chooserIndex = m_imageEffectPopup->currentIndex();
    // selectedKind reports a heading as 0, which below means removing the effects, so headings
    // must be stopped here.
    if (chooserIndex >= 0 && m_imageEffectPopup->itemData(chooserIndex).toInt() == DisabledTag)
        return;
    applyEffectChange([this, k](ASGraphic &g) {
        if (k == 0) {
            // Runs backwards so that a removal does not shift the indexes still to be visited. The
            // perspective survives, as it belongs to another panel.
            for (qint64 i = g.numEffects() - 1; i >= 0; --i) {
                const QVariantMap *effect = g.effectDictionaryAtIndex(i);
                if (effect && EffectDictionary::kindOf(*effect) != PerspectiveKind)
                    g.removeEffectAtIndex(i, false);
            }
            m_effectWasAdded = false;
        } else {
            // Drops the effect still on preview, taken to be the last one that is not the
            // perspective.
            if (!m_effectWasAdded && m_removeEffectWhenSwitching) {
                const qint64 preview = lastEffectIndexOtherThanPerspective(g);
                if (preview >= 0)
                    g.removeEffectAtIndex(preview, false);
            }
            m_effectWasAdded = false;
            // A kind already present is not added twice. It counts as kept, so looking at it and
            // moving on does not remove it.
            if (g.indexOfEffect(k) < 0)
                addDefaultEffect(g, k);
            else
                m_effectWasAdded = true;
        }
        m_removeEffectWhenSwitching = true;
    });
    loadMasksForEffect(k);
    setHeightForEffect(k);
    updateModifierNamesForEffect(k);
    // The refresh inside applyEffectChange ran with the previous kind's rows and mask menu, so the
    // values are filled in again now that both suit the new kind.
    if (const GraphicList selection = selectedGraphics(); !selection.isEmpty())
        updateControlsForGraphic(*selection.first());
}

// For most kinds this adds nothing to the graphic: the preview is there already, and clearing its
// status is what keeps it. The bullet then appears in the following refresh.
void ASImageEffectsPanel::addAction()
{
    const qint64 k = selectedKind();
    std::array<qint64, 6> values{};
    // Read before the change, because the refresh after the first graphic moves the sliders.
    for (int r = 0; r < 6; ++r)
        values[size_t(r)] = qint64(std::trunc(m_sliders[size_t(r)]->doubleValue()));
    const bool repeats = k == EffectDictionary::StarShineKind || k == EffectDictionary::LenticularHaloKind;
    // A bullet means the kind is already kept, so star shine and halo get another copy with the
    // sliders' values. Without one, the press just keeps the preview.
    const bool marked = m_imageEffectPopup->currentText().contains(kBullet);
    applyEffectChange([&](ASGraphic &g) {
        if (repeats && marked)
            addDefaultEffect(g, k, values);
        m_effectWasAdded = true;
        m_removeEffectWhenSwitching = false;
    });
}

// Removes one effect of the chosen kind, not all copies. Switching is then set to remove nothing,
// since no preview is left.
void ASImageEffectsPanel::removeAction()
{
    const qint64 k = selectedKind();
    const bool repeats = k == EffectDictionary::StarShineKind || k == EffectDictionary::LenticularHaloKind;
    applyEffectChange([&](ASGraphic &g) {
        const qint64 index = g.indexOfEffect(k);
        if (index >= 0)
            g.removeEffectAtIndex(index, true);
        m_effectWasAdded = false;
        m_removeEffectWhenSwitching = false;
        // With star shine or halo a further copy may remain, and it counts as a kept effect.
        if (repeats && g.indexOfEffect(k) >= 0)
            m_effectWasAdded = true;
    });
}

// Graphics in the selection that lack the chosen kind are left as they are.
void ASImageEffectsPanel::colorAction()
{
    const qint64 k = selectedKind();
    const QColor colour = m_imageEffectColor->color();
    applyEffectChange([k, colour](ASGraphic &g) {
        const qint64 index = g.indexOfEffect(k);
        if (index >= 0)
            g.setEffectColor(colour, index, false);
    });
}

// Applies the chosen shape with fresh size and softness, so values set earlier with the sliders
// are replaced. The tag chooses the source: below BuiltInShapeCount it is a drawn shape, from
// there on a library record.
void ASImageEffectsPanel::maskShapeAction()
{
    const qint64 k = selectedKind();
    if (m_imageEffectPopup0->currentIndex() < 0)
        return;
    const int t = m_imageEffectPopup0->currentData().toInt();
    QImage libraryMask;
    qint64 libraryIndex = t - BuiltInShapeCount;
    if (t >= BuiltInShapeCount) {
        // Guards the lookups in m_masks here and inside the change below.
        if (libraryIndex >= m_masks.size())
            return;
        // Fetched once here, outside the change, and then given to each graphic that has the mask.
        libraryMask = ASMasksLibrary::maskImage(m_masks.at(libraryIndex));
    }
    applyEffectChange([&](ASGraphic &g) {
        const qint64 index = g.indexOfEffect(k);
        if (index < 0)
            return;
        qint64 size = 0, softness = 0;
        if (t < BuiltInShapeCount) {
            // A built-in shape needs no picture, so one left from a library mask is cleared.
            g.setMaskImage(QImage());
            std::tie(size, softness) = maskShapeDefaults(k, t);
        } else {
            g.setMaskImage(libraryMask);
            size = 100;
            softness = m_masks.at(libraryIndex).defaultSoftness;
        }
        g.setEffectModifier(size, EffectDictionary::modifierKey(0), index, true);
        g.setEffectModifier(softness, EffectDictionary::modifierKey(1), index, true);
        // Stores the tag itself, which updateControlsForGraphic later uses to find the entry in
        // the menu.
        g.setEffectModifier(t, EffectDictionary::modifierKey(5), index, false);
    });
}

void ASImageEffectsPanel::maskStepAction(int direction)
{
    const int count = m_imageEffectPopup0->count();
    if (count == 0)
        return;
    int index = m_imageEffectPopup0->currentIndex();
    // One step, then one more over a separator; wrapping at either end.
    for (int tries = 0; tries < count; ++tries) {
        // Adding count keeps the sum from going negative: with 8 items, stepping back from 0 gives
        // (0 − 1 + 8) % 8 = 7.
        index = (index + direction + count) % count;
        // QComboBox marks its separators with this text in the accessible description role. The
        // bound on tries ends the loop even if no other item turns up.
        if (!m_imageEffectPopup0->itemData(index, Qt::AccessibleDescriptionRole).toString().contains(QLatin1String("separator")))
            break;
    }
    m_imageEffectPopup0->setCurrentIndex(index);
    // Called directly, since setCurrentIndex does not emit activated.
    maskShapeAction();
}

// Toggles modifier 2 between 0 and 1. Mask kinds label only two sliders, which leaves modifiers 2
// and 3 free for the reverse and rotate buttons.
void ASImageEffectsPanel::maskReverseAction()
{
    const qint64 k = selectedKind();
    applyEffectChange([k](ASGraphic &g) {
        const qint64 index = g.indexOfEffect(k);
        const QVariantMap *effect = index >= 0 ? g.effectDictionaryAtIndex(index) : nullptr;
        if (!effect)
            return;
        const QString key = EffectDictionary::modifierKey(2);
        // A missing entry counts as not reversed, so the first press stores 1.
        const qint64 reversed = effect->contains(key) ? EffectDictionary::modifiersOf(*effect)[2] : 0;
        g.setEffectModifier(reversed == 0 ? 1 : 0, key, index, false);
    });
}

void ASImageEffectsPanel::maskRotateAction()
{
    const qint64 k = selectedKind();
    applyEffectChange([k](ASGraphic &g) {
        const qint64 index = g.indexOfEffect(k);
        const QVariantMap *effect = index >= 0 ? g.effectDictionaryAtIndex(index) : nullptr;
        if (!effect)
            return;
        const QString key = EffectDictionary::modifierKey(3);
        // Counts steps 0 to 3 and wraps, so the fourth press from 0 returns to 0. A missing entry
        // counts as 0 and becomes 1.
        qint64 turns = effect->contains(key) ? EffectDictionary::modifiersOf(*effect)[3] + 1 : 1;
        if (turns > 3)
            turns = 0;
        g.setEffectModifier(turns, key, index, false);
    });
}

// The row number is the modifier's index. The value is cut to a whole number, so 49.9 is stored as
// 49, and it is stored unconverted even where the field shows degrees or an offset.
void ASImageEffectsPanel::sliderAction(int row)
{
    const qint64 k = selectedKind();
    const qint64 value = qint64(std::trunc(m_sliders[size_t(row)]->doubleValue()));
    applyEffectChange([k, row, value](ASGraphic &g) {
        const qint64 index = g.indexOfEffect(k);
        if (index >= 0)
            g.setEffectModifier(value, EffectDictionary::modifierKey(row), index, false);
    });
}

// Fits the shape menu to the mask kind. Other kinds leave it alone, as its row is hidden for them.
void ASImageEffectsPanel::loadMasksForEffect(qint64 kind)
{
    if (!isMaskKind(kind))
        return;
    // The library is read when a mask kind is first needed, not when the panel is built.
    if (!m_libraryFetched)
        fetchLibrary();
    QComboBox *chooser = m_imageEffectPopup0;
    if (kind == EffectDictionary::BlurredMaskKind) {
        // The soft mask offers just the first four shapes. Items go from the end, so those four
        // keep their places.
        while (chooser->count() > 4)
            chooser->removeItem(chooser->count() - 1);
        return;
    }
    if (chooser->count() >= m_masks.size())
        return;
    if (chooser->count() < BuiltInShapeCount) {
        // Continues from the present count, so shapes already in the menu are not repeated.
        for (int shape = chooser->count(); shape < BuiltInShapeCount; ++shape) {
            chooser->addItem(QIcon(shapePicture(shape)), maskName(kShapes[size_t(shape)]), shape);
        }
    }
    for (qsizetype i = 0; i < m_masks.size(); ++i) {
        // The library shows in groups of 4, 40 and the rest.
        if (i == 0 || i == 4 || i == 44)
            chooser->insertSeparator(chooser->count());
        const ASMaskRecord &mask = m_masks.at(i);
        // The tag counts records without separators, so tag minus BuiltInShapeCount is the index
        // in m_masks, which maskShapeAction relies on.
        chooser->addItem(QIcon(pixmapFromImage(mask.thumbnail)), mask.name, int(BuiltInShapeCount + i));
    }
}

// Reads the mask records and, on success, gives the first four shapes their pictures. On failure
// m_masks stays as it was and the reader's error is shown.
void ASImageEffectsPanel::fetchLibrary()
{
    // Set before reading, so a failed read is not tried again and its alert does not return with
    // each mask kind chosen.
    m_libraryFetched = true;
    const ASMasksLibrary::ReadResult result = ASMasksLibrary::read(ASMasksLibrary::storePath());
    if (!result.ok()) {
        Alert alert;
        alert.style = Alert::Critical;
        alert.messageText = LocalizedString(QStringLiteral("The masks library could not be opened."), QStringLiteral("DialogStrings"));
        alert.informativeText = result.error;
        alert.plainText = true;
        // Without a graphic view the alert is run with no parent window.
        QWidget *window = selectedGraphicView() ? selectedGraphicView()->window() : nullptr;
        alert.runModal(window);
        return;
    }
    m_masks = result.masks;
    for (int shape = 0; shape < 4 && shape < m_imageEffectPopup0->count(); ++shape)
        m_imageEffectPopup0->setItemIcon(shape, QIcon(shapePicture(shape)));
}
