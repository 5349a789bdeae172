#pragma once
// A text field of a sheet or panel built on ASTextEditorView: the editor spans the field's width and
// grows with its text inside a scroll area that keeps the caret in view, with its own text and its
// own undo, so a sheet's multi-line fields (comments and the like) get the editor's border, its paste
// in the surrounding style and its edit menu. The field holds plain words in the widget's font; its
// text is read and set as plain text.
#include <QWidget>

#include <memory>

class ASTextEditorView;
class QScrollArea;
class TextStorage;
class UndoManager;

class ASTextEditorField : public QWidget
{
    Q_OBJECT
public:
    explicit ASTextEditorField(QWidget *parent = nullptr);
    ~ASTextEditorField() override;

    ASTextEditorView *editor() const { return m_editor; }
    QScrollArea *scrollArea() const { return m_scroll; }
    UndoManager *undoManager() const { return m_undo.get(); }

    QString toPlainText() const;
    // Replaces the words (in the field's font); the undo of earlier edits is forgotten.
    void setPlainText(const QString &text);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The editor as wide as the scroll area shows, at least as high, and as high as its text needs.
    void fitEditor();
    void showCaret();

    std::unique_ptr<TextStorage> m_storage;
    std::unique_ptr<UndoManager> m_undo;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_page = nullptr;  // the scrolled widget the editor lies on
    ASTextEditorView *m_editor = nullptr;
};
