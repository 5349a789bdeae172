// Text on the canvas: the editors it hands to text boxes, giving a shape its first text, typing with
// no editor open, and what a press on text does before it selects anything (the type tab of an address
// box opens its menu of preformatted layouts, and a merge field with a format takes the press for its
// own menu).
#include "ASGraphicView.h"

#include "ASTextArea.h"
#include "ASTextView.h"
#include "Beep.h"
#include "LocalizedString.h"
#include "StringForms.h"
#include "TextAttributes.h"
#include "TextContainer.h"

#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

#include <array>
#include <utility>

namespace {

const QString PreformattedAddressFields = QStringLiteral("PreformattedAddressFields");

// The canvas is flipped: a point on the top or left edge is inside, one on the bottom or right is not.
bool pointInRect(const QPointF &p, const QRectF &r)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// The layouts of the type menu: eight, a separator (null), three more. A sender's own address (box
// type 1) is offered the "My…" forms.
constexpr std::array<const char *, 12> OwnAddressLayouts{
    "MyName", "MyPrefix+Name", "MyCompanyAddress", "MyName+Company", "MyCompany+Attention", "MyName+Title+Company",
    "MyName+Dept+Company", "MyName+Title+Dept+Company", nullptr, "MyName+Spouse", "MyFamily", "MyWedding Invitation"};
constexpr std::array<const char *, 12> RecipientLayouts{
    "Name", "Prefix+Name", "CompanyAddress", "Name+Company", "Company+Attention", "Name+Title+Company",
    "Name+Dept+Company", "Name+Title+Dept+Company", nullptr, "Name+Spouse", "Family", "Wedding Invitation"};

// The format keys that give a merge field a menu of its own.
const std::array<QString, 4> FieldFormatKeys{QStringLiteral("ASIdentityFieldIndex"), QStringLiteral("ASDateFormatIndex"),
                                             QStringLiteral("ASTimeFormatIndex"), QStringLiteral("ASPhoneFormatIndex")};

}  // namespace

TextView *ASGraphicView::makeTextEditor(const QRectF &frame, const QSizeF &containerSize)
{
    return ASTextView::makeEditor(frame, containerSize);
}

TextView *ASGraphicView::makeTextEditor(const QRectF &frame, TextContainer *container)
{
    return new ASTextView(frame, container);
}

namespace {

// The first unlocked selected graphic when it can hold text of its own (a linked box shows the flow's).
ASTextArea *textHolder(const GraphicList &unlocked)
{
    if (unlocked.isEmpty())
        return nullptr;
    auto *holder = dynamic_cast<ASTextArea *>(unlocked.first().get());
    return holder && !holder->isLinked() ? holder : nullptr;
}

}  // namespace

bool ASGraphicView::canAddTextToShape() const
{
    return textHolder(selectedGraphics(false)) != nullptr;
}

void ASGraphicView::addTextToShape(QObject *)
{
    const GraphicList unlocked = selectedGraphics(false);
    ASTextArea *holder = textHolder(unlocked);
    if (!holder)
        return;
    endEditing();
    using namespace TextAttributes;
    const QFont font = makeFont(defaultFont().family(), 12.0);
    holder->setContents(AttributedString(QStringLiteral("Text"), {{Font, font}, {Color, QColor(Qt::black)}}));
    startEditingGraphic(holder, nullptr, true);
}

void ASGraphicView::insertText(const QString &)
{
    Beep();
}

bool ASGraphicView::typeKeyOnCanvas(const QKeyEvent *event)
{
    if (m_editorView || !event)
        return false;
    // Command and Control chords are commands, not text; AltGr (Control+Alt) types.
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) || (mods & Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty() || std::any_of(text.cbegin(), text.cend(), [](QChar c) { return !c.isPrint(); }))
        return false;
    insertText(text);
    return true;
}

ASTextArea *ASGraphicView::targetTextObject() const
{
    return dynamic_cast<ASTextArea *>(m_targetTextObject.lock().get());
}

QMenu *ASGraphicView::textTypeMenu() const
{
    return m_textTypeMenuButton;
}

bool ASGraphicView::textTabUnderPoint(const QPointF &point)
{
    if (m_selectedGraphics.size() != 1)
        return false;
    const GraphicPtr selected = m_selectedGraphics.first();
    auto *box = dynamic_cast<ASTextArea *>(selected.get());
    if (!box || !box->isTextBox() || box->textBoxType() < 1)
        return false;
    const QRectF tab = box->textTabBounds();
    bool hit = pointInRect(point, tab);
    if (!hit && box->rotation() != 0.0) {
        // The tab turns with the box about the box's centre.
        const QPointF centre = box->bounds().center();
        hit = box->rotatedPathFromRect(tab, &centre).containsPoint(point);
    }
    if (!hit)
        return false;
    m_targetTextObject = selected;
    displayTextTypeMenuAtPoint(tab.topLeft());
    return true;
}

void ASGraphicView::displayTextTypeMenuAtPoint(const QPointF &point)
{
    if (QMenu *open = std::exchange(m_textTypeMenuButton, nullptr)) {
        open->hide();
        open->deleteLater();
    }
    const ASTextArea *box = targetTextObject();
    const auto &layouts = box && box->textBoxType() == 1 ? OwnAddressLayouts : RecipientLayouts;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const char *key : layouts) {
        if (!key) {
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(LocalizedString(QString::fromLatin1(key), PreformattedAddressFields));
        connect(item, &QAction::triggered, this, [this, menu] { textPopupMenuAction(menu); });
        // A chosen layout changes nothing in the box yet (textPopupMenuAction): the layouts are shown,
        // but cannot be chosen.
        item->setEnabled(false);
    }
    // Removed on the next pass of the event loop, once the menu has finished closing.
    connect(menu, &QMenu::aboutToHide, this, [this] { QMetaObject::invokeMethod(this, [this] { removeTextPopupButton(); }, Qt::QueuedConnection); });
    m_textTypeMenuButton = menu;
    menu->popup(mapToGlobal(rectToPixels(QRectF(point, QSizeF(20.0, 20.0))).bottomLeft().toPoint()));
}

void ASGraphicView::displayFieldMenuAtPoint(const QPointF &point, const QString &propertyName)
{
    // A field's own menu offers nothing yet; the press that reached it is consumed all the same.
    (void)point;
    (void)propertyName;
}

void ASGraphicView::removeTextPopupButton()
{
    m_targetTextObject.reset();
    m_fieldMenuRolloverDict.clear();
    if (QMenu *menu = m_textTypeMenuButton) {
        m_textTypeMenuButton = nullptr;
        menu->hide();
        menu->deleteLater();
    }
}

bool ASGraphicView::mergeFieldUnderPoint(const GraphicPtr &g, const QPointF &point)
{
    if (!g || g->locked() || !(g->isTextBox() || g->isShapeWithText()))
        return false;
    auto *box = dynamic_cast<ASTextArea *>(g.get());
    if (!box)
        return false;
    const QVariantList *records = box->fieldRolloverArray();
    if (!records)
        return false;
    const QSizeF delta = box->blockAlignmentDelta();
    const QPointF offset = g->bounds().topLeft() + QPointF(delta.width(), delta.height());
    for (const QVariant &entry : *records) {
        const QVariantMap record = entry.toMap();
        const QVariantList rects = record.value(QStringLiteral("ASRolloverRectArray")).toList();
        for (const QVariant &rectString : rects) {
            const QRectF rect = rectFromString(rectString.toString()).translated(offset);
            if (!pointInRect(point, rect))
                continue;
            const QVariantMap field = record.value(QStringLiteral("ASFieldDictionary")).toMap();
            bool formatted = false;
            for (const QString &key : FieldFormatKeys)
                formatted = formatted || field.contains(key);
            if (!formatted)
                return true;
            m_targetTextObject = g;
            m_fieldMenuRolloverDict = record;
            displayFieldMenuAtPoint(rect.topLeft(), field.value(QStringLiteral("ASPropertyName")).toString());
            return true;
        }
    }
    return false;
}
