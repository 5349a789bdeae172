/*
 * Runs the dialog in which a page or album template is chosen. The document size picks the
 * template folders to scan, the folders fill an outline, the selected outline row fills
 * m_templateArray, and that array fills a matrix of thumbnails loaded a few screens at a time. The
 * choice is read through selectedPath(), nameString() and isSmartTemplate(). Outline rows hold
 * bare pointers into the folder lists, so buildFolderList() must be followed by reloadOutline().
 * While m_processingSelection is set, changes that code makes to the outline are neither stored
 * nor taken for the user's.
 */
#include "ASLayoutSheetController.h"

#include "ASAppController.h"
#include "ASCenteredTextCell.h"
#include "ASTemplateCell.h"
#include "ASApplicationContext.h"
#include "ASLayoutItem.h"
#include "ASAlbumLibraryController.h"
#include "ASTemplateController.h"
#include "ASSettings.h"
#include "Archiver.h"
#include "Beep.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "PagePackageFormat.h"
#include "PathUtilities.h"
#include "PropertyList.h"
#include "StringForms.h"
#include "UserDefaults.h"
#include "Workspace.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString kLayoutSheet = QStringLiteral("Layout Sheet");
const QString kAlbumoraStrings = QStringLiteral("Albumora Strings");
const QString kProject = QStringLiteral("Scrapbooks");
const QString kBlankPages = QStringLiteral("BLANK PAGES");
const QString kPreDesigned = QStringLiteral("PRE-DESIGNED TEMPLATES");
const QString kSmartTemplates = QStringLiteral("SMART TEMPLATES");
const QString kSinglePages = QStringLiteral("Single Pages");
const QString kSpreads = QStringLiteral("2-Page Spreads");
const QString kAlbums = QStringLiteral("Albums");
// The trailing space is part of the key: it tells the smart subheadings from the plain ones of the
// same wording, both in rowKey() comparisons and in the stored list of expanded rows.
const QString kSmartSinglePages = QStringLiteral("Single Pages ");
const QString kSmartSpreads = QStringLiteral("2-Page Spreads ");
const QString kSmartAlbums = QStringLiteral("Albums ");
const QString kLastSelectedRow = QStringLiteral("TemplateSelectorLastSelectedRow");
const QString kLayoutSheetSize = QStringLiteral("Layout Sheet Size");
const QString kExpandedRows = QStringLiteral("NSOutlineView Items ASLayoutSheetControllerB");
// A row carries one of two things: a named row has its untranslated key under kKeyRole, a folder
// row has the address of its ASLayoutItem under kItemRole. Code tells the two kinds apart by which
// one is set.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kThumbnailSide = 120;
// Upper limits handed to the file readers: 16 << 20 is 16,777,216 bytes, and the preview limit is
// four times that.
constexpr qint64 kMaxAlbumXmlBytes = qint64(16) << 20;
constexpr qint64 kMaxAuthorBytes = qint64(16) << 20;
constexpr qint64 kMaxPreviewBytes = qint64(64) << 20;

QString layoutString(const QString &key)
{
    return LocalizedString(key, kLayoutSheet);
}

UserDefaults &defaults()
{
    return UserDefaults::standardUserDefaults();
}


}  // namespace

// The matrix of template cells: draws the cells the controller holds and hands clicks back to it.
class ASTemplateMatrixView : public QWidget
{
public:
    // The view keeps no cells of its own. It reads the controller's rows, columns, cells and
    // selection at each paint or click, so the controller has to call update() after changing
    // them.
    ASTemplateMatrixView(ASLayoutSheetController *controller, QWidget *parent) : QWidget(parent), m_controller(controller)
    {
        setObjectName(QStringLiteral("templateMatrix"));
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const ASLayoutSheetController &c = *m_controller;
        for (int row = 0; row < c.m_rows; ++row) {
            for (int column = 0; column < c.m_columns; ++column) {
                // Cells are stored row by row: with 4 columns, row 2 and column 1 is cell 9.
                const size_t index = size_t(row) * size_t(c.m_columns) + size_t(column);
                if (index >= c.m_cells.size())
                    continue;
                const ASLayoutSheetController::Cell &cell = c.m_cells[index];
                const QRect rect = c.cellRect(row, column);
                // The last row may have filler cells past the end of m_templateArray; these are
                // never drawn as chosen. Nor is a cell while the matrix is disabled, because the
                // outline row is then the choice.
                const bool selected = row == c.m_selectedCellRow && column == c.m_selectedCellColumn
                                      && qint64(index) < c.m_templateArray.size() && c.m_matrixEnabled;
                // The shared template cell draws the card, the frame of the chosen one and the title.
                ASTemplateCell templateCell;
                templateCell.setImage(cell.image);
                templateCell.setTitle(cell.title);
                templateCell.setState(selected ? 1 : 0);
                templateCell.drawInteriorWithFrame(&painter, rect);
            }
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        const ASLayoutSheetController &c = *m_controller;
        if (!c.m_matrixEnabled || event->button() != Qt::LeftButton)
            return;
        // Hit testing uses the same cellRect() as the drawing, so a click in the gap between two
        // columns lands in no cell and leaves the selection alone.
        for (int row = 0; row < c.m_rows; ++row)
            for (int column = 0; column < c.m_columns; ++column)
                if (c.cellRect(row, column).contains(event->position().toPoint())) {
                    m_controller->templateMatrixAction(row, column);
                    return;
                }
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Qt delivers the second press of a double click as this event and not as a press, so the
        // cell under the pointer is selected first and the sheet then closes with it. The closing
        // call stays last, since it may end the controller.
        mousePressEvent(event);
        if (m_controller->m_matrixEnabled && m_controller->m_createButton && m_controller->m_createButton->isEnabled())
            m_controller->closeSheetAction(2);
    }

private:
    ASLayoutSheetController *m_controller;
};

// Stands between path and title in an entry of m_templateArray. An entry without it is a bare path
// or one of the blank page markers; pathOfEntry() and titleOfEntry() take entries apart.
const QString ASLayoutSheetController::EntrySeparator = QStringLiteral("|[s5]|");

ASLayoutSheetController::ASLayoutSheetController(const QSizeF &documentSize, bool displayAlbums,
                                                 ASAlbumLibraryController *windowController)
    : QObject(nullptr), m_windowController(windowController), m_documentSize(documentSize), m_displayAlbums(displayAlbums)
{
    // The size is the one closeSheetAction() stored. If either side is below 1, as in an empty
    // size, the built-in size is used instead.
    m_layoutSheetSize = sizeFromString(defaults().stringForKey(kLayoutSheetSize));
    if (m_layoutSheetSize.width() < 1 || m_layoutSheetSize.height() < 1)
        m_layoutSheetSize = QSizeF(734, 542);
    // The widgets have to exist before awakeFromNib() fills them, restores the outline and makes
    // the first selection.
    buildInterface();
    awakeFromNib();
}

ASLayoutSheetController::~ASLayoutSheetController()
{
    observeMatrix(false);
    if (m_scrollView)
        m_scrollView->viewport()->removeEventFilter(this);
    if (m_outlineView) {
        // Clearing the tree can change its selection, and the handler for that would rebuild the
        // matrix in the middle of destruction. The signals are therefore cut before the rows go.
        m_outlineView->disconnect(this);
        m_outlineView->clear();  // the rows point into the lists below
    }
    // The chooser ends from its own buttons' signals, so its widgets go once those have returned.
    if (m_window) {
        // Hidden at once and not just marked for deletion: the matrix view paints from this
        // controller, which is gone before the deferred deletion runs.
        m_window->hide();
        m_window->deleteLater();
    }
}

// ---- The interface ("LayoutSheetB")

void ASLayoutSheetController::buildInterface()
{
    QWidget *parent = m_windowController ? m_windowController->window() : nullptr;
    m_window = new QDialog(parent, Qt::Sheet);
    m_window->setObjectName(QStringLiteral("layoutSheet"));
    // With a library window the sheet blocks just that window; without one it is set to block the
    // whole application.
    m_window->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(m_window);

    auto *top = new QHBoxLayout;
    m_templateTitleText = new QLabel(m_window);
    m_templateTitleText->setObjectName(QStringLiteral("templateTitleText"));
    top->addWidget(m_templateTitleText, 1);
    layout->addLayout(top);

    auto *splitter = new QSplitter(Qt::Horizontal, m_window);
    m_outlineView = new QTreeWidget(splitter);
    m_outlineView->setObjectName(QStringLiteral("outlineView"));
    m_outlineView->setHeaderHidden(true);
    m_outlineView->setColumnCount(1);
    m_outlineView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setUniformRowHeights(false);
    m_outlineView->setMinimumWidth(180);
    // Rows drawn as text cells whose line stays centred in the row, also while it is edited.
    m_outlineView->setItemDelegate(new ASCenteredTextCell(m_outlineView));
    m_scrollView = new QScrollArea(splitter);
    m_scrollView->setObjectName(QStringLiteral("templateScrollView"));
    // The matrix is given its size by templateViewDidResize(), from the column and row counts, so
    // the scroll area must not stretch it.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = m_scrollView->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.6666666666666666f, 0.6980392156862745f, 0.7372549019607844f));
    m_scrollView->setPalette(palette);
    m_scrollView->setAutoFillBackground(true);
    m_scrollView->viewport()->setPalette(palette);
    m_scrollView->viewport()->setAutoFillBackground(true);
    m_templateMatrix = new ASTemplateMatrixView(this, m_scrollView);
    m_scrollView->setWidget(m_templateMatrix);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 500});
    layout->addWidget(splitter, 1);

    auto *bottom = new QHBoxLayout;
    m_authorImageView = new QLabel(m_window);
    m_authorImageView->setObjectName(QStringLiteral("authorImageView"));
    m_authorImageView->setFixedSize(48, 48);
    m_authorImageView->setScaledContents(true);
    bottom->addWidget(m_authorImageView);
    auto *authorText = new QVBoxLayout;
    m_authorNameText = new QLabel(m_window);
    m_authorNameText->setObjectName(QStringLiteral("authorNameText"));
    m_authorURLText = new QPushButton(m_window);
    m_authorURLText->setObjectName(QStringLiteral("authorURLText"));
    m_authorURLText->setFlat(true);
    m_authorURLText->setCursor(Qt::PointingHandCursor);
    connect(m_authorURLText, &QPushButton::clicked, this, [this] { openAuthorURL(); });
    authorText->addWidget(m_authorNameText);
    authorText->addWidget(m_authorURLText, 0, Qt::AlignLeft);
    bottom->addLayout(authorText);
    bottom->addStretch(1);
    layout->addLayout(bottom);

    auto *fields = new QHBoxLayout;
    fields->addWidget(new QLabel(LocalizedString(QStringLiteral("Name:"), kAlbumoraStrings), m_window));
    m_nameField = new QLineEdit(m_window);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    fields->addWidget(m_nameField);
    m_sizeView = new QWidget(m_window);
    m_sizeView->setObjectName(QStringLiteral("sizeView"));
    auto *sizeLayout = new QHBoxLayout(m_sizeView);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    sizeLayout->addWidget(new QLabel(LocalizedString(QStringLiteral("Album Size:"), kAlbumoraStrings), m_sizeView));
    m_sizePopup = new QComboBox(m_sizeView);
    m_sizePopup->setObjectName(QStringLiteral("sizePopup"));
    const struct {
        const char *title;
        int tag;
    } presets[] = {{"12 x 12 in", 1}, {"8.5 x 11 in", 2}, {"11 x 8.5 in", 3}, {"A4 Portrait", 4}, {"A4 Landscape", 5}};
    // The tag travels as item data and is what presetSizeForTag() understands, so this table and
    // that switch must be kept in step.
    for (const auto &preset : presets)
        m_sizePopup->addItem(LocalizedString(QString::fromLatin1(preset.title), kLayoutSheet), preset.tag);
    // The separator and "Custom..." stay the last two entries. addCustomSizeToPopup() counts back
    // from the end to insert in front of them.
    m_sizePopup->insertSeparator(m_sizePopup->count());
    m_sizePopup->addItem(LocalizedString(QStringLiteral("Custom..."), kLayoutSheet), int(CustomSizeTag));
    // activated comes from a choice by the user and not from setCurrentIndex(), so code can move
    // the popup without rebuilding the folder lists. It also comes when the current entry is
    // picked again, which lets "Custom..." reopen its panel.
    connect(m_sizePopup, &QComboBox::activated, this, [this](int index) { albumSizeAction(index); });
    sizeLayout->addWidget(m_sizePopup);
    // Shown again by awakeFromNib() when albums are being chosen; a page has no size of its own to
    // pick here.
    m_sizeView->hide();
    fields->addWidget(m_sizeView);
    fields->addStretch(1);
    auto *cancel = new QPushButton(LocalizedString(QStringLiteral("Cancel"), kAlbumoraStrings), m_window);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeSheetAction(1); });
    m_createButton = new QPushButton(LocalizedString(QStringLiteral("Create"), kAlbumoraStrings), m_window);
    m_createButton->setObjectName(QStringLiteral("createButton"));
    m_createButton->setDefault(true);
    connect(m_createButton, &QPushButton::clicked, this, [this] { closeSheetAction(2); });
    fields->addWidget(cancel);
    fields->addWidget(m_createButton);
    layout->addLayout(fields);

    // The custom-size panel.
    m_customSizeWindow = new QDialog(m_window, Qt::Sheet);
    m_customSizeWindow->setObjectName(QStringLiteral("customSizeWindow"));
    m_customSizeWindow->setWindowModality(Qt::WindowModal);
    auto *custom = new QHBoxLayout(m_customSizeWindow);
    m_widthField = new QLineEdit(m_customSizeWindow);
    m_widthField->setObjectName(QStringLiteral("widthField"));
    m_heightField = new QLineEdit(m_customSizeWindow);
    m_heightField->setObjectName(QStringLiteral("heightField"));
    m_unitsText = new QLabel(m_customSizeWindow);
    m_unitsText->setObjectName(QStringLiteral("unitsText"));
    custom->addWidget(m_widthField);
    custom->addWidget(new QLabel(QStringLiteral("x"), m_customSizeWindow));
    custom->addWidget(m_heightField);
    custom->addWidget(m_unitsText);
    auto *customCancel = new QPushButton(LocalizedString(QStringLiteral("Cancel"), kAlbumoraStrings), m_customSizeWindow);
    customCancel->setObjectName(QStringLiteral("customCancelButton"));
    auto *customOK = new QPushButton(LocalizedString(QStringLiteral("OK"), kAlbumoraStrings), m_customSizeWindow);
    customOK->setObjectName(QStringLiteral("customOKButton"));
    customOK->setDefault(true);
    connect(customCancel, &QPushButton::clicked, this, [this] { closeCustomSizeWindow(1); });
    connect(customOK, &QPushButton::clicked, this, [this] { closeCustomSizeWindow(2); });
    custom->addWidget(customCancel);
    custom->addWidget(customOK);

    // Clearing, filling and selecting by code also raise this signal. The flag holds those back,
    // and the code that set it calls outlineViewSelectionDidChange() once itself when it is done.
    connect(m_outlineView, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_processingSelection)
            outlineViewSelectionDidChange();
    });
    // Filling is not held back by m_processingSelection, because restoreExpandedRows() relies on
    // it; the two store calls check the flag themselves. The selected row is stored again because
    // its number counts visible rows, and opening a row above it shifts that number.
    connect(m_outlineView, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *row) {
        fillRowChildren(row);
        storeSelectedRow();
        storeExpandedRows();
    });
    connect(m_outlineView, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *) {
        storeSelectedRow();
        storeExpandedRows();
    });
    // Escape and the window's close button end the chooser as Cancel does.
    connect(m_window, &QDialog::rejected, this, [this] { closeSheetAction(1); });
}

void ASLayoutSheetController::storeExpandedRows()
{
    if (m_processingSelection)
        return;
    // Only the named rows persist: folder rows are found anew each time the chooser opens.
    QVariantList keys;
    // The iterator also visits rows below a closed parent, so a subheading left open inside a
    // closed heading is still stored as open.
    for (QTreeWidgetItemIterator it(m_outlineView); *it; ++it)
        if ((*it)->isExpanded() && !rowKey(*it).isEmpty())
            keys.append(rowKey(*it));
    defaults().setObject(keys, kExpandedRows);
}

// Opens the named rows whose keys were stored. Opening a row raises itemExpanded, which fills it,
// and the iterator then goes down into the new children, so one pass is enough for nested
// headings.
void ASLayoutSheetController::restoreExpandedRows()
{
    const QStringList keys = defaults().objectForKey(kExpandedRows).toStringList();
    const bool was = m_processingSelection;
    // Without the flag, the first row opened here would overwrite the stored list and the stored
    // selection before they had been fully used. The former value is put back, not simply false,
    // so a caller that had set it keeps it.
    m_processingSelection = true;
    for (QTreeWidgetItemIterator it(m_outlineView); *it; ++it)
        if (!rowKey(*it).isEmpty() && keys.contains(rowKey(*it)))
            (*it)->setExpanded(true);
    m_processingSelection = was;
}

// Brings the finished widgets to their first state. The order matters: folder lists first, then
// the outline built from them, then the open rows, then the selection, since the stored row number
// counts the rows that are visible once the headings are open.
void ASLayoutSheetController::awakeFromNib()
{
    buildFolderList();
    m_window->setMinimumSize(693, 342);
    // The stored height leaves out 22, which is added here and taken off again in
    // closeSheetAction(). A stored 542 opens a window 564 high and is stored as 542 again, so the
    // sheet does not grow from one use to the next.
    m_window->resize(int(m_layoutSheetSize.width()), int(m_layoutSheetSize.height()) + 22);
    m_scrollView->viewport()->installEventFilter(this);
    if (m_displayAlbums) {
        int found = -1;
        for (int i = 0; i < m_sizePopup->count(); ++i) {
            const std::optional<QSizeF> preset = presetSizeForTag(m_sizePopup->itemData(i).toInt());
            // The document size is cut to whole points before comparing, so 612.4 by 792.9 matches
            // the 612 by 792 preset. The separator has no tag, reads as 0 and matches nothing.
            if (preset && *preset == QSizeF(int(m_documentSize.width()), int(m_documentSize.height())))
                found = i;
        }
        if (found < 0) {
            addCustomSizeToPopup(m_documentSize);
            // The new entry went in front of the separator and "Custom...", which makes it the
            // third from the end. With five presets there are 7 entries, the new one is put at 5,
            // and 8 - 3 is 5.
            found = m_sizePopup->count() - 3;
        }
        m_sizePopup->setCurrentIndex(found);
        m_selectedSizePopupIndex = found;
        m_sizeView->show();
        m_templateTitleText->setText(LocalizedString(QStringLiteral("Choose a template for your album:"), kAlbumoraStrings));
        m_nameField->setText(LocalizedString(QStringLiteral("New Album"), kAlbumoraStrings));
    } else {
        m_nameField->setFixedWidth(311);
        m_templateTitleText->setText(LocalizedString(QStringLiteral("Choose a template for your page:"), kAlbumoraStrings));
        m_nameField->setText(LocalizedString(QStringLiteral("New Page"), kAlbumoraStrings));
    }
    m_nameField->setFocus();
    m_nameField->selectAll();
    reloadOutline();
    restoreExpandedRows();
    m_processingSelection = true;
    // The handler is kept quiet during the selection and called once afterwards. That way the
    // matrix is filled exactly once, even if the row was already the selected one and no signal
    // would come.
    selectRow(defaults().integerForKey(kLastSelectedRow));
    m_processingSelection = false;
    outlineViewSelectionDidChange();
}

bool ASLayoutSheetController::eventFilter(QObject *watched, QEvent *event)
{
    // The matrix follows the sheet's size through its scroll view, which the sheet's layout resizes.
    if (m_scrollView && watched == m_scrollView->viewport() && event->type() == QEvent::Resize) {
        templateViewDidResize();
        // Scrolling is watched only when the list was too long to load at once. Then a taller or
        // wider view may show cells that have no thumbnail yet; otherwise the resize has carried
        // the loaded cells over already.
        if (m_observingMatrix)
            updateTemplateMatrix();
    }
    return QObject::eventFilter(watched, event);
}

// Turns loading on scroll on or off. The early return makes repeated calls harmless: a second
// connect would run updateTemplateMatrix() twice for every scroll step.
void ASLayoutSheetController::observeMatrix(bool on)
{
    if (on == m_observingMatrix || !m_scrollView)
        return;
    m_observingMatrix = on;
    if (on) {
        connect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, &ASLayoutSheetController::updateTemplateMatrix);
    } else {
        disconnect(m_scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, &ASLayoutSheetController::updateTemplateMatrix);
    }
}

void ASLayoutSheetController::beginSheet()
{
    if (m_window)
        m_window->open();
}

void ASLayoutSheetController::closeLayoutSheet()
{
    if (m_customSizeWindow)
        m_customSizeWindow->hide();
    if (m_window)
        m_window->hide();
}

// Ends the chooser: tag 2 takes the template, another value cancels. The window size is stored in
// both cases. Nothing may follow the chooseTemplate() call, since this object may be gone when it
// returns.
void ASLayoutSheetController::closeSheetAction(int tag)
{
    m_layoutSheetSize = QSizeF(m_window->width(), m_window->height() - 22);
    defaults().setObject(stringFromSize(m_layoutSheetSize), kLayoutSheetSize);
    // The window controller reads the choice, closes the sheet and lets go of this chooser.
    if (m_windowController)
        m_windowController->chooseTemplate(tag == 2);
}

// ---- Template roots and folder lists

QStringList ASLayoutSheetController::templateRoots()
{
    const QString bundlePlain = ASAppController::bundleResourcePath(QStringLiteral("Templates"));
    const QString bundleSmart = ASAppController::bundleResourcePath(QStringLiteral("Smart Templates"));
    const QString support = ASApplicationContext::current().ASApplicationSupportPath;
    const QString user = support.isEmpty() ? QString() : stringByAppendingPathComponent(support, QStringLiteral("Templates"));
    const QString computer = stringByAppendingPathComponent(
        stringByAppendingPathComponent(ASAppController::systemSupportFolder(),
                                       LocalizedString(QStringLiteral("Albumora"), QStringLiteral("Application Names"))),
        QStringLiteral("Templates"));
    return {bundlePlain, bundleSmart, user, computer, user, computer, user, computer};
}

// Collects the folders found at root/vendor/project/size, such as root/My
// Templates/Scrapbooks/size/Trip. The two flags decide which vendor folders count: only "My
// Templates", only "My Smart Templates", or, with both false, everything but those two. Each
// result is a parentless item, so it keeps its whole path.
std::vector<std::shared_ptr<ASLayoutItem>> ASLayoutSheetController::folderArrayAtPath(const QString &root, const QString &sizeString,
                                                                                      const QString &project, bool findMyTemplates,
                                                                                      bool findMySmartTemplates)
{
    std::vector<std::shared_ptr<ASLayoutItem>> items;
    const QFileInfo rootInfo(root);
    if (root.isEmpty() || !rootInfo.isDir() || ASLayoutItem::isPackage(root))
        return items;
    const QString myTemplates = QStringLiteral("My Templates");
    const QString mySmartTemplates = QStringLiteral("My Smart Templates");
    for (const QString &vendor : QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        if (findMyTemplates ? vendor != myTemplates
                            : findMySmartTemplates ? vendor != mySmartTemplates : (vendor == myTemplates || vendor == mySmartTemplates))
            continue;
        const QString vendorPath = stringByAppendingPathComponent(root, vendor);
        if (QFileInfo(vendorPath).isDir() && !ASLayoutItem::isPackage(vendorPath)) {
            const QString sizePath = stringByAppendingPathComponent(stringByAppendingPathComponent(vendorPath, project), sizeString);
            if (QFileInfo(sizePath).isDir()) {
                for (const QFileInfo &entry :
                     QDir(sizePath).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
                    // Unlike ASLayoutItem::readChildren(), this keeps packages, because an album
                    // template that is itself a package belongs in the list. Such an item has no
                    // children in the outline.
                    if (entry.fileName().startsWith(QLatin1Char('.')) || entry.isSymLink())
                        continue;
                    items.push_back(std::make_shared<ASLayoutItem>(entry.filePath(), nullptr));
                }
            }
        }
        // There is one folder of that name in a root, so the rest of the listing need not be
        // looked at.
        if (findMyTemplates)
            break;
    }
    return items;
}

// Sorts found folders into three lists by their last name: single pages, spreads, and the rest as
// albums. The names compared are the translated ones without the trailing space, for smart
// templates too, as the folders on disk are named that way in both trees.
void ASLayoutSheetController::processFolderArray(const std::vector<std::shared_ptr<ASLayoutItem>> &items, bool isSmartTemplatesArray)
{
    auto &albums = isSmartTemplatesArray ? m_smartAlbumsArray : m_albumsArray;
    QStringList &singles = isSmartTemplatesArray ? m_smartSinglePageFolderPaths : m_singlePageFolderPaths;
    QStringList &spreads = isSmartTemplatesArray ? m_smartSpreadFolderPaths : m_spreadFolderPaths;
    const QString singleName = layoutString(kSinglePages);
    const QString spreadName = layoutString(kSpreads);
    // From the end, each to the front: a root's items keep their order and later roots come first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const QString name = lastPathComponent((*it)->fullPath());
        if (name == singleName)
            singles.prepend((*it)->fullPath());
        else if (name == spreadName)
            spreads.prepend((*it)->fullPath());
        else
            albums.insert(albums.begin(), *it);
    }
}

// Scans the disk again for the current document size and replaces all six lists. This frees the
// layout items that outline rows point to, so reloadOutline() has to run before any row is read
// again.
void ASLayoutSheetController::buildFolderList()
{
    m_albumsArray.clear();
    m_singlePageFolderPaths.clear();
    m_spreadFolderPaths.clear();
    m_smartAlbumsArray.clear();
    m_smartSinglePageFolderPaths.clear();
    m_smartSpreadFolderPaths.clear();
    const QString size = ASTemplateController::templateSizeString(m_documentSize);
    const QStringList roots = templateRoots();
    // One line for each root, in the order of templateRoots(). The first two values choose the
    // vendor folders, the third says which group of lists receives the result.
    const struct {
        bool my, mySmart, smart;
    } scans[] = {{false, false, false}, {false, false, true}, {false, false, false}, {false, false, false},
                 {true, false, false},  {true, false, false}, {false, true, true},   {false, true, true}};
    const auto byName = [](const std::shared_ptr<ASLayoutItem> &a, const std::shared_ptr<ASLayoutItem> &b) {
        return lastPathComponent(a->fullPath()).compare(lastPathComponent(b->fullPath()), Qt::CaseInsensitive) < 0;
    };
    for (int i = 0; i < 8; ++i) {
        processFolderArray(folderArrayAtPath(roots.value(i), size, kProject, scans[i].my, scans[i].mySmart), scans[i].smart);
        // Roots 0, 2, 3, 4 and 5 feed the plain albums and roots 1, 6 and 7 the smart ones, so
        // each list is sorted as soon as its last root is in. The sort is stable: albums whose
        // names differ only in case, or not at all, keep the later root's first.
        if (i == 5)
            std::stable_sort(m_albumsArray.begin(), m_albumsArray.end(), byName);
        if (i == 7)
            std::stable_sort(m_smartAlbumsArray.begin(), m_smartAlbumsArray.end(), byName);
    }
}

// ---- The outline

QString ASLayoutSheetController::rowKey(const QTreeWidgetItem *row)
{
    return row ? row->data(0, kKeyRole).toString() : QString();
}

// Answers null for a named row, whose item role is unset and reads as 0. The pointer is borrowed
// from the folder lists or from a parent item and is good only until buildFolderList() runs again.
ASLayoutItem *ASLayoutSheetController::rowLayoutItem(const QTreeWidgetItem *row)
{
    return row ? reinterpret_cast<ASLayoutItem *>(row->data(0, kItemRole).value<quintptr>()) : nullptr;
}

// Adds a heading, when item is null, or a folder row, when it is given; key is used for headings
// alone. The children are not made here, only the arrow that promises them.
QTreeWidgetItem *ASLayoutSheetController::addRow(QTreeWidgetItem *parent, const QString &key, ASLayoutItem *item)
{
    auto *row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_outlineView);
    QFont font = m_outlineView->font();
    font.setPointSize(11);
    QString text;
    int height = 17;
    bool expandable = false;
    if (item) {
        row->setData(0, kItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
        text = stringByDeletingPathExtension(lastPathComponent(item->fullPath()));
        // Asking for the count reads this folder from the disk, so the outline looks one level
        // further down than it shows. A leaf's -1 gives no arrow.
        expandable = item->numberOfChildren() > 0;
    } else {
        row->setData(0, kKeyRole, key);
        text = layoutString(key);
        font.setBold(true);
        const bool group = key == kBlankPages || key == kPreDesigned || key == kSmartTemplates;
        height = group ? 22 : 17;
        expandable = key == kPreDesigned || key == kSmartTemplates || key == kAlbums || key == kSmartAlbums;
        if (m_displayAlbums && key == kAlbums)
            row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
    }
    row->setFont(0, font);
    row->setFlags(row->flags() & ~Qt::ItemIsEditable);
    // The whole text: the outline cuts a row short itself, at the width it really has when it draws
    // (cut here, before the sheet was laid out, the headings came out as "PRE-DE…").
    row->setText(0, text);
    row->setToolTip(0, text);
    row->setSizeHint(0, QSize(QFontMetrics(font).horizontalAdvance(text) + 8, height));
    // The headings always show whole: the outline is never narrower than the widest of them.
    if (!parent) {
        const int frame = 2 * m_outlineView->frameWidth();
        const int needed = QFontMetrics(font).horizontalAdvance(text) + m_outlineView->indentation() + frame + 16;
        if (needed > m_outlineView->minimumWidth())
            m_outlineView->setMinimumWidth(needed);
    }
    // The arrow has to be forced on, because the row has no children yet and the tree would
    // otherwise offer no way to open it.
    row->setChildIndicatorPolicy(expandable ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicator);
    return row;
}

void ASLayoutSheetController::fillRowChildren(QTreeWidgetItem *row)
{
    // Children are made when a row first opens, so that a folder is read only when it is shown.
    if (!row || row->childCount() > 0)
        return;
    const QString key = rowKey(row);
    if (ASLayoutItem *item = rowLayoutItem(row)) {
        // An item without subfolders answers -1, so the loop does not run.
        for (int i = 0; i < item->numberOfChildren(); ++i)
            addRow(row, {}, item->childAtIndex(i));
    } else if (key == kPreDesigned || key == kSmartTemplates) {
        const bool smart = key == kSmartTemplates;
        if (!(smart ? m_smartSinglePageFolderPaths : m_singlePageFolderPaths).isEmpty())
            addRow(row, smart ? kSmartSinglePages : kSinglePages, nullptr);
        if (!(smart ? m_smartSpreadFolderPaths : m_spreadFolderPaths).isEmpty())
            addRow(row, smart ? kSmartSpreads : kSpreads, nullptr);
        if (!(smart ? m_smartAlbumsArray : m_albumsArray).empty())
            addRow(row, smart ? kSmartAlbums : kAlbums, nullptr);
    } else if (key == kAlbums || key == kSmartAlbums) {
        for (const auto &album : key == kAlbums ? m_albumsArray : m_smartAlbumsArray)
            addRow(row, {}, album.get());
    }
    // A heading gets its arrow before its contents are known. If the lists behind it are empty,
    // the arrow is taken away here.
    if (row->childCount() == 0)
        row->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

// Makes the outline afresh from the folder lists. The flag is set because clearing drops the
// selection, and the handler would otherwise act on a half-built outline.
void ASLayoutSheetController::reloadOutline()
{
    m_processingSelection = true;
    m_outlineView->clear();
    addRow(nullptr, kBlankPages, nullptr);
    addRow(nullptr, kPreDesigned, nullptr);
    addRow(nullptr, kSmartTemplates, nullptr);
    // The two headings are filled at once though still closed, so their subheadings already exist.
    // Row 0, the blank pages, has no children.
    for (int i = 1; i < 3; ++i)
        fillRowChildren(m_outlineView->topLevelItem(i));
    m_processingSelection = false;
}

// Finds the row at a place counted from 0 over the rows that can be seen, that is, those whose
// ancestors are all open. With the first heading closed, its subheadings are passed over and the
// next heading takes the following number. A negative or too large number gives null.
QTreeWidgetItem *ASLayoutSheetController::rowItem(int row) const
{
    if (row < 0)
        return nullptr;
    int n = 0;
    for (QTreeWidgetItemIterator it(m_outlineView); *it; ++it) {
        const QTreeWidgetItem *parent = (*it)->parent();
        bool shown = true;
        for (; parent && shown; parent = parent->parent())
            shown = parent->isExpanded();
        if (!shown)
            continue;
        if (n++ == row)
            return *it;
    }
    return nullptr;
}

// The reverse of rowItem(): counts up until that function returns the selected item. Running out
// of visible rows ends the loop with -1, which also covers a selected row hidden under a closed
// parent.
int ASLayoutSheetController::selectedRow() const
{
    const QList<QTreeWidgetItem *> selected = m_outlineView->selectedItems();
    if (selected.isEmpty())
        return -1;
    for (int row = 0;; ++row) {
        QTreeWidgetItem *item = rowItem(row);
        if (!item)
            return -1;
        if (item == selected.first())
            return row;
    }
}

// Selects a visible row by number and falls back on row 0 if the number is out of range or the row
// cannot be selected, like the Albums heading in album mode. A stored -1 therefore comes out as
// the blank pages row.
void ASLayoutSheetController::selectRow(int row)
{
    QTreeWidgetItem *item = rowItem(row);
    if (!item || !(item->flags() & Qt::ItemIsSelectable))
        item = rowItem(0);
    m_outlineView->clearSelection();
    if (item) {
        item->setSelected(true);
        m_outlineView->setCurrentItem(item);
    }
}

void ASLayoutSheetController::storeSelectedRow()
{
    // Rows opened or selected while the outline is being built are not the user's.
    if (m_processingSelection)
        return;
    defaults().setInteger(selectedRow(), kLastSelectedRow);
}

// Turns the selected row into the list of entries that the matrix shows, then stores the row. A
// folder row lists its own folder, while a heading gathers the folders of its lists, single pages
// before spreads before albums.
void ASLayoutSheetController::outlineViewSelectionDidChange()
{
    m_templateArray.clear();
    const QList<QTreeWidgetItem *> selected = m_outlineView->selectedItems();
    if (selected.isEmpty())
        return;
    QTreeWidgetItem *row = selected.first();
    // When a page is chosen the matrix can be clicked for every row. In album mode a folder row is
    // itself the choice and its cells are just a preview, so the matrix stays off except for the
    // headings below that switch it on.
    bool disable = m_displayAlbums;
    const QString key = rowKey(row);
    auto addFolders = [this](const QStringList &folders) {
        for (const QString &folder : folders)
            addTemplatesInFolder(folder);
    };
    auto addAlbums = [this](const std::vector<std::shared_ptr<ASLayoutItem>> &albums) {
        for (const auto &album : albums)
            addTemplatesInFolder(album->fullPath());
    };
    if (ASLayoutItem *item = rowLayoutItem(row)) {
        addTemplatesInFolder(item->fullPath());
    } else if (key == kBlankPages) {
        // The markers go in as translated text, which doubles as the cell title. selectedPath()
        // turns them back into the fixed markers.
        m_templateArray = {layoutString(ASAlbumLibraryController::BlankPageMarker), layoutString(ASAlbumLibraryController::BlankSpreadMarker)};
        disable = false;
    } else if (key == kPreDesigned) {
        addFolders(m_singlePageFolderPaths);
        addFolders(m_spreadFolderPaths);
        addAlbums(m_albumsArray);
        disable = false;
    } else if (key == kSmartTemplates) {
        addFolders(m_smartSinglePageFolderPaths);
        addFolders(m_smartSpreadFolderPaths);
        addAlbums(m_smartAlbumsArray);
        disable = false;
    } else if (key == kSinglePages || key == kSpreads) {
        addFolders(key == kSinglePages ? m_singlePageFolderPaths : m_spreadFolderPaths);
        disable = false;
    } else if (key == kSmartSinglePages || key == kSmartSpreads) {
        addFolders(key == kSmartSinglePages ? m_smartSinglePageFolderPaths : m_smartSpreadFolderPaths);
        disable = false;
    } else if (key == kAlbums || key == kSmartAlbums) {
        addAlbums(key == kAlbums ? m_albumsArray : m_smartAlbumsArray);
    }
    populateTemplateMatrix();
    m_matrixEnabled = !disable;
    m_templateMatrix->update();
    storeSelectedRow();
}

// ---- Template entries

QString ASLayoutSheetController::pathOfEntry(const QString &entry)
{
    const qsizetype at = entry.indexOf(EntrySeparator);
    return at < 0 ? entry : entry.left(at);
}

// The title is what follows the separator, or, without one, the file name less its extension. An
// entry ending in "|[s5]|Cover" is titled "Cover". An entry that ends right after the separator
// has an empty title.
QString ASLayoutSheetController::titleOfEntry(const QString &entry)
{
    const qsizetype at = entry.indexOf(EntrySeparator);
    if (at >= 0)
        return entry.mid(at + EntrySeparator.size());
    return stringByDeletingPathExtension(lastPathComponent(entry));
}

// Appends the page entries of one folder to m_templateArray. A readable Album.xml settles the
// matter: its pages are taken in its own order with its own names, and the folder is not listed.
// Otherwise the folder is walked by name, going down into plain subfolders.
void ASLayoutSheetController::addTemplatesInFolder(const QString &folder)
{
    const QString albumXml = stringByAppendingPathComponent(folder, QStringLiteral("Album.xml"));
    if (QFileInfo(albumXml).isFile()) {
        if (const std::optional<PagePackageFormat::Album> album = PagePackageFormat::readAlbum(albumXml, kMaxAlbumXmlBytes)) {
            const QStringList &paths = album->pagePaths;
            const QStringList &names = album->pageNames;
            for (qsizetype i = 0; i < paths.size(); ++i) {
                // A stored path names its page by its last component only, inside this folder.
                const QString component = lastPathComponent(paths.at(i));
                // Together with taking the last component, this keeps the joined path within the
                // folder, whatever the album file holds.
                if (component.isEmpty() || component == QLatin1String("..") || component == QLatin1String("."))
                    continue;
                // value() gives an empty string when there are fewer names than paths, so a page
                // without a name still gets an entry.
                m_templateArray.append(stringByAppendingPathComponent(folder, component) + EntrySeparator + names.value(i));
            }
            return;
        }
    }
    static const QStringList pageExtensions{PagePackageFormat::PageExtension, PagePackageFormat::PageTemplateExtension,
                                            PagePackageFormat::SmartPageTemplateExtension};
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        // Links are passed over because this function calls itself for subfolders, and a link back
        // to a parent would never end.
        if (entry.isSymLink())
            continue;
        // A package is a directory too but stands for one document, so it is not entered. It goes
        // on to the extension test, which takes the three page kinds and drops album templates.
        if (entry.isDir() && !ASLayoutItem::isPackage(entry.filePath()))
            addTemplatesInFolder(entry.filePath());
        else if (pageExtensions.contains(pathExtension(entry.fileName())))
            m_templateArray.append(entry.filePath());
    }
}

// ---- The matrix

QRect ASLayoutSheetController::cellRect(int row, int column) const
{
    const double spacing = m_columns == 1 ? 0.0 : m_horizontalSpacing;
    const double left = m_columns == 1 ? m_horizontalSpacing : column * (CellWidth + spacing);
    return QRect(int(std::lround(left)), row * CellHeight, CellWidth, CellHeight);
}

QImage ASLayoutSheetController::cellImage(int row, int column) const
{
    const size_t index = size_t(row) * size_t(m_columns) + size_t(column);
    // A negative row or column makes the index above a huge unsigned number, but the sign tests
    // come first and turn it away. The column test keeps a column past the edge from reading a
    // cell of the next row.
    return row >= 0 && column >= 0 && column < m_columns && index < m_cells.size() ? m_cells[index].image : QImage();
}

QString ASLayoutSheetController::cellTitle(int row, int column) const
{
    const size_t index = size_t(row) * size_t(m_columns) + size_t(column);
    return row >= 0 && column >= 0 && column < m_columns && index < m_cells.size() ? m_cells[index].title : QString();
}

// Shows a new m_templateArray from the top with the first cell chosen, and loads either all
// thumbnails or the first few screens of them.
void ASLayoutSheetController::populateTemplateMatrix()
{
    m_createButton->setEnabled(!m_templateArray.isEmpty());
    // Reset before templateViewDidResize(), which carries the selected index over to the new
    // column count and would otherwise carry over the one from the previous list.
    m_selectedCellRow = 0;
    m_selectedCellColumn = 0;
    templateViewDidResize();
    if (m_templateArray.isEmpty()) {
        m_rows = 0;
        m_cells.clear();
        m_templateMatrix->resize(m_scrollView->viewport()->width(), 0);
    }
    m_scrollView->verticalScrollBar()->setValue(0);
    const qint64 c = std::max(1, m_columns);
    const qint64 n = m_templateArray.size();
    const qint64 h = CellHeight;
    const qint64 visible = m_scrollView->viewport()->height();
    // Rounds up to whole rows: 10 entries in 4 columns give 9 / 4 + 1 = 3 rows, so last is 11 and
    // cells 10 and 11 are fillers. An empty list gives 0 rows and last = -1, and nothing is
    // loaded.
    const qint64 rows = n > 0 ? (n - 1) / c + 1 : 0;
    // Rows that fit in the view, counting one that is partly visible. Three times as many are
    // loaded at first, so a short scroll finds its pictures ready.
    const qint64 v = visible / h + 1;
    const qint64 last = rows * c - 1;
    const qint64 limit = 3 * v * c;
    // The cells now stand for other entries, so loading has to begin again at 0.
    m_maxLoadedThumbnailIndex = -1;
    if (last <= limit) {
        observeMatrix(false);
        loadTemplateThumbnailsUpToIndex(last);
    } else {
        // The rest is left to updateTemplateMatrix(), which runs as the user scrolls.
        observeMatrix(true);
        loadTemplateThumbnailsUpToIndex(limit);
    }
    m_templateMatrix->update();
    updateAuthorInformation();
}

// Works out columns, spacing and rows for the view's present width and lays the cells out again.
// With an empty list it leaves the geometry alone; populateTemplateMatrix() handles that case.
void ASLayoutSheetController::templateViewDidResize()
{
    if (m_templateArray.isEmpty())
        return;
    const int selectedRow = m_selectedCellRow;
    const int selectedColumn = m_selectedCellColumn;
    const double width = m_scrollView->viewport()->width();
    const int oldColumns = m_columns;
    // There is at least one column, even in a view narrower than a card.
    m_columns = width / CellWidth > 1 ? int(width / CellWidth) : 1;
    // What the cards leave over is shared among the gaps, one fewer than the columns: 3 columns
    // have 2 gaps. A single column has no gap, so half of the rest becomes its margin. In a view
    // narrower than a card this would be negative, which the next line stops.
    m_horizontalSpacing = m_columns == 1 ? (width - CellWidth) / 2 : (width - double(CellWidth) * m_columns) / (m_columns - 1);
    m_horizontalSpacing = std::max(0.0, m_horizontalSpacing);
    const qint64 n = m_templateArray.size();
    // Loaded thumbnails stay with their entries when the columns change.
    std::vector<Cell> byEntry(static_cast<size_t>(n));
    for (qint64 i = 0; i < n && size_t(i) < m_cells.size(); ++i)
        byEntry[size_t(i)] = m_cells[size_t(i)];
    // The next load starts from the first entry again, so in the new layout cells not loaded
    // before are not skipped.
    m_maxLoadedThumbnailIndex = 0;
    m_rows = int((n - 1) / m_columns + 1);
    m_cells.assign(size_t(m_rows) * size_t(m_columns), Cell());
    for (qint64 i = 0; i < n; ++i)
        m_cells[size_t(i)] = byEntry[size_t(i)];
    if (!m_displayAlbums) {
        // The old column count is needed to find which entry was chosen. Row 1, column 1 of 4
        // columns is entry 5, which in 3 columns is at row 1, column 2.
        const qint64 selectedIndex = qint64(selectedRow) * oldColumns + selectedColumn;
        m_selectedCellRow = int(selectedIndex / m_columns);
        m_selectedCellColumn = int(selectedIndex % m_columns);
    }
    m_templateMatrix->resize(int(width), m_rows * CellHeight);
    m_templateMatrix->update();
}

// Loads further thumbnails for the present scroll position: the rows above the view plus three
// screens, but no more rows than there are. Work is done only when this passes the highest index
// loaded so far, so scrolling back up costs nothing.
void ASLayoutSheetController::updateTemplateMatrix()
{
    if (m_templateArray.isEmpty())
        return;
    const qint64 h = CellHeight;
    const qint64 v = m_scrollView->viewport()->height() / h + 1;
    const qint64 y = m_scrollView->verticalScrollBar()->value();
    const qint64 upTo = std::min<qint64>(m_rows, 3 * v + y / h) * m_columns;
    if (upTo > m_maxLoadedThumbnailIndex)
        loadTemplateThumbnailsUpToIndex(upTo);
}

// The document size with both sides held to at least 1, because the blank thumbnails divide by
// them.
QSizeF ASLayoutSheetController::pageProportions() const
{
    const double w = std::max(1.0, m_documentSize.width());
    const double h = std::max(1.0, m_documentSize.height());
    return QSizeF(w, h);
}

void ASLayoutSheetController::setMatrixCell(qint64 index, const QImage &image, const QString &title)
{
    // Indexes outside the cells are ignored. updateTemplateMatrix() counts on this: at the end of
    // the list its upper index is rows times columns, one past the last cell.
    if (index >= 0 && size_t(index) < m_cells.size())
        m_cells[size_t(index)] = Cell{image, title};
}

// Fills the cells from the last loaded index up to and including upTo, which then becomes the new
// last index. Reading the previews happens here, on the calling thread, which is why callers limit
// upTo.
void ASLayoutSheetController::loadTemplateThumbnailsUpToIndex(qint64 upTo)
{
    const QString blankPage = layoutString(ASAlbumLibraryController::BlankPageMarker);
    const QString blankSpread = layoutString(ASAlbumLibraryController::BlankSpreadMarker);
    const QSizeF page = pageProportions();
    for (qint64 i = std::max<qint64>(0, m_maxLoadedThumbnailIndex); i <= upTo; ++i) {
        // The rest of the last row has no entries and gets empty cells.
        if (i >= m_templateArray.size()) {
            setMatrixCell(i, QImage(), QString());
            continue;
        }
        const QString &entry = m_templateArray.at(i);
        if (entry == blankPage || entry == blankSpread) {
            QSize size;
            if (entry == blankPage)
                size = page.width() >= page.height() ? QSize(kThumbnailSide, int(kThumbnailSide * page.height() / page.width()))
                                                     : QSize(int(kThumbnailSide * page.width() / page.height()), kThumbnailSide);
            else
                size = page.width() > page.height() ? QSize(kThumbnailSide, int(kThumbnailSide * page.height() / page.width() / 2))
                                                    : QSize(int(kThumbnailSide * page.width() / page.height()), kThumbnailSide / 2);
            // A very long and narrow page can round one side down to 0, which would make a null
            // image; one pixel is the least.
            QImage blank(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            blank.fill(Qt::white);
            setMatrixCell(i, blank, entry);
            continue;
        }
        const QString path = pathOfEntry(entry);
        QImage thumbnail;
        // Tried in this order. The first name that is a plain file decides, even if it cannot be
        // decoded; the cell then has a title but no picture. Links are passed over.
        for (const QString &name : {QStringLiteral("Preview120.jpg"), QStringLiteral("Preview.jpg"), QStringLiteral("Preview.gif")}) {
            const QString preview = stringByAppendingPathComponent(path, name);
            const QFileInfo info(preview);
            if (!info.isFile() || info.isSymLink())
                continue;
            QImage image = QImage::fromData(PagePackageFormat::readBoundedFile(preview, kMaxPreviewBytes));
            if (!image.isNull())
                thumbnail = image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::FastTransformation);
            break;
        }
        setMatrixCell(i, thumbnail, titleOfEntry(entry));
    }
    m_maxLoadedThumbnailIndex = upTo;
    m_templateMatrix->update();
}

// Chooses the cell at row and column and shows its author. A click on a filler after the last
// entry does nothing in album mode; for pages it takes the last entry: with 10 entries in 4
// columns, row 2 and column 3 becomes row 2 and column 1.
void ASLayoutSheetController::templateMatrixAction(int row, int column)
{
    const qint64 n = m_templateArray.size();
    if (n == 0)
        return;
    if (qint64(row) * m_columns + column >= n) {
        if (m_displayAlbums)
            return;
        row = int((n - 1) / m_columns);
        column = int((n - 1) % m_columns);
    }
    m_selectedCellRow = row;
    m_selectedCellColumn = column;
    m_templateMatrix->update();
    updateAuthorInformation();
}

// ---- The choice

QString ASLayoutSheetController::selectedPath() const
{
    const QList<QTreeWidgetItem *> selected = m_outlineView->selectedItems();
    if (m_displayAlbums) {
        if (selected.isEmpty())
            return {};
        if (ASLayoutItem *item = rowLayoutItem(selected.first()))
            return item->fullPath();
        const QString text = layoutString(rowKey(selected.first()));
        bool decidedByMatrix = false;
        // The comparison is by the beginning of the shown text, so that the smart subheading
        // "Single Pages " is accepted through "Single Pages". In the untranslated wording the two
        // album headings begin with none of these, and there the path is empty until an album row
        // is selected.
        for (const QString &key : {kSinglePages, kBlankPages, kPreDesigned, kSmartTemplates, kSpreads})
            decidedByMatrix = decidedByMatrix || beginsWithString(text, layoutString(key));
        if (!decidedByMatrix)
            return {};
    }
    const qint64 index = qint64(m_columns) * m_selectedCellRow + m_selectedCellColumn;
    if (index < 0 || index >= m_templateArray.size())
        return {};
    const QString entry = pathOfEntry(m_templateArray.at(index));
    // The markers are answered as the window controller knows them, whatever their translation.
    if (entry == layoutString(ASAlbumLibraryController::BlankPageMarker))
        return ASAlbumLibraryController::BlankPageMarker;
    if (entry == layoutString(ASAlbumLibraryController::BlankSpreadMarker))
        return ASAlbumLibraryController::BlankSpreadMarker;
    return entry;
}

QString ASLayoutSheetController::nameString() const
{
    return m_nameField ? m_nameField->text() : QString();
}

bool ASLayoutSheetController::isSmartTemplate() const
{
    const QList<QTreeWidgetItem *> selected = m_outlineView->selectedItems();
    // Goes up from the selected row to its top heading, so a folder at any depth below the smart
    // heading counts as smart.
    for (const QTreeWidgetItem *row = selected.isEmpty() ? nullptr : selected.first(); row; row = row->parent())
        if (rowKey(row) == kSmartTemplates)
            return true;
    return false;
}

// ---- Author information

QString ASLayoutSheetController::makerWebAddress()
{
    return QStringLiteral("https://www.veltrane.example/");
}

QString ASLayoutSheetController::authorName() const
{
    return m_authorName;
}

QString ASLayoutSheetController::authorURL() const
{
    return m_authorURL;
}

// Shows who made the chosen template. The program's own name, address and picture are put in first
// and replaced only by what the template's author record supplies, so nothing from the previous
// selection is left behind.
void ASLayoutSheetController::updateAuthorInformation()
{
    m_authorName = QStringLiteral("Albumora");
    m_authorURL = makerWebAddress();
    m_authorPicture = NamedImage::image(QStringLiteral("AuthorPicture"));
    const QString path = selectedPath();
    // The blank markers are not paths and have no author file.
    if (!path.isEmpty() && path != ASAlbumLibraryController::BlankPageMarker && path != ASAlbumLibraryController::BlankSpreadMarker) {
        const QString authorFile = PagePackageFormat::entryFile(path, PagePackageFormat::AuthorFile);
        const QVariant record =
            authorFile.isEmpty() ? QVariant() : Archiver::unarchive(PagePackageFormat::readBoundedFile(authorFile, kMaxAuthorBytes));
        if (record.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = record.toMap();
            const QVariant nameValue = map.value(QStringLiteral("AuthorName"));
            const QVariant urlValue = map.value(QStringLiteral("AuthorURL"));
            // Values of another type are dropped, not converted to text, so a number or a list
            // does not turn up as a name.
            const QString name = nameValue.typeId() == QMetaType::QString ? nameValue.toString() : QString();
            const QString url = urlValue.typeId() == QMetaType::QString ? urlValue.toString() : QString();
            // Name and address are replaced as a pair, so that a template's author is never shown
            // with the program's address or the other way round. The picture is judged on its own.
            if (!name.isEmpty() && !url.isEmpty()) {
                m_authorName = name;
                m_authorURL = url;
            }
            const QImage picture = QImage::fromData(map.value(QStringLiteral("AuthorPicture")).toByteArray());
            if (!picture.isNull())
                m_authorPicture = picture;
        }
    }
    m_authorNameText->setText(m_authorName);
    m_authorURLText->setText(m_authorURL);
    m_authorImageView->setPixmap(QPixmap::fromImage(m_authorPicture));
}

void ASLayoutSheetController::openAuthorURL()
{
    const QString address = m_authorURLText ? m_authorURLText->text().trimmed() : m_authorURL;
    // Characters with a meaning in an address are left as they are and the others, such as a
    // space, are escaped. The percent sign is among those left, so "%20" does not become "%2520".
    QUrl url = QUrl::fromEncoded(QUrl::toPercentEncoding(address, "!#$&'()*+,/:;=?@[]~%"), QUrl::TolerantMode);
    // An address typed without a scheme is a web address; any other scheme is not opened.
    if (url.scheme().isEmpty() && !address.isEmpty())
        url = QUrl::fromEncoded(QUrl::toPercentEncoding(QStringLiteral("http://") + address, "!#$&'()*+,/:;=?@[]~%"),
                                QUrl::TolerantMode);
    if (Workspace::isOpenableWebAddress(url) && Workspace::openURL(url))
        return;
    // Reached when the address is not one that may be opened or when opening it failed; the
    // maker's page is shown instead.
    Workspace::openURL(QUrl(makerWebAddress()));
}

// ---- Album size

std::optional<QSizeF> ASLayoutSheetController::presetSizeForTag(int tag)
{
    switch (tag) {
    case 1: return QSizeF(864, 864);
    case 2: return QSizeF(612, 792);
    case 3: return QSizeF(792, 612);
    case 4: return QSizeF(595, 842);
    case 5: return QSizeF(842, 595);
    default: return std::nullopt;
    }
}

// Points in one unit of the user's choice: 72 / 2.54 for a centimetre, 1 for a point, 72 for an
// inch. A setting other than 1 or 2 counts as inches, and unitsLabel() must use the same cases.
double ASLayoutSheetController::unitFactor()
{
    switch (ASSettings::UnitsType.value()) {
    case 1: return 28.3464567;
    case 2: return 1.0;
    default: return 72.0;
    }
}

QString ASLayoutSheetController::unitsLabel()
{
    switch (ASSettings::UnitsType.value()) {
    case 1: return QStringLiteral("cm");
    case 2: return QStringLiteral("pt");
    default: return QStringLiteral("in");
    }
}

QString ASLayoutSheetController::stripTrailingZerosFromString(const QString &text)
{
    qsizetype point = text.indexOf(QLatin1Char('.'));
    // Without a decimal point the zeros are part of the number: "100" must not become "1".
    if (point < 0)
        return text;
    QString out = text;
    // The loop stops at the point, which is then removed if nothing follows it: "8.50" becomes
    // "8.5" and "12.00" becomes "12".
    while (out.size() > point + 1 && out.endsWith(QLatin1Char('0')))
        out.chop(1);
    if (out.size() == point + 1)
        out.chop(1);
    return out;
}

// Adds a size entry in front of the separator and "Custom..." and remembers the size itself in
// m_customSizes. The label is rounded to two decimals, so the size is looked up from the list and
// not read back from the text.
void ASLayoutSheetController::addCustomSizeToPopup(const QSizeF &size)
{
    const double factor = unitFactor();
    // The size field's formatter: two decimals in the C locale.
    const QString width = stripTrailingZerosFromString(QString::asprintf("%.2f", size.width() / factor));
    const QString height = stripTrailingZerosFromString(QString::asprintf("%.2f", size.height() / factor));
    // The tag is 1000 plus the position in m_customSizes, so the first custom size has tag 1000
    // and the second 1001. The tag is taken before the append, and entries of the list must keep
    // their places.
    const int tag = 1000 + int(m_customSizes.size());
    m_sizePopup->insertItem(m_sizePopup->count() - 2, QStringLiteral("%1x%2 %3").arg(width, height, unitsLabel()), tag);
    m_customSizes.append(stringFromSize(size));
}

// Applies the size picked in the popup. A preset or an earlier custom size changes the document
// size at once, while "Custom..." only opens the panel with the present size filled in and leaves
// the rest to closeCustomSizeWindow().
void ASLayoutSheetController::albumSizeAction(int index)
{
    const int tag = m_sizePopup->itemData(index).toInt();
    if (tag == CustomSizeTag) {
        const double factor = unitFactor();
        m_widthField->setText(stripTrailingZerosFromString(QString::asprintf("%.2f", m_documentSize.width() / factor)));
        m_heightField->setText(stripTrailingZerosFromString(QString::asprintf("%.2f", m_documentSize.height() / factor)));
        m_unitsText->setText(unitsLabel());
        m_customSizeWindow->open();
        return;
    }
    if (const std::optional<QSizeF> preset = presetSizeForTag(tag)) {
        m_documentSize = QSizeF(int(preset->width()), int(preset->height()));
    } else if (tag >= 1000 && tag - 1000 < m_customSizes.size()) {
        const QSizeF custom = sizeFromString(m_customSizes.at(tag - 1000));
        m_documentSize = QSizeF(int(custom.width()), int(custom.height()));
    } else {
        return;
    }
    // Templates are filed by size, so another size means other folders and a new outline. The
    // selection goes to row 0, as the old row may no longer exist.
    buildFolderList();
    reloadOutline();
    m_processingSelection = true;
    selectRow(0);
    m_processingSelection = false;
    outlineViewSelectionDidChange();
    // Kept so that the popup can return to this entry when the custom panel is cancelled or its
    // input refused.
    m_selectedSizePopupIndex = index;
}

// Ends the custom-size panel. Tag 2 applies the two fields; another tag, or a refused size, puts
// the popup back on the entry it had before "Custom..." was picked. The panel is hidden in every
// case.
void ASLayoutSheetController::closeCustomSizeWindow(int tag)
{
    if (tag == 2) {
        const double factor = unitFactor();
        // Above half a point rounds up, half and below down.
        const auto points = [factor](const QString &text) {
            // Text that is not a number reads as 0 and is refused by the range test below.
            // Otherwise 21 cm is 595.28 points and becomes 595, and 29.7 cm is 841.89 and becomes
            // 842.
            const double value = text.trimmed().toDouble() * factor;
            const double whole = std::floor(value);
            return value - whole > 0.5 ? whole + 1 : whole;
        };
        const double width = points(m_widthField->text());
        const double height = points(m_heightField->text());
        // Both sides must be from 1 to 14400 points, which is 200 inches, after rounding.
        if (width >= 1 && height >= 1 && width <= 14400 && height <= 14400) {
            m_documentSize = QSizeF(width, height);
            addCustomSizeToPopup(m_documentSize);
            // As in awakeFromNib(), the entry just added is the third from the end. Setting it by
            // code does not raise activated, so the lists are rebuilt here and not a second time
            // by albumSizeAction().
            m_sizePopup->setCurrentIndex(m_sizePopup->count() - 3);
            m_selectedSizePopupIndex = m_sizePopup->currentIndex();
            buildFolderList();
            reloadOutline();
            m_processingSelection = true;
            selectRow(0);
            m_processingSelection = false;
            outlineViewSelectionDidChange();
        } else {
            Beep();
            m_sizePopup->setCurrentIndex(int(m_selectedSizePopupIndex));
        }
    } else {
        m_sizePopup->setCurrentIndex(int(m_selectedSizePopupIndex));
    }
    m_customSizeWindow->hide();
}

// ---- The interface objects

QDialog *ASLayoutSheetController::window() const { return m_window.data(); }
// The widgets handed out here belong to the dialog, not to the caller, and are good only as long
// as the dialog exists.
QTreeWidget *ASLayoutSheetController::outlineView() const { return m_outlineView.data(); }
QWidget *ASLayoutSheetController::templateMatrix() const { return m_templateMatrix.data(); }
QScrollArea *ASLayoutSheetController::templateScrollView() const { return m_scrollView.data(); }
QLineEdit *ASLayoutSheetController::nameField() const { return m_nameField.data(); }
QComboBox *ASLayoutSheetController::sizePopup() const { return m_sizePopup.data(); }
QWidget *ASLayoutSheetController::sizeView() const { return m_sizeView.data(); }
QLabel *ASLayoutSheetController::templateTitleText() const { return m_templateTitleText.data(); }
QLabel *ASLayoutSheetController::authorImageView() const { return m_authorImageView.data(); }
QLabel *ASLayoutSheetController::authorNameText() const { return m_authorNameText.data(); }
QPushButton *ASLayoutSheetController::authorURLText() const { return m_authorURLText.data(); }
QDialog *ASLayoutSheetController::customSizeWindow() const { return m_customSizeWindow.data(); }
QLineEdit *ASLayoutSheetController::widthField() const { return m_widthField.data(); }
QLineEdit *ASLayoutSheetController::heightField() const { return m_heightField.data(); }
QLabel *ASLayoutSheetController::unitsText() const { return m_unitsText.data(); }
QPushButton *ASLayoutSheetController::createButton() const { return m_createButton.data(); }
