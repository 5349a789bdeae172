/*
 * Keeps a family list, a size box and a sample label in step around two values, the selected font
 * and the size. A pick in the list or Return in the box ends in a setter or handler that stores
 * the value, redraws the sample through showPreview and only then emits the signal, so listeners
 * find the new state in place. The font is empty until one is picked or set, and the sample uses
 * the default font until then.
 */
#include "ASFontPreview.h"

#include "FontManager.h"
#include "HUDDrawing.h"
#include "HUDTextField.h"
#include "TextAttributes.h"

#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

// One decimal, dropped when it is zero: 24 gives "24" and 10.5 gives "10.5". The C locale matches
// the one sizeEntered reads with.
QString sizeText(double size)
{
    QString text = QLocale::c().toString(size, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

}  // namespace

ASFontPreview::ASFontPreview(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_families = new QListWidget(this);
    // Rows drawn in different fonts differ in height, so one row's size cannot stand for the rest.
    m_families->setUniformItemSizes(false);
    // Each family is drawn in itself, which is what the preview is for.
    for (const QString &family : FontManager::sharedFontManager().availableFontFamilies()) {
        auto *item = new QListWidgetItem(family, m_families);
        item->setFont(TextAttributes::makeFont(family, 12));
    }
    m_preview = new QLabel(this);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumHeight(40);
    m_preview->setWordWrap(true);
    m_preview->setPalette(HUDDrawing::fieldPalette(m_preview->palette()));
    m_preview->setAutoFillBackground(true);
    m_sizeField = new HUDTextField(this);
    m_sizeField->setText(sizeText(m_size));
    m_sizeField->setFixedHeight(19);
    layout->addWidget(m_families, 1);
    layout->addWidget(m_preview);
    layout->addWidget(m_sizeField);
    connect(m_families, &QListWidget::currentRowChanged, this, [this](int row) { familyPicked(row); });
    connect(m_sizeField, &QLineEdit::returnPressed, this, [this] { sizeEntered(); });
    showPreview();
}

ASFontPreview::~ASFontPreview() = default;

void ASFontPreview::setPreviewString(const QString &text)
{
    m_previewString = text;
    showPreview();
}

void ASFontPreview::setSelectedFont(const QFont &font)
{
    m_selectedFont = font;
    {
        // Otherwise the new row would reach familyPicked, which would replace the given font with
        // a plain one of that family.
        const QSignalBlocker quiet(m_families);
        const QList<QListWidgetItem *> found = m_families->findItems(font.family(), Qt::MatchFixedString);
        m_families->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    // A font sized in pixels reports -1 here; the present size then stays.
    if (font.pointSizeF() > 0) {
        m_size = font.pointSizeF();
        m_sizeField->setText(sizeText(m_size));
    }
    showPreview();
    emit selectedFontChanged();
}

bool ASFontPreview::setPreviewFontSize(double size)
{
    if (!std::isfinite(size) || size < MinSize || size > MaxSize) {
        m_sizeField->setText(sizeText(m_size));
        return false;
    }
    m_size = size;
    m_sizeField->setText(sizeText(size));
    if (m_selectedFont)
        m_selectedFont = FontManager::sharedFontManager().convertFontToSize(*m_selectedFont, size);
    showPreview();
    emit previewFontSizeChanged();
    return true;
}

void ASFontPreview::familyPicked(int row)
{
    QListWidgetItem *item = m_families->item(row);
    // Row -1, no selection, has no item and leaves the font alone.
    if (!item)
        return;
    m_selectedFont = TextAttributes::makeFont(item->text(), m_size);
    showPreview();
    emit selectedFontChanged();
}

void ASFontPreview::sizeEntered()
{
    bool ok = false;
    const double size = QLocale::c().toDouble(m_sizeField->text().trimmed(), &ok);
    if (!ok) {
        m_sizeField->setText(sizeText(m_size));
        return;
    }
    setPreviewFontSize(size);
}

void ASFontPreview::showPreview()
{
    QFont font = m_selectedFont.value_or(TextAttributes::defaultFont());
    font.setPointSizeF(m_size);
    m_preview->setFont(font);
    // Without a string the family's name is the sample; a long string is cut to 200 characters.
    m_preview->setText(m_previewString.isEmpty() ? font.family() : m_previewString.left(200));
}
