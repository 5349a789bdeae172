#pragma once
// The kit information sheet: a list of every kit at the left and, for the kit chosen there, what its
// kit file says: tags, description, type and size, the designer's picture and details, the owner's
// details, the licence, price, currency, copyright, licence agreement and release history (columns
// "date", "version", "summary"). Every text is plain text. The designer's and the owner's web
// addresses are shown as text with an Open button beside each, enabled only for an http or https
// address (tag 1 the designer's, 2 the owner's). The controller fills the fields; the sheet reports
// the kit chosen, the Open buttons and Done.
#include <QDialog>
#include <QList>
#include <QVariantMap>

class KVPreviewImageView;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QStringListModel;
class QTableView;

class KVKitInfoSheet : public QDialog
{
    Q_OBJECT
public:
    explicit KVKitInfoSheet(QWidget *parent = nullptr);

    struct PersonFields {
        QLabel *name, *contactName, *url, *emailAddress, *phoneNumber, *description;
        QPlainTextEdit *address;
        QPushButton *openButton;
    };

    QListView *kitTableView() const { return m_kits; }
    QStringListModel *kitListModel() const { return m_kitList; }
    QTableView *historyTableView() const { return m_history; }
    QStandardItemModel *historyModel() const { return m_historyModel; }
    QLabel *tagsField() const { return m_tags; }
    QLabel *descriptionField() const { return m_description; }
    QLabel *typeSizeField() const { return m_typeSize; }
    KVPreviewImageView *designerImageView() const { return m_designerImage; }
    const PersonFields &designer() const { return m_designer; }
    const PersonFields &owner() const { return m_owner; }
    QLabel *licenseTypeField() const { return m_licenseType; }
    QLabel *suggestedRetailPriceField() const { return m_price; }
    QLabel *currencyField() const { return m_currency; }
    QLabel *copyrightField() const { return m_copyright; }
    QPlainTextEdit *licenseAgreementView() const { return m_agreement; }
    QPushButton *doneButton() const { return m_done; }

    // The release history, in the order given (one row per entry).
    void setReleases(const QList<QVariantMap> &releases);
    // The column identifiers of the history table, in order.
    static QStringList historyColumns();

signals:
    void kitSelected(int row);
    void openURLClicked(int tag);
    void doneClicked();

private:
    PersonFields makePerson(const QString &title, int tag, QWidget *parent, class QFormLayout *form);

    QListView *m_kits;
    QStringListModel *m_kitList;
    QTableView *m_history;
    QStandardItemModel *m_historyModel;
    QLabel *m_tags, *m_description, *m_typeSize;
    KVPreviewImageView *m_designerImage;
    PersonFields m_designer, m_owner;
    QLabel *m_licenseType, *m_price, *m_currency, *m_copyright;
    QPlainTextEdit *m_agreement;
    QPushButton *m_done;
};
