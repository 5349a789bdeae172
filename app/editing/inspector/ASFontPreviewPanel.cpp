#include "ASFontPreviewPanel.h"

#include "ASFontPreview.h"
#include "ASGraphicView.h"
#include "FontManager.h"
#include "HUDToolTable.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"

#include <QSet>
#include <QWidget>

ASFontPreviewPanel::ASFontPreviewPanel(QObject *parent) : ASTextPanel(HUDToolTable::FontPreviewTools, parent)
{
    // Every new selection brings its own text to preview.
    NotificationCenter::defaultCenter().addObserver(this, ASGraphicView::SelectionWillChangeNotification, nullptr,
                                                    [this](const Notification &) { m_reloadFontPreviewString = true; });
}

ASFontPreviewPanel::~ASFontPreviewPanel()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

QWidget *ASFontPreviewPanel::makeView()
{
    auto *view = new QWidget;
    view->resize(PanelWidth, PanelHeight);
    m_preview = new ASFontPreview(view);
    m_preview->setGeometry(12, 11, PanelWidth - 22, PanelHeight - 11 - 8);
    connect(m_preview, &ASFontPreview::selectedFontChanged, this, [this] { fontChosen(); });
    connect(m_preview, &ASFontPreview::previewFontSizeChanged, this, [this] { fontChosen(); });
    m_reloadFontPreviewString = true;
    return view;
}

void ASFontPreviewPanel::showSelection(const GraphicList &)
{
    if (!m_preview)
        return;
    const SelectedFont selected = selectedFontValues();
    if (!selected.selectedString.isEmpty() && m_reloadFontPreviewString) {
        m_preview->setPreviewString(selected.selectedString);
        m_reloadFontPreviewString = false;
    }
    if (selected.values.font) {
        // Showing the selection's font is no choice of the user's.
        m_ignoreFontChanges = true;
        m_preview->setSelectedFont(*selected.values.font);
        m_ignoreFontChanges = false;
    }
}

void ASFontPreviewPanel::fontChosen()
{
    if (m_ignoreFontChanges || !m_preview || !m_preview->selectedFont())
        return;
    const QFont chosen = *m_preview->selectedFont();
    const auto toChosen = [&chosen](const QFont &) { return chosen; };
    {
        const UndoStep step(undoManager());
        const QList<TextView *> views = textViews();
        if (!views.isEmpty()) {
            for (TextView *view : views) {
                TextStorage *text = view->textStorage();
                const TextRange range = view->rangeForUserCharacterAttributeChange();
                if (!text || range.location < 0)
                    continue;
                QVariantMap typing = view->typingAttributes();
                if (range.length > 0 && view->shouldChangeTextInRange(range, QString())) {
                    setFontRuns(*text, range, toChosen);
                    view->didChangeText();
                }
                if (UndoManager *manager = view->undoManager())
                    manager->setActionName(LocalizedString(QStringLiteral("Set Font"), QStringLiteral("UndoStrings")));
                typing.insert(TextAttributes::Font, QVariant::fromValue(chosen));
                view->setTypingAttributes(typing);
            }
        } else {
            QSet<const TextStorage *> done;
            for (const TextGraphic &graphic : textGraphics()) {
                if (done.contains(graphic.text))
                    continue;
                done.insert(graphic.text);
                setFontRuns(*graphic.text, {0, graphic.text->length()}, toChosen);
            }
            setUndoActionName(QStringLiteral("Set Font"));
        }
    }
    FontManager::sharedFontManager().setSelectedFont(chosen, false);
}
