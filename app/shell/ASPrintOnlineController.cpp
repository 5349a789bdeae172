/*
 * Runs a small dialog whose buttons lead to the PDF export commands, to the ordering page or back
 * to the window. The two save buttons share one action and are told apart by their "tag" property.
 * Saving and Done both hide the sheet and then report doneOnlinePrinting to the window controller;
 * saving goes on to start the export there. Opening the ordering page does neither, so the user
 * can return to the sheet.
 */
#include "ASPrintOnlineController.h"

#include "ASExportController.h"
#include "LocalizedString.h"
#include "Workspace.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString sheetString(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("Miscellaneous"));
}
} // namespace

const QString ASPrintOnlineController::DefaultOrderingAddress = QStringLiteral("https://print.veltrane.example/albumora/order");

QString ASPrintOnlineController::orderingAddress()
{
    // The default address is itself the lookup key, so changing the constant also changes the key
    // that translations must use.
    return LocalizedString(DefaultOrderingAddress, QStringLiteral("Miscellaneous"));
}

ASPrintOnlineController::ASPrintOnlineController()
{
    // The sheet "PrintOnlineB", made in code with this controller as its owner.
    auto *sheet = new QDialog;
    sheet->setObjectName(QStringLiteral("PrintOnlineB"));
    sheet->setWindowTitle(sheetString("Print Online"));
    auto *layout = new QVBoxLayout(sheet);
    auto *text = new QLabel(sheetString("Save your page or album as a PDF file, then send it to the ordering page to have it printed."), sheet);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    savePageButton = new QPushButton(sheetString("Save Page as PDF..."), sheet);
    // saveAsPDFAction reads this number, so the tag and the test there have to change together.
    savePageButton->setProperty("tag", 1);
    saveAlbumButton = new QPushButton(sheetString("Save Album as PDF..."), sheet);
    saveAlbumButton->setProperty("tag", 2);
    openPageButton = new QPushButton(sheetString("Go to Ordering Page"), sheet);
    doneButton = new QPushButton(sheetString("Done"), sheet);
    doneButton->setDefault(true);
    for (QPushButton *button : {savePageButton, saveAlbumButton, openPageButton, doneButton})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(savePageButton, &QPushButton::clicked, this, [this] { saveAsPDFAction(savePageButton); });
    connect(saveAlbumButton, &QPushButton::clicked, this, [this] { saveAsPDFAction(saveAlbumButton); });
    connect(openPageButton, &QPushButton::clicked, this, [this] { openOnlinePrintPageAction(openPageButton); });
    connect(doneButton, &QPushButton::clicked, this, [this] { doneAction(doneButton); });
    connect(sheet, &QDialog::rejected, this, [this] { doneAction(nullptr); });  // Esc closes as Done does
    m_printWindow = sheet;
}

ASPrintOnlineController::~ASPrintOnlineController()
{
    // The sheet may already have gone with the window it was attached to; the QPointer is null
    // then and the delete has no effect.
    delete m_printWindow.data();
}

void ASPrintOnlineController::beginSheetForWindowController(ASExportController *controller)
{
    m_windowController = controller;
    if (!m_printWindow)
        return;
    // setParent hides the dialog, so show() must follow it. Without a window the sheet appears as
    // a separate dialog.
    if (QWidget *window = controller ? controller->window() : nullptr) {
        m_printWindow->setParent(window, Qt::Sheet | Qt::Dialog);
        m_printWindow->setWindowModality(Qt::WindowModal);
    }
    m_printWindow->show();
}

void ASPrintOnlineController::endSheet()
{
    if (m_printWindow) {
        // The blocker lasts to the end of this block, so the rejected connection cannot call
        // doneAction again while the sheet is being hidden.
        const QSignalBlocker quiet(m_printWindow.data());  // hiding is no second Done
        m_printWindow->hide();
    }
}

void ASPrintOnlineController::saveAsPDFAction(QObject *sender)
{
    // A null sender or one without a tag reads as 0 and so means the album.
    const bool page = sender && sender->property("tag").toInt() == 1;
    // Both locals are taken before doneOnlinePrinting, after which the members of this object can
    // no longer be relied on. The copy is a QPointer, so it also turns null if the window
    // controller goes during that call, which is why it is tested a second time.
    QPointer<ASExportController> controller = m_windowController;
    endSheet();
    if (controller)
        controller->doneOnlinePrinting();  // this controller is on its way out from here
    if (!controller)
        return;
    if (page)
        controller->exportPageAction(nullptr);
    else
        controller->exportAlbumAction(nullptr);
}

bool ASPrintOnlineController::openOnlinePrintPageAction(QObject *)
{
    // The address is looked up at each click and not kept from when the sheet was built.
    return Workspace::openURL(QUrl(orderingAddress()));
}

void ASPrintOnlineController::doneAction(QObject *)
{
    // The sheet is hidden first because doneOnlinePrinting may bring this controller's end;
    // nothing may touch members after that call.
    endSheet();
    if (m_windowController)
        m_windowController->doneOnlinePrinting();
}
