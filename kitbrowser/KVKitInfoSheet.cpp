/*
 * Builds the kit information dialog once, in the constructor, with empty widgets that the caller
 * reaches through the accessors and fills. Two small helpers make the read-only text widgets, and
 * makePerson lays out the same block of rows twice, for the designer and for the owner. What the
 * user does leaves as signals carrying a list row or a tag; Done, too, only emits a signal and
 * does not close the dialog itself. setReleases is the one method here that writes kit content,
 * and it can be called again for another kit.
 */
#include "KVKitInfoSheet.h"

#include "KVPreviewView.h"
#include "KVTessakitStrings.h"
#include "TessakitConstants.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLabel *field(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);  // kit texts come from outside: never rich text
    label->setWordWrap(true);
    // Mouse selection lets the user copy a text but makes no address in it clickable; opening one
    // goes through the Open button.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The fixed height makes a long address or agreement scroll inside its own box instead of
// stretching the form.
QPlainTextEdit *textView(QWidget *parent)
{
    auto *view = new QPlainTextEdit(parent);
    view->setReadOnly(true);
    QFont font = QApplication::font();
    font.setPixelSize(11);
    view->setFont(font);
    view->setFixedHeight(60);
    return view;
}

// The text is read as Latin-1, so a UTF-8 literal with characters beyond ASCII would be garbled
// before KVTessakitStrings::view gets it.
QString caption(const char *text)
{
    return KVTessakitStrings::view(QString::fromLatin1(text));
}

}  // namespace

KVKitInfoSheet::KVKitInfoSheet(QWidget *parent)
    : QDialog(parent), m_kits(new QListView(this)), m_kitList(new QStringListModel(this)), m_history(new QTableView(this)),
      m_historyModel(new QStandardItemModel(0, 3, this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(caption("Kit Information"));
    auto *layout = new QHBoxLayout(this);
    // The model must be set before the connection below: setModel gives the view a new selection
    // model, so a later call of it would cut kitSelected off from the list.
    m_kits->setModel(m_kitList);
    m_kits->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_kits->setSelectionMode(QAbstractItemView::SingleSelection);
    m_kits->setFixedWidth(180);
    layout->addWidget(m_kits);
    connect(m_kits->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = m_kits->selectionModel()->selectedRows();
        // A cleared selection is not reported, so kitSelected carries a row of the list and never
        // -1.
        if (!rows.isEmpty())
            emit kitSelected(rows.first().row());
    });

    auto *scroll = new QScrollArea(this);
    // The page follows the width of the scroll area, so the word-wrapped labels rewrap when the
    // sheet is resized.
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *form = new QFormLayout(page);
    m_tags = field(page);
    m_description = field(page);
    m_typeSize = field(page);
    form->addRow(caption("Tags:"), m_tags);
    form->addRow(caption("Description:"), m_description);
    form->addRow(caption("Type and size:"), m_typeSize);
    m_designerImage = new KVPreviewImageView(page);
    m_designerImage->setFixedSize(96, 96);
    form->addRow(caption("Designer:"), m_designerImage);
    m_designer = makePerson(QString(), 1, page, form);
    // The empty widget turns this row into a heading for the owner's block; the designer's heading
    // has the picture in that place.
    form->addRow(caption("Owner:"), new QWidget(page));
    m_owner = makePerson(QString(), 2, page, form);
    m_licenseType = field(page);
    m_price = field(page);
    m_currency = field(page);
    m_copyright = field(page);
    m_agreement = textView(page);
    form->addRow(caption("License:"), m_licenseType);
    form->addRow(caption("Suggested retail price:"), m_price);
    form->addRow(caption("Currency:"), m_currency);
    form->addRow(caption("Copyright:"), m_copyright);
    form->addRow(caption("License agreement:"), m_agreement);
    m_historyModel->setHorizontalHeaderLabels({caption("Date"), caption("Version"), caption("Summary")});
    m_history->setModel(m_historyModel);
    m_history->verticalHeader()->hide();
    m_history->horizontalHeader()->setStretchLastSection(true);
    m_history->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_history->setFixedHeight(110);
    form->addRow(caption("Release history:"), m_history);
    scroll->setWidget(page);

    auto *right = new QVBoxLayout;
    right->addWidget(scroll, 1);
    m_done = new QPushButton(caption("Done"), this);
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, &KVKitInfoSheet::doneClicked);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    right->addLayout(buttons);
    layout->addLayout(right, 1);
    resize(720, 560);
}

// Appends one person's rows to the form, so the place of the call in the constructor decides where
// the block appears. The widgets belong to parent, and the struct returned is just a set of
// pointers that can be copied.
KVKitInfoSheet::PersonFields KVKitInfoSheet::makePerson(const QString &, int tag, QWidget *parent, QFormLayout *form)
{
    PersonFields person{};
    person.name = field(parent);
    person.contactName = field(parent);
    person.url = field(parent);
    person.emailAddress = field(parent);
    person.phoneNumber = field(parent);
    person.description = field(parent);
    person.address = textView(parent);
    person.openButton = new QPushButton(caption("Open"), parent);
    // Nothing here examines the address, so the button stays disabled until whoever fills in the
    // address enables it.
    person.openButton->setEnabled(false);
    // The tag is captured by value because the connection outlives this call.
    connect(person.openButton, &QPushButton::clicked, this, [this, tag] { emit openURLClicked(tag); });
    auto *urlRow = new QWidget(parent);
    auto *urlLayout = new QHBoxLayout(urlRow);
    urlLayout->setContentsMargins(0, 0, 0, 0);
    urlLayout->addWidget(person.url, 1);
    urlLayout->addWidget(person.openButton);
    form->addRow(caption("Name:"), person.name);
    form->addRow(caption("Contact:"), person.contactName);
    form->addRow(caption("Web site:"), urlRow);
    form->addRow(caption("E-mail:"), person.emailAddress);
    form->addRow(caption("Phone:"), person.phoneNumber);
    form->addRow(caption("About:"), person.description);
    form->addRow(caption("Address:"), person.address);
    return person;
}

// setReleases fills each row from left to right in this order, so it must match the header labels
// set in the constructor; changing one alone would put texts under the wrong heading.
QStringList KVKitInfoSheet::historyColumns()
{
    return {QStringLiteral("date"), QStringLiteral("version"), QStringLiteral("summary")};
}

void KVKitInfoSheet::setReleases(const QList<QVariantMap> &releases)
{
    // Without this the releases of each kit shown would pile up below the last one's. removeRows
    // keeps the header labels, which clear() would drop.
    m_historyModel->removeRows(0, m_historyModel->rowCount());
    for (const QVariantMap &release : releases) {
        QList<QStandardItem *> row;
        for (const QString &column : historyColumns()) {
            // The column's identifier picks the entry's text: "date", "version", anything else the summary.
            const QString key = column == QLatin1String("date")      ? Tessakit::AOReleaseDate
                                : column == QLatin1String("version") ? Tessakit::AOReleaseVersion
                                                                     : Tessakit::AOReleaseSummary;
            // A key missing from the entry gives an invalid variant, whose text is empty, so the
            // row still gets its three cells.
            auto *item = new QStandardItem(release.value(key).toString());
            item->setEditable(false);
            row.append(item);
        }
        // The model takes ownership of the items, so they are not deleted here.
        m_historyModel->appendRow(row);
    }
}
