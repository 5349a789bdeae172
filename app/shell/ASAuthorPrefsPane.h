#pragma once
// The author preference pane: the user's name, web address and picture, which new albums and pages
// receive as their author record. Every edit is stored at once; the picture is kept at most 256
// points on its longer side.
#include "PreferencePane.h"

#include <QImage>

class EditableImageView;
class QLineEdit;

class ASAuthorPrefsPane : public PreferencePane
{
    Q_OBJECT
public:
    explicit ASAuthorPrefsPane(QObject *parent = nullptr);

    static constexpr double MaxPictureSide = 256.0;
    // The picture as it is stored: scaled down by MaxPictureSide / its longer side when larger.
    static QImage storedPicture(const QImage &picture);

    QString mainNibName() const override { return QStringLiteral("PrefsAuthor"); }
    void mainViewDidLoad() override;
    // The text-change message of the two fields; any other object is ignored.
    void controlTextDidChange(QObject *object);
    // The image view's action: the dropped or pasted picture, or the default picture once cleared.
    void pictureAction(QObject *sender);

    QLineEdit *authorNameField = nullptr;
    QLineEdit *authorURLField = nullptr;
    EditableImageView *authorPictureView = nullptr;

protected:
    QWidget *loadInterface(const QString &nibName) override;
};
