#pragma once
// The small help window shown after a page or album was made from a smart template: one of two
// prepared help views under the caller's title, a Done button and a box that stops it from showing
// again ("DisableSmartTemplateHelp", which only this box writes). One controller serves the whole run;
// its window is made on first use.
//
// The window's frame is kept under "SmartTemplateHelp", but every showing takes the help view's size
// and is centred on the screen after the kept frame was applied, so it always opens centred.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QPushButton;

class ASHelpWindowController : public QObject
{
    Q_OBJECT
public:
    static const QString DisableSmartTemplateHelpKey;  // "DisableSmartTemplateHelp"
    static const QString FrameAutosaveName;           // "SmartTemplateHelp"

    explicit ASHelpWindowController(QWidget *parentWindow);
    ~ASHelpWindowController() override;

    // Which view (0 the smart-template help, any other the second help view) and the title; recorded
    // before the window is made.
    void showViewIndex(int index, const QString &title);
    // Makes the window on first use, sets it up and shows it in front.
    void showWindow();

    void doneAction();
    void dontShowAgainAction();

    QWidget *window() const { return m_window; }
    QCheckBox *dontShowAgainCheckbox() const { return m_dontShowAgain; }
    QPushButton *doneButton() const { return m_done; }
    QWidget *helpView() const { return m_view; }

private:
    void awakeFromNib();
    QWidget *makeHelpView(int index);
    void saveFrame() const;

    QPointer<QWidget> m_parentWindow;
    QPointer<QWidget> m_window;
    QWidget *m_view = nullptr;
    QCheckBox *m_dontShowAgain = nullptr;
    QPushButton *m_done = nullptr;
    QString m_viewTitle;
    int m_viewIndex = 0;
};
