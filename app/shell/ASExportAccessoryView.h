#pragma once
// The accessory of the export panel: the format pop-up (one item per row of the export format table,
// tagged with the row's format), the resolution pop-up (tags are dots per inch), the TIFF compression
// pop-up (LZW, PackBits, none) with its label, and the JPEG quality slider, which gives the compression
// factor from 0.0 to 1.0.
#include "ASExportFormat.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QSlider;

class ASExportAccessoryView : public QWidget
{
    Q_OBJECT
public:
    explicit ASExportAccessoryView(const QList<ASExportFormat> &formats, QWidget *parent = nullptr);

    QComboBox *formatPopup() const { return m_format; }
    QComboBox *resolutionPopup() const { return m_resolution; }
    QComboBox *compressionPopup() const { return m_compression; }
    QLabel *compressionLabel() const { return m_compressionLabel; }
    QWidget *jpegView() const { return m_jpegView; }
    QSlider *jpegSlider() const { return m_jpegSlider; }

    // The tag of the chosen format and resolution; the compression pop-up's chosen index.
    int formatTag() const;
    int resolutionTag() const;
    // Chooses the item with that tag; false when there is none.
    bool selectFormatTag(int tag);
    bool selectResolutionTag(int tag);
    double jpegQuality() const;

signals:
    // A control of the accessory was changed by the user or a program; sender is the control.
    void accessoryAction(QObject *sender);

private:
    QComboBox *m_format;
    QComboBox *m_resolution;
    QComboBox *m_compression;
    QLabel *m_compressionLabel;
    QWidget *m_jpegView;
    QSlider *m_jpegSlider;
};
