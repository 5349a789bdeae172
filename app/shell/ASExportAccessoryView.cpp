/*
 * Builds the accessory widget of the export panel and turns its pop-ups and slider into tags and a
 * quality factor. The constructor fills the controls and then connects them, so that a change
 * emits accessoryAction with the control itself as sender; ASExportController answers by choosing
 * which controls show. The format and resolution pop-ups carry their tags as item data, which the
 * getters and the select methods go through. The compression pop-up has no item data, so it is
 * read by index.
 */
#include "ASExportAccessoryView.h"

#include "LocalizedString.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace {

QString panelString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("Export Panel"));
}

// With nothing chosen the answer is 0, which a caller cannot tell from an item tagged 0.
int tagOf(const QComboBox *popup)
{
    return popup->currentIndex() < 0 ? 0 : popup->currentData().toInt();
}

bool selectTag(QComboBox *popup, int tag)
{
    const int index = popup->findData(tag);
    // An unknown tag leaves the current choice as it was. Choosing the item that is already
    // current emits no accessoryAction either, as Qt signals only a changed index.
    if (index < 0)
        return false;
    popup->setCurrentIndex(index);
    return true;
}

}  // namespace

ASExportAccessoryView::ASExportAccessoryView(const QList<ASExportFormat> &formats, QWidget *parent)
    : QWidget(parent), m_format(new QComboBox(this)), m_resolution(new QComboBox(this)), m_compression(new QComboBox(this)),
      m_compressionLabel(new QLabel(panelString("Compression:"), this)), m_jpegView(new QWidget(this)),
      m_jpegSlider(new QSlider(Qt::Horizontal, m_jpegView))
{
    setObjectName(QStringLiteral("exportPageAccessoryView"));
    for (const ASExportFormat &format : formats)
        m_format->addItem(format.title, format.tag);
    for (int dpi : {72, 150, 300, 600})
        m_resolution->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    m_resolution->setCurrentIndex(m_resolution->findData(300));
    // The order is part of the contract: ASExportController::formatFromExportPanel maps index 0, 1
    // and 2 to LZW, PackBits and none.
    m_compression->addItem(QStringLiteral("LZW"));
    m_compression->addItem(QStringLiteral("PackBits"));
    m_compression->addItem(panelString("None"));
    m_jpegSlider->setRange(0, 100);
    m_jpegSlider->setValue(100);
    auto *jpegLayout = new QHBoxLayout(m_jpegView);
    jpegLayout->setContentsMargins(0, 0, 0, 0);
    jpegLayout->addWidget(new QLabel(panelString("Smallest"), m_jpegView));
    jpegLayout->addWidget(m_jpegSlider);
    jpegLayout->addWidget(new QLabel(panelString("Best"), m_jpegView));

    m_format->setObjectName(QStringLiteral("exportPageFormatPopup"));
    m_resolution->setObjectName(QStringLiteral("exportResolutionPopup"));
    m_compression->setObjectName(QStringLiteral("exportCompressionPopup"));
    m_compressionLabel->setObjectName(QStringLiteral("exportCompressionLabel"));
    m_jpegView->setObjectName(QStringLiteral("exportJPEGView"));
    m_jpegSlider->setObjectName(QStringLiteral("exportJPEGSlider"));

    auto *layout = new QFormLayout(this);
    layout->addRow(panelString("Format:"), m_format);
    layout->addRow(panelString("Resolution:"), m_resolution);
    auto *row = new QHBoxLayout;
    row->addWidget(m_compression);
    // The slider shares one row and one label with the compression pop-up; the controller shows
    // what fits the format.
    row->addWidget(m_jpegView);
    layout->addRow(m_compressionLabel, row);

    // Connected after the controls are filled, so building the view emits nothing and its owner
    // has to apply the first format itself.
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] { emit accessoryAction(m_format); });
    connect(m_resolution, &QComboBox::currentIndexChanged, this, [this] { emit accessoryAction(m_resolution); });
    connect(m_compression, &QComboBox::currentIndexChanged, this, [this] { emit accessoryAction(m_compression); });
    connect(m_jpegSlider, &QSlider::valueChanged, this, [this] { emit accessoryAction(m_jpegSlider); });
}

int ASExportAccessoryView::formatTag() const
{
    return tagOf(m_format);
}

int ASExportAccessoryView::resolutionTag() const
{
    return tagOf(m_resolution);
}

bool ASExportAccessoryView::selectFormatTag(int tag)
{
    return selectTag(m_format, tag);
}

bool ASExportAccessoryView::selectResolutionTag(int tag)
{
    return selectTag(m_resolution, tag);
}

double ASExportAccessoryView::jpegQuality() const
{
    return double(m_jpegSlider->value()) / 100.0;
}
