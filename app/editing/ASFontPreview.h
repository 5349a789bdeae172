#pragma once
// The font preview: a list of the installed font families, each drawn in its own family, over a
// preview of a string in the selected font and a size box. A pick in the list makes a font of that
// family at the preview size the selected font; a new size gives the selected font that size.
//
// Reporting: selectedFontChanged and previewFontSizeChanged follow every change of either value,
// whether the user or the program made it (the owner that sets the font itself and does not want its
// own change back sets it while ignoring the signals). A size that is no number or outside MinSize to
// MaxSize is refused; the box shows the last size again.
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;

class ASFontPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ASFontPreview(QWidget *parent = nullptr);
    ~ASFontPreview() override;

    static constexpr double MinSize = 4.0;
    static constexpr double MaxSize = 288.0;
    static constexpr double DefaultSize = 24.0;

    QString previewString() const { return m_previewString; }
    void setPreviewString(const QString &text);
    std::optional<QFont> selectedFont() const { return m_selectedFont; }
    // The list selects the font's family, the size box takes its size.
    void setSelectedFont(const QFont &font);
    double previewFontSize() const { return m_size; }
    bool setPreviewFontSize(double size);

    QListWidget *familyList() const { return m_families; }
    QLineEdit *sizeField() const { return m_sizeField; }
    // The string as it is drawn now, and its font.
    QLabel *preview() const { return m_preview; }

signals:
    void selectedFontChanged();
    void previewFontSizeChanged();

private:
    void familyPicked(int row);
    void sizeEntered();
    void showPreview();

    QListWidget *m_families = nullptr;
    QLabel *m_preview = nullptr;
    QLineEdit *m_sizeField = nullptr;
    QString m_previewString;
    std::optional<QFont> m_selectedFont;
    double m_size = DefaultSize;
};
