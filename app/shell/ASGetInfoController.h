#pragma once
// The Get Info sheet of the main window: the selected page (tab 0) and the selected album (tab 1), each
// with its name, comments and author record, and the album's page size from four presets. The window
// controller fills it, shows it on the main window and applies it; this class holds the sheet's fields
// and the size and unit arithmetic they need.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>

class ASAlbumLibraryController;
class ASTextEditorField;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

class ASGetInfoController : public QObject
{
    Q_OBJECT
public:
    explicit ASGetInfoController(ASAlbumLibraryController *owner, QWidget *window);
    ~ASGetInfoController() override;

    enum Tab { PageTab = 0, AlbumTab = 1 };
    enum SizeTag { Size12x12 = 1, SizeLetter = 2, SizeA4 = 3, SizeCustom = 4 };

    // Points per unit of the "Units Type" preference (0 inches, 1 centimetres, else points) and its label.
    static double unitsFactor(int unitsType);
    static QString unitsLabel(int unitsType);
    // The size a preset applies, in points; a custom or unknown tag gives nothing.
    static QSizeF presetSize(int tag);
    // What a preset shows in the custom fields, in points (A4 exactly, not its whole points).
    static QSizeF presetFieldSize(int tag);
    // The preset whose size is exactly this one, else the custom item.
    static int tagForSize(const QSizeF &size);

    int sizeTag() const;
    void selectSizeTag(int tag);
    // The pop-up changed: the custom view shows for the custom item only, and a preset fills the fields.
    void presetAlbumSizeAction();
    // The size the album tab applies: a preset's, or the custom fields (single precision) times the
    // units factor, each side cut to whole points.
    QSizeF appliedAlbumSize() const;

    // The user changed a picture.
    void setAlbumAuthorPicture(const QImage &picture);
    void setPageAuthorPicture(const QImage &picture);
    QImage albumAuthorPictureImage() const { return m_albumPicture; }
    QImage pageAuthorPictureImage() const { return m_pagePicture; }

    QDialog *getInfoPanel = nullptr;
    QTabWidget *getInfoTabView = nullptr;
    QLineEdit *pageNameField = nullptr;
    ASTextEditorField *pageCommentsTextView = nullptr;
    QLineEdit *pageAuthorName = nullptr;
    QLineEdit *pageAuthorURL = nullptr;
    QLabel *pageAuthorPicture = nullptr;
    QLineEdit *albumNameField = nullptr;
    ASTextEditorField *albumCommentsTextView = nullptr;
    QLineEdit *albumAuthorName = nullptr;
    QLineEdit *albumAuthorURL = nullptr;
    QLabel *albumAuthorPicture = nullptr;
    QComboBox *albumSizePopup = nullptr;
    QWidget *customAlbumSizeView = nullptr;
    QLineEdit *customWidthField = nullptr;
    QLineEdit *customHeightField = nullptr;
    QLabel *customUnitsText = nullptr;

    QString origAlbumAuthorName;
    QString origAlbumAuthorURL;
    QString origPageAuthorName;
    QString origPageAuthorURL;
    bool albumAuthorPictureIsDirty = false;
    bool pageAuthorPictureIsDirty = false;
    int unitsType = 0;

    // Filling without marking the pictures changed.
    void showAlbumPicture(const QImage &picture);
    void showPagePicture(const QImage &picture);

private:
    QWidget *buildPageTab();
    QWidget *buildAlbumTab();
    void choosePicture(bool album);
    QPointer<ASAlbumLibraryController> m_owner;
    QImage m_albumPicture;
    QImage m_pagePicture;
};
