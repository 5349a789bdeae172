/*
 * Connects the zoom pop-up to the movie page and supplies the movie-specific texts and export
 * format to the base class. The pop-up's current item is the zoom setting: zoom() reads it through
 * zoomFactor(), applies it to the page and then reports it. Callers that must stay silent set
 * m_suppressSettingsChange just before zoom(), and fireSettingsChanged() clears it again.
 */
#include "VLMovieBrowserView.h"

#include "UserDefaults.h"
#include "VLFileBrowserViewDelegate.h"
#include "VLMovieBrowserPageView.h"
#include "VLMovieView.h"
#include "VLPageGeometry.h"
#include "VLRecorderController.h"
#include "VLStrings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QScrollArea>

#include <cmath>

VLMovieBrowserView::VLMovieBrowserView(QWidget *parent) : VLMediaBrowserView(VLRecorderController::MovieMode, parent)
{
    m_page = new VLMovieBrowserPageView(this, scrollView());
    setPageView(m_page);
    m_zoomPopup = new QComboBox(controlsView());
    const std::pair<const char *, int> items[] = {{"Fit", -2}, {"50%", 50}, {"100%", 100}, {"200%", 200}};
    for (const auto &[title, tag] : items)
        m_zoomPopup->addItem(VLStrings::appKitText(title), tag);
    m_zoomPopup->setCurrentIndex(m_zoomPopup->findData(100));
    m_zoomPopup->setEnabled(false);
    // activated is sent only for the user's own choices, so setCurrentIndex() in setScale() does
    // not run zoom() a second time.
    connect(m_zoomPopup, &QComboBox::activated, this, [this] { zoom(); });
    controlsLayout()->insertWidget(2, m_zoomPopup);
    m_page->resize(scrollView()->viewport()->size());
}

QString VLMovieBrowserView::noun() const
{
    return VLStrings::appKitText("movie");
}

QStringList VLMovieBrowserView::allowedFileTypes() const
{
    return VLMovieBrowserPageView::movieFileTypes();
}

void VLMovieBrowserView::setMovie(const std::shared_ptr<VLEditableMovie> &movie)
{
    if (movie && window() && !window()->isVisible())
        qWarning("Warning: VLMovieBrowserView sees that its window is not visible.");
    // The page needs the movie before zoom() runs, since the size is computed from the movie's
    // natural size.
    m_page->setMovie(movie);
    update();
    m_zoomPopup->setEnabled(bool(movie));
    if (movie) {
        m_suppressSettingsChange = true;
        zoom();
    }
}

std::shared_ptr<VLEditableMovie> VLMovieBrowserView::shownMovie() const
{
    return m_page->movie();
}

VLMoviePlayer *VLMovieBrowserView::player() const
{
    return m_page->movieView()->player();
}

double VLMovieBrowserView::zoomFactor() const
{
    const int tag = m_zoomPopup->currentData().toInt();
    // Negative tags are modes and pass through unchanged, so -2 gives -2.0; the others are
    // percentages, so 50 gives 0.5.
    return tag < 0 ? double(tag) : tag / 100.0;
}

void VLMovieBrowserView::setScale(double scale)
{
    if (!m_page->movieIsSet())
        return;
    // Fit is handled apart because -2 times 100 would give -200, a tag no item has. A scale of 0.5
    // becomes 50 and selects "50%"; 0.75 becomes 75, finds no item, and the current choice is
    // applied again.
    const int tag = scale == VLPageGeometry::FitZoom ? -2 : int(std::trunc(scale * 100));
    const int index = m_zoomPopup->findData(tag);
    if (index >= 0)
        m_zoomPopup->setCurrentIndex(index);
    m_suppressSettingsChange = true;
    zoom();
}

void VLMovieBrowserView::zoom()
{
    m_page->zoomMovie(zoomFactor());
    fireSettingsChanged();
}

void VLMovieBrowserView::fireSettingsChanged()
{
    // The flag covers exactly one call. Setting it without calling zoom() afterwards would swallow
    // the user's next change.
    if (m_suppressSettingsChange) {
        m_suppressSettingsChange = false;
        return;
    }
    if (delegate())
        delegate()->movieBrowserSettingsChanged(this);
}

QString VLMovieBrowserView::appendPromptMessage() const
{
    return VLStrings::recorderText("Do you want to APPEND to or REPLACE the existing movie?");
}

QString VLMovieBrowserView::appendPromptInformativeText() const
{
    return VLStrings::recorderText("If you choose to append, the new recording will be added to the end of the existing "
                                   "movie. If you choose to replace, the existing movie will be deleted and the new "
                                   "recording will be inserted in its place.");
}

VLRecorderExportFormat VLMovieBrowserView::updateFormat() const
{
    const int codec = UserDefaults::standardUserDefaults().integerForKey(VLRecorderDefaults::VideoCodec);
    // A codec setting with no matching format falls back to a default-constructed one, and an
    // empty extension then becomes "mov", so updateMovie() gets an extension in either case.
    VLRecorderExportFormat format =
        VLRecorderExportFormat::forSetting(VLRecorderController::MovieMode, codec).value_or(VLRecorderExportFormat{});
    if (format.extension.isEmpty())
        format.extension = QStringLiteral("mov");
    return format;
}
