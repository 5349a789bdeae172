#pragma once
// One item of a window's toolbar: what it shows (label, image or its own view), what it sends when
// used (an action with a name, so that validation can tell items apart) and whether it is enabled.
// Items are made by the toolbar's delegate; the toolbar shows them and follows their changes.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

class ToolbarItem : public QObject
{
    Q_OBJECT
public:
    explicit ToolbarItem(const QString &identifier, QObject *parent = nullptr);
    ~ToolbarItem() override;

    QString itemIdentifier() const { return m_identifier; }

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    // The name shown where the user arranges the toolbar; empty when the item gives none.
    QString paletteLabel() const { return m_paletteLabel; }
    void setPaletteLabel(const QString &label);
    QString toolTip() const { return m_toolTip; }
    void setToolTip(const QString &toolTip);
    // The picture's name, kept beside the picture so that the image an item shows can be asked for.
    QString imageName() const { return m_imageName; }
    QImage image() const { return m_image; }
    void setImage(const QString &name, const QImage &image);
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // An item with a view shows the view instead of a button; the item does not own it until the
    // toolbar shows it.
    QWidget *view() const { return m_view; }
    void setView(QWidget *view);
    QSize minSize() const { return m_minSize; }
    void setMinSize(const QSize &size) { m_minSize = size; }
    QSize maxSize() const { return m_maxSize; }
    void setMaxSize(const QSize &size) { m_maxSize = size; }

    // The command the item sends, by name ("bringForward:"), and what runs it. An item without one
    // only shows.
    using Handler = std::function<void(ToolbarItem *sender)>;
    QString action() const { return m_action; }
    void setAction(const QString &name, Handler handler);
    bool hasAction() const { return bool(m_handler); }
    // Sends the command, as a click on the item does; nothing while the item is disabled.
    void activate();

signals:
    void changed();

private:
    QString m_identifier;
    QString m_label;
    QString m_paletteLabel;
    QString m_toolTip;
    QString m_imageName;
    QImage m_image;
    int m_tag = 0;
    bool m_enabled = true;
    QPointer<QWidget> m_view;
    QSize m_minSize;
    QSize m_maxSize;
    QString m_action;
    Handler m_handler;
};
