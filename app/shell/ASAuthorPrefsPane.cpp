/*
 * Builds the author form, fills it from the user defaults and writes each user edit straight back
 * to them. The name and address go through controlTextDidChange, the picture through
 * pictureAction, which scales it and encodes it as TIFF bytes. The three default keys are the only
 * link between loading and saving. The widgets exist only after loadInterface has run, so
 * mainViewDidLoad checks each pointer before it uses it.
 */
#include "ASAuthorPrefsPane.h"

#include "EditableImageView.h"
#include "LocalizedString.h"
#include "NamedImage.h"
#include "UserDefaults.h"

#include <QBuffer>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {

// Values are saved under these exact strings, so renaming one would leave a user's stored entry
// unread.
const QString kAuthorName = QStringLiteral("Author Name");
const QString kAuthorURL = QStringLiteral("Author URL");
const QString kAuthorPictureData = QStringLiteral("Author Picture Data");

// Gives empty bytes for a null image, or when the buffer cannot be opened or the encoder fails;
// mainViewDidLoad takes empty bytes as no picture.
QByteArray tiffData(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "TIFF"))
        return {};
    return data;
}

QString paneString(const char *key)
{
    return LocalizedString(QString::fromLatin1(key), QStringLiteral("Miscellaneous"));
}

} // namespace

ASAuthorPrefsPane::ASAuthorPrefsPane(QObject *parent) : PreferencePane(parent) {}

// Smaller and null pictures come back unchanged, so nothing is ever enlarged and the division
// below never meets a zero side. A picture of 1024 by 512 gets the scale 0.25 and becomes 256 by
// 128.
QImage ASAuthorPrefsPane::storedPicture(const QImage &picture)
{
    const double longer = std::max(picture.width(), picture.height());
    if (picture.isNull() || longer <= MaxPictureSide)
        return picture;
    const double scale = MaxPictureSide / longer;
    // A very thin picture could round to nothing: 4000 by 3 scales by 0.064 to a height of 0.192,
    // which the lower bound lifts to 1.
    const QSize size(std::max(1, qRound(picture.width() * scale)), std::max(1, qRound(picture.height() * scale)));
    QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), picture);
    painter.end();
    return scaled;
}

QWidget *ASAuthorPrefsPane::loadInterface(const QString &nibName)
{
    if (nibName != QLatin1String("PrefsAuthor"))
        return nullptr;
    auto *view = new QWidget;
    auto *layout = new QFormLayout(view);
    authorNameField = new QLineEdit(view);
    authorNameField->setObjectName(QStringLiteral("authorNameField"));
    authorURLField = new QLineEdit(view);
    authorURLField->setObjectName(QStringLiteral("authorURLField"));
    authorPictureView = new EditableImageView(view);
    authorPictureView->setObjectName(QStringLiteral("authorPictureView"));
    authorPictureView->setFixedSize(96, 96);
    layout->addRow(new QLabel(paneString("Name:"), view), authorNameField);
    layout->addRow(new QLabel(paneString("Web Address:"), view), authorURLField);
    layout->addRow(new QLabel(paneString("Picture:"), view), authorPictureView);
    // textEdited fires for typing but not for setText, so filling the fields in mainViewDidLoad
    // writes nothing back.
    connect(authorNameField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(authorNameField); });
    connect(authorURLField, &QLineEdit::textEdited, this, [this] { controlTextDidChange(authorURLField); });
    connect(authorPictureView, &EditableImageView::imageChanged, this, [this] { pictureAction(authorPictureView); });
    return view;
}

void ASAuthorPrefsPane::mainViewDidLoad()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // A key that was never stored leaves the field as it was built.
    if (authorNameField && defaults.objectForKey(kAuthorName).isValid())
        authorNameField->setText(defaults.stringForKey(kAuthorName));
    if (authorURLField && defaults.objectForKey(kAuthorURL).isValid())
        authorURLField->setText(defaults.stringForKey(kAuthorURL));
    const QByteArray data = defaults.dataForKey(kAuthorPictureData);
    if (authorPictureView && !data.isEmpty())
        authorPictureView->setImage(QImage::fromData(data));
}

void ASAuthorPrefsPane::controlTextDidChange(QObject *object)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // The null test matters before the interface is loaded: a null object would otherwise equal
    // the null field pointer, which is then dereferenced.
    if (object && object == authorNameField)
        defaults.setString(authorNameField->text(), kAuthorName);
    else if (object && object == authorURLField)
        defaults.setString(authorURLField->text(), kAuthorURL);
}

void ASAuthorPrefsPane::pictureAction(QObject *sender)
{
    auto *view = qobject_cast<EditableImageView *>(sender);
    if (!view)
        return;
    const QImage picture = view->image();
    // A cleared view stores the default picture's own bytes, and that picture is not passed
    // through the size limit.
    const QImage stored = picture.isNull() ? NamedImage::image(QStringLiteral("AuthorPicture")) : storedPicture(picture);
    UserDefaults::standardUserDefaults().setObject(tiffData(stored), kAuthorPictureData);
}
