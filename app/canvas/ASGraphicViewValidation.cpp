// Which of the canvas's commands apply now, and the titles and check marks some of them take: one
// table of rules by action name, asked by the main menu when a menu opens, before a key is matched and
// again when a command fires, and by the toolbar for the canvas's items. N is the number of unlocked
// selected graphics; an action without a rule (paste, undo, redo, the nudges) is enabled.
#include "ASGraphicView.h"

#include "ASApplicationContext.h"
#include "ASCurvedLine.h"
#include "ASDocument.h"
#include "ASGraphicRevision.h"
#include "ASImage.h"
#include "ASInspectorHost.h"
#include "ASLine.h"
#include "ASTextArea.h"
#include "LocalizedString.h"

#include <QHash>

#include <typeinfo>

namespace {

enum class Rule {
    AnySelected,         // N >= 1
    Grouping,            // groupCommandEnabled: alignment follows grouping's rule
    LooseAtLeastTwo,     // no group member among the unlocked selection, N >= 2
    LooseAtLeastOne,     // no group member, N >= 1
    LooseAtLeastThree,   // no group member, N >= 3
    Ungrouping,          // ungroupCommandEnabled
    CropUncrop,          // a picture to crop or an image crop to uncrop; titled after which
    CropWithShape,       // a picture and a frame or text box
    MaskImage,           // N >= 1, all pictures or image crops
    SomeLocked,          // a selected graphic is locked
    Always,
    DefinePlaceholder,   // N >= 1 and no line but a closed curve; checked when the first is one
    EditPlaceholder,     // exactly one, a placeholder
    TrimToPage,          // always; checked while trimming
    TextHolder,          // a graphic that can take its first text
    Never,
};

const QHash<QString, Rule> &rules()
{
    static const QHash<QString, Rule> table{
        {QStringLiteral("delete:"), Rule::AnySelected},
        {QStringLiteral("cut:"), Rule::AnySelected},
        {QStringLiteral("copy:"), Rule::AnySelected},
        {QStringLiteral("lock:"), Rule::AnySelected},
        {QStringLiteral("duplicate:"), Rule::AnySelected},
        {QStringLiteral("bringForward:"), Rule::AnySelected},
        {QStringLiteral("sendBackward:"), Rule::AnySelected},
        {QStringLiteral("bringToFront:"), Rule::AnySelected},
        {QStringLiteral("sendToBack:"), Rule::AnySelected},
        {QStringLiteral("alignLeftEdges:"), Rule::Grouping},
        {QStringLiteral("alignRightEdges:"), Rule::Grouping},
        {QStringLiteral("alignTopEdges:"), Rule::Grouping},
        {QStringLiteral("alignBottomEdges:"), Rule::Grouping},
        {QStringLiteral("alignHorizontalCenters:"), Rule::Grouping},
        {QStringLiteral("alignVerticalCenters:"), Rule::Grouping},
        {QStringLiteral("group:"), Rule::Grouping},
        {QStringLiteral("makeSameWidth:"), Rule::LooseAtLeastTwo},
        {QStringLiteral("makeSameHeight:"), Rule::LooseAtLeastTwo},
        {QStringLiteral("makeNaturalSize:"), Rule::LooseAtLeastOne},
        {QStringLiteral("distributeEvenly:"), Rule::LooseAtLeastThree},
        {QStringLiteral("ungroup:"), Rule::Ungrouping},
        {QStringLiteral("cropUncrop:"), Rule::CropUncrop},
        {QStringLiteral("cropWithShape:"), Rule::CropWithShape},
        {QStringLiteral("maskImage:"), Rule::MaskImage},
        {QStringLiteral("unlock:"), Rule::SomeLocked},
        {QStringLiteral("selectAll:"), Rule::Always},
        {QStringLiteral("deselectAll:"), Rule::Always},
        {QStringLiteral("defineAsPlaceholder:"), Rule::DefinePlaceholder},
        {QStringLiteral("editPlaceholderSettings:"), Rule::EditPlaceholder},
        {QStringLiteral("trimToPageAction:"), Rule::TrimToPage},
        {QStringLiteral("addTextToShape:"), Rule::TextHolder},
        // Only for text being edited; the canvas has no such command of its own.
        {QStringLiteral("pasteAndMatchStyle:"), Rule::Never},
    };
    return table;
}

QString menuString(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("MenuStrings"));
}

}  // namespace

ASGraphicView::SelectionCommandState ASGraphicView::selectionCommandState() const
{
    // One walk over the selection; the queries that walk it again are asked only when their answer
    // can be other than none (grouping needs two, cropping one or two).
    SelectionCommandState kept;
    CommandState &s = kept.commands;
    s.allImagesOrCrops = true;
    for (qsizetype i = 0; i < m_selectedGraphics.size(); ++i) {
        const ASGraphic *graphic = m_selectedGraphics.at(i).get();
        if (graphic->locked()) {
            s.someLocked = true;
            continue;
        }
        ++s.unlocked;
        if (kept.firstUnlocked < 0)
            kept.firstUnlocked = i;
        s.groupMemberSelected = s.groupMemberSelected || graphic->isGrouped();
        if (s.allImagesOrCrops && !dynamic_cast<const ASImage *>(graphic) && !graphic->isImageCrop())
            s.allImagesOrCrops = false;
        // By exact type, which costs far less than a cast on a selection of thousands: the line and the
        // curve are the only lines there are.
        if (!s.lineSelected) {
            const std::type_info &type = typeid(*graphic);
            if (type == typeid(ASLine))
                s.lineSelected = true;
            else if (type == typeid(ASCurvedLine))
                s.lineSelected = !static_cast<const ASCurvedLine *>(graphic)->closedPath();
        }
    }
    // Ungrouping applies to any selection holding a group member.
    s.ungroupEnabled = s.groupMemberSelected;
    // Without a group member among them, any two or more can be grouped.
    s.groupEnabled = s.unlocked >= 2 && (!s.groupMemberSelected || groupCommandEnabled());
    s.cropUncrop = s.unlocked == 1 ? cropUncropCommandType() : 0;
    s.cropWithShape = s.unlocked == 2 ? cropWithShapeCommandType() : 0;
    s.firstIsImage = s.unlocked == 1 && dynamic_cast<const ASImage *>(m_selectedGraphics.at(kept.firstUnlocked).get());
    return kept;
}

ASGraphicView::CommandState ASGraphicView::commandState() const
{
    // What the selected graphics say is kept from one validation to the next: a menu bar of menus
    // over thousands of selected graphics would otherwise walk them once a menu. It holds while the
    // selection, the graphics' own state (ASGraphicRevision: a lock or a group reaches no page
    // observer), the page's graphics and the selected layer are as they were.
    const ASDocument *doc = document();
    const int layer = doc ? doc->selectedLayerIndex() : -1;
    const int layers = doc ? doc->layerCount() : 0;
    const quint64 graphics = ASGraphicRevision::current();
    SelectionCommandState &kept = m_selectionCommandState;
    if (!kept.valid || kept.selectionRevision != m_selectionRevision || kept.graphicRevision != graphics
        || kept.pageRevision != m_pageRevision || kept.document != doc || kept.layer != layer || kept.layers != layers) {
        kept = selectionCommandState();
        kept.valid = true;
        kept.selectionRevision = m_selectionRevision;
        kept.graphicRevision = graphics;
        kept.pageRevision = m_pageRevision;
        kept.document = doc;
        kept.layer = layer;
        kept.layers = layers;
    }
    // The rest is read afresh each time: each is one look, and none of them is a graphic's setter's
    // to announce (the inspector's panels, a crop under way, a text box joining a flow, the pasteboard).
    CommandState s = kept.commands;
    const ASGraphic *first = kept.firstUnlocked >= 0 && kept.firstUnlocked < m_selectedGraphics.size()
                                 ? m_selectedGraphics.at(kept.firstUnlocked).get()
                                 : nullptr;
    s.firstIsPlaceholder = first && first->isPlaceholder();
    s.trimToPage = m_trimToPage;
    s.cropping = isCropping();
    const ASInspectorHost *inspector = ASApplicationContext::current().ASSmartInspector;
    s.maskToolsOffered = inspector && inspector->offersMaskTools();
    // Add Text to Shape's own rule (canAddTextToShape), on the first unlocked graphic without copying
    // the selection: a text holder outside any flow (a linked box shows the flow's text).
    const auto *holder = dynamic_cast<const ASTextArea *>(first);
    s.canAddText = holder && !holder->isLinked();
    textEditorState(s);
    return s;
}

ASGraphicView::MenuValidation ASGraphicView::validateCommand(const QString &action, const CommandState &s)
{
    MenuValidation v;
    if (s.editingText && isTextEditorAction(action))
        return validateTextEditorCommand(action, s);
    const auto found = rules().constFind(action);
    if (found == rules().constEnd())
        return v;
    const qsizetype n = s.unlocked;
    switch (found.value()) {
    case Rule::AnySelected: v.enabled = n >= 1; break;
    case Rule::Grouping: v.enabled = s.groupEnabled; break;
    case Rule::LooseAtLeastTwo: v.enabled = !s.groupMemberSelected && n >= 2; break;
    case Rule::LooseAtLeastOne: v.enabled = !s.groupMemberSelected && n >= 1; break;
    case Rule::LooseAtLeastThree: v.enabled = !s.groupMemberSelected && n >= 3; break;
    case Rule::Ungrouping: v.enabled = s.ungroupEnabled; break;
    case Rule::CropUncrop:
        v.enabled = !s.cropping && (s.cropUncrop == 1 || s.cropUncrop == 2);
        // A disabled item keeps the title it had.
        if (v.enabled)
            v.title = menuString(s.cropUncrop == 1 ? "Crop Image" : "Uncrop Image");
        break;
    case Rule::CropWithShape: v.enabled = !s.cropping && s.cropWithShape > 0; break;
    // Mask Image opens the inspector's mask tools: without them it would do nothing.
    case Rule::MaskImage: v.enabled = !s.cropping && s.maskToolsOffered && n >= 1 && s.allImagesOrCrops; break;
    case Rule::SomeLocked: v.enabled = s.someLocked; break;
    case Rule::Always: v.enabled = true; break;
    case Rule::DefinePlaceholder:
        v.enabled = n >= 1 && !s.lineSelected;
        if (!s.lineSelected)
            v.state = s.firstIsPlaceholder ? 1 : 0;
        break;
    case Rule::EditPlaceholder: v.enabled = n == 1 && s.firstIsPlaceholder; break;
    case Rule::TrimToPage:
        v.enabled = true;
        v.state = s.trimToPage ? 1 : 0;
        break;
    case Rule::TextHolder: v.enabled = s.canAddText; break;
    case Rule::Never: v.enabled = false; break;
    }
    return v;
}
