/*
 * Turns the selected graphics into a tool menu and into the slot where a chosen tool is
 * remembered. selectionKind folds the graphics' own kinds into one number; toolMenu picks a list
 * of tags by that number, drops those the request reports as unavailable, and gives the rest a
 * localized title and a shortcut found from that title. The slot functions take the kind and crop
 * flag that toolMenu returns. Nothing is kept between calls; the title table is constant.
 */
#include "HUDToolTable.h"

#include "ASCurvedLine.h"
#include "ASGear.h"
#include "ASGraphic.h"
#include "ASImage.h"
#include "ASLine.h"
#include "ASModifiedShape.h"
#include "ASPolygon.h"
#include "ASStarPolygon.h"
#include "ASTextArea.h"
#include "LocalizedString.h"

namespace HUDToolTable {

namespace {

// The tools' titles and key equivalents, written once. Several tags share a title ("Color", "Image");
// the key belongs to the title.
struct TitleRow {
    int tag;
    const char *key;
    QKeyCombination shortcut;
};
// A default QKeyCombination holds Key_unknown, so a row with None must be skipped by the shortcut
// lookup.
constexpr QKeyCombination None{};
// Rows with the same title must carry the same shortcut, because the lookup by title returns the
// first match.
const TitleRow kTitles[] = {
    {SizeTools, "Dimensions", Qt::CTRL | Qt::Key_1},
    {RotateFlipTools, "Rotation", Qt::CTRL | Qt::Key_2},
    {TransparencyTools, "Transparency", Qt::CTRL | Qt::Key_8},
    {ShadowTools, "Shadow", Qt::CTRL | Qt::Key_9},
    {ImageAdjustTools, "Image", Qt::CTRL | Qt::Key_4},
    {ImageEffectsTools, "Effects", Qt::CTRL | Qt::Key_5},
    {FontTools, "Font", Qt::CTRL | Qt::Key_6},
    {ShapeColorTools, "Color", Qt::CTRL | Qt::Key_3},
    {LineColorTools, "Color", Qt::CTRL | Qt::Key_3},
    {GradientTools, "Gradient", Qt::CTRL | Qt::Key_7},
    {ArrangeTools, "Arrange", Qt::CTRL | Qt::Key_0},
    {TypographyTools, "Typography", Qt::CTRL | Qt::SHIFT | Qt::Key_6},
    {CropTools, "Crop", Qt::CTRL | Qt::SHIFT | Qt::Key_1},
    {GroupTools, "Group", None},
    {PlaceholderTools, "Image", Qt::CTRL | Qt::Key_4},
    {CurvedTextTools, "Curved Text", Qt::CTRL | Qt::SHIFT | Qt::Key_2},
    {FontPreviewTools, "Font Preview", Qt::CTRL | Qt::ALT | Qt::Key_6},
};

QString localizedTitle(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), stringsTable());
}

}  // namespace

QString stringsTable()
{
    return QStringLiteral("HUD Tools");
}

QString groupSuffixKey()
{
    return QStringLiteral(" (group)");
}

int graphicKind(const ASGraphic &graphic)
{
    if (dynamic_cast<const ASImage *>(&graphic))
        return ImageKind;
    if (graphic.isTextBox())
        return TextKind;
    if (const auto *line = dynamic_cast<const ASLine *>(&graphic)) {
        // A closed curve is drawn and filled like a shape.
        const auto *curve = dynamic_cast<const ASCurvedLine *>(line);
        // Straight lines and open curves stop here; a closed curve falls through the casts below
        // and ends as ShapeKind.
        if (!curve || !curve->closedPath())
            return LineKind;
    }
    // 11 and 12 are interim values outside Kind, kept apart so that selectionKind can tell
    // polygons mixed with stars (8) from polygons alone (10).
    if (dynamic_cast<const ASPolygon *>(&graphic) || dynamic_cast<const ASGear *>(&graphic))
        return 11;
    if (dynamic_cast<const ASStarPolygon *>(&graphic))
        return 12;
    return ShapeKind;
}

// Keeps a running kind. A polygon and a star are 11 then 12, which fold to 8, and a further
// polygon leaves 8 because 8 itself lies in the shape range. Two stars stay 12 and leave as 10; a
// plain shape and a line give 7. An empty list gives 0. The pointers in the list must not be null.
int selectionKind(const GraphicList &selection)
{
    const auto shapeFamily = [](int kind) { return kind >= 8 && kind <= 13; };
    int kind = NothingKind;
    for (const GraphicPtr &graphic : selection) {
        const int own = graphicKind(*graphic);
        if (kind == NothingKind || kind == own) {
            kind = own;
        } else if (shapeFamily(kind) && shapeFamily(own)) {
            kind = MixedShapeKind;
        } else {
            kind = MixedKind;
            break;
        }
    }
    if (kind >= 11 && kind <= 13)
        kind = PolygonKind;
    return kind;
}

QString titleKey(int tag)
{
    for (const TitleRow &row : kTitles)
        if (row.tag == tag)
            return QString::fromLatin1(row.key);
    return {};
}

// Compares localized text with localized text, so the match does not depend on the language. With
// English strings "Color (group)" loses its 8-character suffix, matches the first "Color" row and
// yields Ctrl+3.
QKeySequence keyEquivalentForTitle(const QString &title)
{
    QString base = title;
    const QString suffix = LocalizedString(groupSuffixKey(), stringsTable());
    if (!suffix.isEmpty() && base.endsWith(suffix))
        base.chop(suffix.size());
    for (const TitleRow &row : kTitles)
        if (row.shortcut != None && localizedTitle(row.key) == base)
            return QKeySequence(row.shortcut);
    return {};
}

ToolMenu toolMenu(const ToolMenuRequest &request)
{
    ToolMenu menu;
    const GraphicList &selection = request.selection;
    menu.kind = selectionKind(selection);
    // first() below needs a non-empty list, so an empty selection leaves here with kind 0 and no
    // items.
    if (selection.isEmpty())
        return menu;
    const ASGraphic &first = *selection.first();
    const bool single = selection.size() == 1;
    const bool cropSelection = single && first.isImageCrop();
    const auto *firstText = dynamic_cast<const ASTextArea *>(&first);
    // With several text boxes selected, the first one alone decides whether the curved-text tools
    // are offered.
    const bool curved = menu.kind == TextKind && firstText && firstText->isCurved();

    QList<int> tags;
    switch (menu.kind) {
    case ImageKind:
        tags = {SizeTools, RotateFlipTools, ShapeColorTools, ImageAdjustTools, ImageEffectsTools, TransparencyTools,
                ShadowTools, ArrangeTools};
        break;
    case TextKind:
        menu.isCrop = cropSelection;
        tags = {SizeTools, RotateFlipTools, ShapeColorTools};
        // ImageAdjustTools and PlaceholderTools share the title "Image" and Ctrl+4. The branches
        // here and in the shape case never add both, so that shortcut stays unique within a menu.
        if (cropSelection)
            tags << ImageAdjustTools << ImageEffectsTools;
        else if (!curved)
            tags << PlaceholderTools;
        tags << FontTools << FontPreviewTools << TypographyTools;
        if (!cropSelection && !curved)
            tags << GradientTools;
        tags << TransparencyTools << ShadowTools << ArrangeTools;
        if (curved)
            tags << CurvedTextTools;
        break;
    case MixedShapeKind:
    case ShapeKind:
    case PolygonKind:
        menu.isCrop = menu.kind != MixedShapeKind && cropSelection;
        tags = {SizeTools, RotateFlipTools, ShapeColorTools};
        if (cropSelection)
            tags << ImageAdjustTools << ImageEffectsTools;
        else
            tags << PlaceholderTools << GradientTools;
        tags << TransparencyTools << ShadowTools << ArrangeTools;
        if (menu.kind == PolygonKind)
            tags << ModifiedShapeTools;
        if (request.showGroupTools && first.isGrouped())
            tags << GroupTools;
        break;
    case LineKind:
        tags = {SizeTools, RotateFlipTools, LineColorTools, TransparencyTools, ShadowTools, ArrangeTools};
        break;
    default:
        tags = {SizeTools, RotateFlipTools, ArrangeTools};
        break;
    }
    // Applies to every kind, after the switch, so the crop tool comes last. It needs either one
    // image crop whose fill scaling is not 1, or a canvas in crop mode with a request that is not
    // standalone.
    if ((single && first.isImageCrop() && first.fillImageScaling() != 1) || (request.canvasCropping && !request.standalone))
        tags << CropTools;

    const QString suffix = single ? QString() : LocalizedString(groupSuffixKey(), stringsTable());
    for (int tag : std::as_const(tags)) {
        if (request.available && !request.available(tag))
            continue;
        ToolItem item;
        item.tag = tag;
        if (tag == ModifiedShapeTools) {
            // Named after what the slider changes: sides, points, teeth.
            const auto *shape = dynamic_cast<const ASModifiedShape *>(&first);
            item.title = shape ? shape->modifier1Title() : QString();
        } else {
            // A tag added to the lists above needs a row in kTitles, or its key is empty here. The
            // Latin-1 temporary lives until the end of this statement, which covers the call.
            item.title = localizedTitle(titleKey(tag).toLatin1().constData());
            if (tag != GroupTools)
                item.title += suffix;
        }
        item.key = keyEquivalentForTitle(item.title);
        menu.items.append(item);
    }
    return menu;
}

PreferredSlot slotToRead(int kind, bool isCrop)
{
    switch (kind) {
    case ImageKind:
        return ImageSlot;
    case TextKind:
        return isCrop ? TextCropSlot : TextSlot;
    case MixedShapeKind:
    case ShapeKind:
    case PolygonKind:
        return isCrop ? ShapeCropSlot : ShapeSlot;
    case LineKind:
        return LineSlot;
    case MixedKind:
        return MixedSlot;
    default:
        return NoSlot;
    }
}

// Narrower than slotToRead: a polygon selection reads ShapeSlot but gets NoSlot here, so choosing
// its modifier tool does not point at the slot of plain shapes.
PreferredSlot slotToRemember(int kind, bool isCrop, int tag)
{
    switch (kind) {
    case ImageKind:
    case TextKind:
    case LineKind:
    case MixedKind:
        return slotToRead(kind, isCrop);
    case ShapeKind:
        // The crop tool leaves with the crop; the shape crop keeps the tool it had.
        if (isCrop && tag == CropTools)
            return NoSlot;
        return isCrop ? ShapeCropSlot : ShapeSlot;
    default:
        // Kinds 8 and 10 offer tools that plain shapes lack (the shape modifier among them).
        return NoSlot;
    }
}

// Each starting tag is one that toolMenu lists for the matching kind; lines need LineColorTools
// because their list has no ShapeColorTools.
int initialPreferredTag(PreferredSlot slot)
{
    switch (slot) {
    case ImageSlot:
    case ShapeCropSlot:
    case MixedSlot:
        return SizeTools;
    case TextSlot:
    case TextCropSlot:
        return FontTools;
    case ShapeSlot:
        return ShapeColorTools;
    case LineSlot:
        return LineColorTools;
    default:
        return NoTool;
    }
}

}  // namespace HUDToolTable
