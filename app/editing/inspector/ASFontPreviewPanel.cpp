/*
 * Carries fonts both ways between the selection and the preview widget. A refresh passes the
 * selection's text and shared font to the preview; a choice made there returns through its two
 * signals to fontChosen, which writes it to the open editors or, when there are none, to the
 * selected boxes. One flag lets a refresh replace the preview string, another keeps fontChosen
 * from acting while a refresh sets the font. The widgets exist only once makeView has run, so the
 * methods that can be called earlier test m_preview first.
 */
#include "ASFontPreviewPanel.h"

#include "ASFontPreview.h"
#include "ASGraphicView.h"
#include "FontManager.h"
#include "HUDResizeBox.h"
#include "HUDToolTable.h"
#include "LocalizedString.h"
#include "NotificationCenter.h"
#include "TextAttributes.h"
#include "TextContainer.h"
#include "TextStorage.h"
#include "TextView.h"
#include "UndoManager.h"
#include "UserDefaults.h"

#include <QEvent>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>

ASFontPreviewPanel::ASFontPreviewPanel(QObject *parent) : ASTextPanel(HUDToolTable::FontPreviewTools, parent)
{
    // Every new selection brings its own text to preview.
    NotificationCenter::defaultCenter().addObserver(this, ASGraphicView::SelectionWillChangeNotification, nullptr,
                                                    [this](const Notification &) { m_reloadFontPreviewString = true; });
}

ASFontPreviewPanel::~ASFontPreviewPanel()
{
    // The observer's lambda holds this, so it has to go before the panel does.
    NotificationCenter::defaultCenter().removeObserver(this);
}

// A saved window of 600 by 400 gives a panel of 600 by 378. The finite test comes before the
// clamps because NaN passes through std::clamp and has no defined conversion to int. Only a width
// of 0 means nothing was saved; a height of 0 is raised to the grip's minimum.
QSize ASFontPreviewPanel::chosenPanelSize()
{
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const double width = defaults.doubleForKey(HUDResizeBox::WidthKey);
    const double height = defaults.doubleForKey(HUDResizeBox::HeightKey);
    if (width == 0 || !std::isfinite(width) || !std::isfinite(height))
        return {DefaultPanelWidth, DefaultPanelHeight};
    // Within what the grip itself allows, and not beyond what a window can sensibly be.
    const int w = int(std::clamp(width, double(HUDResizeBox::MinimumWidth), double(MaximumSavedSide)));
    const int h = int(std::clamp(height, double(HUDResizeBox::MinimumHeight), double(MaximumSavedSide)));
    return {w, h - SavedHeightOverPanel};
}

QWidget *ASFontPreviewPanel::makeView()
{
    auto *view = new QWidget;
    m_preview = new ASFontPreview(view);
    m_resizeBox = new HUDResizeBox(view);
    view->installEventFilter(this);
    view->resize(chosenPanelSize());
    // Qt holds back the resize event of a hidden widget until it is shown, so the first layout is
    // made by hand.
    layOut();
    connect(m_preview, &ASFontPreview::selectedFontChanged, this, [this] { fontChosen(); });
    connect(m_preview, &ASFontPreview::previewFontSizeChanged, this, [this] { fontChosen(); });
    m_reloadFontPreviewString = true;
    return view;
}

bool ASFontPreviewPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_preview && watched == m_preview->parentWidget())
        layOut();
    // The event is passed on after the layout, so the base class still sees it.
    return ASTextPanel::eventFilter(watched, event);
}

// A view of 495 by 350 gives a preview of 473 by 339. The lower bound of 0 keeps a very small view
// from producing a negative size.
void ASFontPreviewPanel::layOut()
{
    const QWidget *view = m_preview->parentWidget();
    // The preview sits 12 points in from the sides and leaves the bottom 11 points to the grip.
    m_preview->setGeometry(12, 0, std::max(0, view->width() - 22), std::max(0, view->height() - 11));
    m_resizeBox->move(view->width() - m_resizeBox->width(), view->height() - m_resizeBox->height());
    m_resizeBox->raise();
}

void ASFontPreviewPanel::showSelection(const GraphicList &)
{
    if (!m_preview)
        return;
    const SelectedFont selected = selectedFontValues();
    // An empty text leaves the flag set, so a later refresh that does have text still fills the
    // preview.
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
    // A copy held for the whole method: toChosen refers to it, and the font manager gets it last.
    const QFont chosen = *m_preview->selectedFont();
    const auto toChosen = [&chosen](const QFont &) { return chosen; };
    {
        // The inner block ends the undo step before the font manager hears of the choice.
        const UndoStep step(undoManager());
        const QList<TextView *> views = textViews();
        if (!views.isEmpty()) {
            for (TextView *view : views) {
                TextStorage *text = view->textStorage();
                const TextRange range = view->rangeForUserCharacterAttributeChange();
                if (!text || range.location < 0)
                    continue;
                QVariantMap typing = view->typingAttributes();
                // An insertion point or a refused change leaves the text alone, but the typing
                // font below is still set.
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
            // Boxes may share one text storage; the set keeps it from being converted twice.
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
