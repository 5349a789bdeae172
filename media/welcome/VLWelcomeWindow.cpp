/*
 * Builds the welcome window at fixed coordinates and guards its closing. The constructor creates
 * the picture area and the sidebar and leaves each control in a public pointer, to which the
 * controller connects its actions; the widgets belong to the window through their parents. The
 * first section's texts and icon are left for the controller to fill in. Closing takes two passes:
 * closeEvent() refuses and reports the first, and lets the window go once the controller has
 * allowed it.
 */
#include "VLWelcomeWindow.h"

#include "ImageView.h"
#include "LocalizedString.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// The window's own texts come from the host's table, as the controller's do.
QString welcomeString(const char *key)
{
    return LocalizedString(QString::fromUtf8(key), QStringLiteral("Welcome Window"));
}

// A section's contents end 156 below its top (128 + 28 for the button), which leaves 20 before the
// next. Three sections from 16 end at 544, clear of the close button at 552.
constexpr int kSectionHeight = 176;
constexpr int kMargin = 16;
constexpr QSize kSectionPicture(96, 72);

QLabel *label(QWidget *parent, const QRect &frame, bool title)
{
    auto *text = new QLabel(parent);
    text->setGeometry(frame);
    // Texts come from a strings table: shown as they stand, never as markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // QLabel centres its text vertically by default; top alignment keeps a short title level with
    // the picture beside it.
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (title) {
        QFont font = text->font();
        font.setBold(true);
        // Relative to the default font: 10 points become 12.
        font.setPointSizeF(font.pointSizeF() * 1.2);
        text->setFont(font);
    }
    return text;
}
}  // namespace

QRect VLWelcomeWindow::movieFrame()
{
    // (0, 52) counted from the bottom left of the picture's superview, turned into widget terms.
    const int superHeight = PictureHeight + StripHeight;
    // Flips the y axis: 592 - 52 - 540 = 0, so the picture touches the top edge.
    return QRect(0, superHeight - StripHeight - PictureHeight, PictureWidth, PictureHeight);
}

VLWelcomeWindow::VLWelcomeWindow() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("VLWelcomeWindow"));
    setWindowTitle(welcomeString("Welcome"));
    const int height = PictureHeight + StripHeight;
    // The parts are placed by numbers, not by layouts, so they would not follow a resize; the size
    // is fixed at 1164 × 592.
    setFixedSize(PictureWidth + SidebarWidth, height);

    pictureArea = new QWidget(this);
    pictureArea->setGeometry(0, 0, PictureWidth, height);
    welcomeImageView = new ImageView(pictureArea);
    welcomeImageView->setGeometry(movieFrame());

    // Centres controls 28 high in the strip: 540 + 12 = 552. The close button in the sidebar uses
    // the same line.
    const int stripTop = PictureHeight + (StripHeight - 28) / 2;
    suppressionCheckbox = new QCheckBox(welcomeString("Show this window when the program starts"), pictureArea);
    suppressionCheckbox->setGeometry(kMargin, stripTop, 360, 28);
    playMovieButton = new QPushButton(welcomeString("Play Movie"), pictureArea);
    // Counted from the right edge: this button spans 532 to 682 and the next 698 to 848, with 16
    // between them and after.
    playMovieButton->setGeometry(PictureWidth - 2 * (150 + kMargin), stripTop, 150, 28);
    userGuideButton = new QPushButton(welcomeString("User Guide"), pictureArea);
    userGuideButton->setGeometry(PictureWidth - (150 + kMargin), stripTop, 150, 28);

    auto *sidebar = new QWidget(this);
    sidebar->setObjectName(QStringLiteral("sidebar"));
    sidebar->setGeometry(PictureWidth, 0, SidebarWidth, height);
    // Text starts at 16 + 96 + 12 = 124, which leaves 160 for its width.
    const int textLeft = kMargin + kSectionPicture.width() + 12;
    const int textWidth = SidebarWidth - textLeft - kMargin;
    for (int section = 0; section < 3; ++section) {
        const int top = kMargin + section * kSectionHeight;
        const QRect picture(QPoint(kMargin, top), kSectionPicture);
        // Titles may take two lines in a longer language; the body follows below them.
        QLabel *title = label(sidebar, QRect(textLeft, top, textWidth, 44), true);
        QLabel *body = label(sidebar, QRect(textLeft, top + 48, textWidth, 76), false);
        // In the first section the picture is itself the button, so the loop goes on before making
        // an image view or a separate button.
        if (section == 0) {
            sidebarButton1 = new QPushButton(sidebar);
            sidebarButton1->setGeometry(picture);
            sidebarButton1->setIconSize(kSectionPicture - QSize(8, 8));
            sidebarButton1->setFlat(true);
            sidebarTitle1 = title;
            sidebarBody1 = body;
            continue;
        }
        auto *picturesView = new ImageView(sidebar);
        picturesView->setGeometry(picture);
        auto *button = new QPushButton(sidebar);
        button->setGeometry(textLeft, top + 128, textWidth, 28);
        if (section == 1) {
            sidebarImageView2 = picturesView;
            sidebarTitle2 = title;
            sidebarBody2 = body;
            sidebarButton2 = button;
            title->setText(welcomeString("Watch the Videos"));
            body->setText(welcomeString("See how an album comes together in a few short videos."));
            button->setText(welcomeString("Watch Videos"));
        } else {
            sidebarImageView3 = picturesView;
            sidebarTitle3 = title;
            sidebarBody3 = body;
            sidebarButton3 = button;
            title->setText(welcomeString("Free Artwork & Templates"));
            body->setText(welcomeString("Papers, elements and templates to start your first album with."));
            button->setText(welcomeString("Download"));
        }
    }
    closeButton = new QPushButton(welcomeString("Close"), sidebar);
    closeButton->setGeometry(SidebarWidth - kMargin - 110, stripTop, 110, 28);
    closeButton->setDefault(true);
}

// The controller must call setCloseAllowed(true) before close(), or its own close would be refused
// and reported again.
void VLWelcomeWindow::closeEvent(QCloseEvent *event)
{
    if (m_closeAllowed) {
        event->accept();
        return;
    }
    // Close events arrive accepted, so without this the window would close before the controller
    // had saved the check box.
    event->ignore();
    emit closeRequested();
}
