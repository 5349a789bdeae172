#pragma once
// Templates on disk: the open page or the selected album saved as a template through a save panel
// whose accessory chooses plain or smart ("SaveTemplateType"), and templates and template libraries
// that were opened filed into the user's own template folders.
//
// Templates lie under root / vendor / project / "%dx%d pt" / ("Single Pages" | "2-Page Spreads");
// the user's own under the support folder's "Templates/My Templates" and "My Smart Templates". The
// controller is handed the album library it serves (ASTemplateHost) at construction.
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ASTemplateHost;
class SavePanel;
class QWidget;

class ASTemplateController : public QObject
{
    Q_OBJECT
public:
    explicit ASTemplateController(ASTemplateHost &host, QObject *parent = nullptr);
    ~ASTemplateController() override;

    static QString templateSizeString(const QSizeF &pageSize);
    // The user's template folder, every missing folder on the way made; empty when one cannot be.
    static QString createMyTemplatesFolderWithProjectString(const QString &project, const QString &sizeStr,
                                                             bool singlePagesFolder, bool spreadsFolder, bool isSmartTemplates);
    // Saves the open page or the selected album as a template.
    void savePageAsTemplate(QObject *sender);
    void saveAlbumAsTemplate(QObject *sender);
    void templateTypePopupAction(int index);
    void templatePanelDidEnd(bool ok, const QString &fileName, bool extensionHidden);
    std::shared_ptr<SavePanel> templateSavePanel() const { return m_templateSavePanel; }
    QWidget *saveTemplateAccessoryView() const;
    QString templateFolderPath() const { return m_templateFolderPath; }
    QString smartTemplateFolderPath() const { return m_smartTemplateFolderPath; }
    bool savingAlbumTemplate() const { return m_savingAlbumTemplate; }

    // Templates opened as files, filed into the user's template folders; each answers the paths of
    // the copies, in order.
    QStringList copyPageTemplateFiles(const QStringList &paths, bool isSmartTemplates);
    QStringList copyAlbumTemplateFiles(const QStringList &paths, bool isSmartTemplates);
    QStringList copyTemplateLibraryFiles(const QStringList &paths);

private:
    void beginTemplateSavePanel(bool album);
    // Where a template is filed: the folder of its page size, for single pages, spreads or albums.
    struct TemplateFolder {
        QSizeF pageSize;
        bool singlePages = false;
        bool spreads = false;
    };
    // Copies each template into the user's folder that folderOf names for it; answers the copies.
    QStringList fileTemplates(const QStringList &paths, bool isSmartTemplates,
                              const std::function<TemplateFolder(const QString &)> &folderOf);

    ASTemplateHost &m_host;
    // Saving a template: the panel and the two folders live until the panel ends.
    std::shared_ptr<SavePanel> m_templateSavePanel;
    QPointer<QWidget> m_saveTemplateAccessoryView;
    QString m_templateFolderPath;
    QString m_smartTemplateFolderPath;
    bool m_savingAlbumTemplate = false;
};
