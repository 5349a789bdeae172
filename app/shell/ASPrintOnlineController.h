#pragma once
// The online-printing sheet: saves the open page or the selected album as a PDF through the export
// panel, for the user to send off, and opens the ordering web page in the browser. The ordering
// address is the localizable string of the "Miscellaneous" table whose key is the default address,
// so a translation may point elsewhere; only an http or https address is ever opened.
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class ASExportController;
class QPushButton;

class ASPrintOnlineController : public QObject
{
    Q_OBJECT
public:
    static const QString DefaultOrderingAddress;
    static QString orderingAddress();

    ASPrintOnlineController();
    ~ASPrintOnlineController() override;

    // Remembers the window controller and shows the sheet on its window.
    void beginSheetForWindowController(ASExportController *controller);
    // Tag 1 saves the page; any other tag the album.
    void saveAsPDFAction(QObject *sender);
    // Opens the ordering page; the sheet stays open. Answers whether the browser was asked.
    bool openOnlinePrintPageAction(QObject *sender);
    void doneAction(QObject *sender);

    QDialog *printWindow() const { return m_printWindow.data(); }
    QPushButton *savePageButton = nullptr;
    QPushButton *saveAlbumButton = nullptr;
    QPushButton *openPageButton = nullptr;
    QPushButton *doneButton = nullptr;

private:
    void endSheet();
    QPointer<QDialog> m_printWindow;  // the sheet; owned until the controller goes
    QPointer<ASExportController> m_windowController;
};
