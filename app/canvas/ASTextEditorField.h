#pragma once
// A text field of a sheet or panel built on ASTextEditorView: the editor fills the field and follows
// its size, with its own text and its own undo, so a sheet's multi-line fields (comments and the
// like) get the editor's border, its paste in the surrounding style and its edit menu. The field holds
// plain words in the widget's font; its text is read and set as plain text.
#include <QWidget>

#include <memory>

class ASTextEditorView;
class TextStorage;
class UndoManager;

class ASTextEditorField : public QWidget
{
    Q_OBJECT
public:
    explicit ASTextEditorField(QWidget *parent = nullptr);
    ~ASTextEditorField() override;

    ASTextEditorView *editor() const { return m_editor; }
    UndoManager *undoManager() const { return m_undo.get(); }

    QString toPlainText() const;
    // Replaces the words (in the field's font); the undo of earlier edits is forgotten.
    void setPlainText(const QString &text);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::unique_ptr<TextStorage> m_storage;
    std::unique_ptr<UndoManager> m_undo;
    ASTextEditorView *m_editor = nullptr;
};
