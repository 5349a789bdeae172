#pragma once
// The template chooser: a sheet on the main window that offers blank pages, the templates of the
// album's page size found in the template roots, and smart templates, shows their thumbnails in a
// matrix of 154 x 164 cells (read only for the rows in view and three screens beyond) and the
// author of the chosen one, and in album mode the new album's size. The window controller makes one
// for each new album or page and is called back with chooseTemplate when the user ends it.
#include "ASTemplateChooser.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class ASLayoutItem;
class ASAlbumLibraryController;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class ASLayoutSheetController : public QObject, public ASTemplateChooser
{
    Q_OBJECT
public:
    ASLayoutSheetController(const QSizeF &documentSize, bool displayAlbums, ASAlbumLibraryController *library);
    ~ASLayoutSheetController() override;

    // ---- What the window controller asks
    QString selectedPath() const override;
    QString nameString() const override;
    bool showingAlbums() const override { return m_displayAlbums; }
    QSizeF albumSize() const override { return m_documentSize; }
    bool isSmartTemplate() const override;
    void beginSheet() override;
    void closeLayoutSheet() override;

    // ---- Template entries: a blank-page marker, a path, or "path|[s5]|title"
    static const QString EntrySeparator;  // "|[s5]|"
    static QString pathOfEntry(const QString &entry);
    static QString titleOfEntry(const QString &entry);
    // The template roots in the order they are read: bundle plain, bundle smart, the user's and the
    // computer's vendors, the user's and the computer's "My Templates", then "My Smart Templates".
    static QStringList templateRoots();

    // ---- The folder lists
    void buildFolderList();
    static std::vector<std::shared_ptr<ASLayoutItem>> folderArrayAtPath(const QString &root, const QString &sizeString,
                                                                        const QString &project, bool findMyTemplates,
                                                                        bool findMySmartTemplates);
    void processFolderArray(const std::vector<std::shared_ptr<ASLayoutItem>> &items, bool isSmartTemplatesArray);
    const std::vector<std::shared_ptr<ASLayoutItem>> &albumsArray() const { return m_albumsArray; }
    const std::vector<std::shared_ptr<ASLayoutItem>> &smartAlbumsArray() const { return m_smartAlbumsArray; }
    QStringList singlePageFolderPaths() const { return m_singlePageFolderPaths; }
    QStringList spreadFolderPaths() const { return m_spreadFolderPaths; }
    QStringList smartSinglePageFolderPaths() const { return m_smartSinglePageFolderPaths; }
    QStringList smartSpreadFolderPaths() const { return m_smartSpreadFolderPaths; }

    // ---- The outline: rows carry their key (Qt::UserRole) or their folder item (Qt::UserRole + 1)
    void reloadOutline();
    void outlineViewSelectionDidChange();
    // Rows numbered as shown, expanded children included; -1 for none.
    int selectedRow() const;
    void selectRow(int row);
    QTreeWidgetItem *rowItem(int row) const;
    static QString rowKey(const QTreeWidgetItem *row);
    static ASLayoutItem *rowLayoutItem(const QTreeWidgetItem *row);

    // ---- The matrix
    QStringList templateArray() const { return m_templateArray; }
    void addTemplatesInFolder(const QString &folder);
    void populateTemplateMatrix();
    void templateViewDidResize();
    void updateTemplateMatrix();
    void loadTemplateThumbnailsUpToIndex(qint64 index);
    // A click on the cell at (row, column).
    void templateMatrixAction(int row, int column);
    qint64 maxLoadedThumbnailIndex() const { return m_maxLoadedThumbnailIndex; }
    int matrixColumns() const { return m_columns; }
    int matrixRows() const { return m_rows; }
    double matrixHorizontalSpacing() const { return m_horizontalSpacing; }
    int selectedMatrixRow() const { return m_selectedCellRow; }
    int selectedMatrixColumn() const { return m_selectedCellColumn; }
    bool matrixEnabled() const { return m_matrixEnabled; }
    QImage cellImage(int row, int column) const;
    QString cellTitle(int row, int column) const;
    // Where a cell is in the matrix widget.
    QRect cellRect(int row, int column) const;
    static constexpr int CellWidth = 154;
    static constexpr int CellHeight = 164;

    // ---- Author information
    void updateAuthorInformation();
    QString authorName() const;
    QString authorURL() const;
    QImage authorPicture() const { return m_authorPicture; }
    // Opens the shown address when it is an http or https address (one without a scheme is taken as
    // http); anything else opens the maker's web address instead.
    void openAuthorURL();
    static QString makerWebAddress();

    // ---- Album size (album mode)
    enum { CustomSizeTag = 999 };
    static std::optional<QSizeF> presetSizeForTag(int tag);
    void albumSizeAction(int index);
    void closeCustomSizeWindow(int tag);
    void addCustomSizeToPopup(const QSizeF &size);
    static QString stripTrailingZerosFromString(const QString &text);
    static double unitFactor();
    static QString unitsLabel();
    QStringList customSizes() const { return m_customSizes; }
    qint64 selectedSizePopupIndex() const { return m_selectedSizePopupIndex; }

    // Create (tag 2) and Cancel.
    void closeSheetAction(int tag);

    // ---- The interface objects
    QDialog *window() const;
    QTreeWidget *outlineView() const;
    QWidget *templateMatrix() const;
    QScrollArea *templateScrollView() const;
    QLineEdit *nameField() const;
    QComboBox *sizePopup() const;
    QWidget *sizeView() const;
    QLabel *templateTitleText() const;
    QLabel *authorImageView() const;
    QLabel *authorNameText() const;
    QPushButton *authorURLText() const;
    QDialog *customSizeWindow() const;
    QLineEdit *widthField() const;
    QLineEdit *heightField() const;
    QLabel *unitsText() const;
    QPushButton *createButton() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildInterface();
    void awakeFromNib();
    void fillRowChildren(QTreeWidgetItem *row);
    QTreeWidgetItem *addRow(QTreeWidgetItem *parent, const QString &key, ASLayoutItem *item);
    void storeSelectedRow();
    void storeExpandedRows();
    void restoreExpandedRows();
    void setMatrixCell(qint64 index, const QImage &image, const QString &title);
    QSizeF pageProportions() const;
    void observeMatrix(bool on);

    QPointer<QDialog> m_window;
    QPointer<QTreeWidget> m_outlineView;
    QPointer<QWidget> m_templateMatrix;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QLineEdit> m_nameField;
    QPointer<QComboBox> m_sizePopup;
    QPointer<QWidget> m_sizeView;
    QPointer<QLabel> m_templateTitleText;
    QPointer<QLabel> m_authorImageView;
    QPointer<QLabel> m_authorNameText;
    QPointer<QPushButton> m_authorURLText;
    QPointer<QDialog> m_customSizeWindow;
    QPointer<QLineEdit> m_widthField;
    QPointer<QLineEdit> m_heightField;
    QPointer<QLabel> m_unitsText;
    QPointer<QPushButton> m_createButton;

    ASAlbumLibraryController *m_windowController;  // the album library it makes pages and albums in; not owned
    std::vector<std::shared_ptr<ASLayoutItem>> m_albumsArray;
    QStringList m_singlePageFolderPaths;
    QStringList m_spreadFolderPaths;
    std::vector<std::shared_ptr<ASLayoutItem>> m_smartAlbumsArray;
    QStringList m_smartSinglePageFolderPaths;
    QStringList m_smartSpreadFolderPaths;
    QStringList m_templateArray;
    QSizeF m_documentSize;
    bool m_displayAlbums;
    qint64 m_maxLoadedThumbnailIndex = -1;
    QSizeF m_layoutSheetSize;
    QStringList m_customSizes;
    qint64 m_selectedSizePopupIndex = 0;

    // The matrix's cells, row by row.
    struct Cell {
        QImage image;
        QString title;
    };
    std::vector<Cell> m_cells;
    int m_columns = 1;
    int m_rows = 0;
    double m_horizontalSpacing = 0;
    int m_selectedCellRow = 0;
    int m_selectedCellColumn = 0;
    bool m_matrixEnabled = true;
    bool m_observingMatrix = false;
    bool m_processingSelection = false;
    QString m_authorName;
    QString m_authorURL;
    QImage m_authorPicture;
    friend class ASTemplateMatrixView;
};
