#pragma once
// Editable styled text that layout managers attach to: a QTextDocument that converts exactly to and
// from AttributedString, with the mutation operations of a mutable attributed string and a change
// notification after each batch of edits.
//
// Indexing: character i of string() is position i of the document. Every paragraph separator of the
// string ('\n', '\r', U+2029; "\r\n" counts as two) is one block break of the document, and the
// separator's own character is remembered, so the string comes back as it went in. The characters
// U+FDD0 and U+FDD1, which QTextDocument reserves for its frame structure, are stored as U+FFFD.
//
// Ranges: every range argument is clipped to the text; a location past the end means the end.
//
// Edits: each mutation tells the attached layout managers at once (their layout is lazy, so this is
// cheap), and posts DidProcessEditingNotification (object: this storage) once the outermost
// beginEditing()/endEditing() pair closes, or right away for an edit outside any pair.
//
// The document belongs to the storage; read it (for HTML export, for instance), do not edit it
// behind the storage's back. Its own undo stack is off: undo goes through UndoManager.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "AttributedString.h"
#include "StringForms.h"

class QTextDocument;
class QTextCharFormat;
class LayoutManager;

class TextStorage : public QObject
{
    Q_OBJECT
public:
    static const QString WillProcessEditingNotification;  // "NSTextStorageWillProcessEditingNotification"
    static const QString DidProcessEditingNotification;   // "NSTextStorageDidProcessEditingNotification"

    enum EditedMask { EditedAttributes = 1, EditedCharacters = 2 };

    explicit TextStorage(QObject *parent = nullptr);
    explicit TextStorage(const AttributedString &text, QObject *parent = nullptr);
    TextStorage(const QString &text, const QVariantMap &attributes, QObject *parent = nullptr);
    ~TextStorage() override;

    // --- Contents ---------------------------------------------------------------------------------
    qint64 length() const;
    QString string() const;
    QChar characterAtIndex(qint64 index) const;  // null past the end
    AttributedString attributedString() const;
    void setAttributedString(const AttributedString &text);
    AttributedString attributedSubstringFromRange(TextRange range) const;

    // Attributes of the character at index and the run around it (asking for no range reads the
    // document directly, without building the whole value). The two-range forms answer the
    // longest run of equal attributes (or of an equal value of one attribute) inside inRange.
    QVariantMap attributesAtIndex(qint64 index, TextRange *effectiveRange = nullptr) const;
    QVariantMap attributesAtIndex(qint64 index, TextRange *longestEffectiveRange, TextRange inRange) const;
    QVariant attribute(const QString &name, qint64 index, TextRange *effectiveRange = nullptr) const;
    QVariant attribute(const QString &name, qint64 index, TextRange *longestEffectiveRange, TextRange inRange) const;

    // --- Mutation ---------------------------------------------------------------------------------
    // The new characters take the attributes of the first replaced character, or, replacing nothing,
    // of the character before the range (of the one after it at the very start).
    void replaceCharactersInRange(TextRange range, const QString &text);
    void replaceCharactersInRange(TextRange range, const AttributedString &text);
    void insertAttributedString(const AttributedString &text, qint64 index);
    void appendAttributedString(const AttributedString &text);
    void deleteCharactersInRange(TextRange range);
    void setAttributes(const QVariantMap &attributes, TextRange range);
    void addAttribute(const QString &name, const QVariant &value, TextRange range);
    void addAttributes(const QVariantMap &attributes, TextRange range);
    void removeAttribute(const QString &name, TextRange range);

    void beginEditing();
    void endEditing();
    // While a batch is open or being processed: what it changed so far (a union of the edited
    // ranges in final coordinates, and the total change of length).
    int editedMask() const { return m_editedMask; }
    TextRange editedRange() const { return m_editedRange; }
    qint64 changeInLength() const { return m_changeInLength; }

    // --- Layout managers --------------------------------------------------------------------------
    // Not owned. A layout manager has at most one storage: adding it here takes it off its old one.
    QList<LayoutManager *> layoutManagers() const { return m_layoutManagers; }
    void addLayoutManager(LayoutManager *layoutManager);
    void removeLayoutManager(LayoutManager *layoutManager);

    const QTextDocument *document() const { return m_document; }

signals:
    void willProcessEditing();
    void didProcessEditing(int editedMask, TextRange editedRange, qint64 changeInLength);

private:
    QTextDocument *m_document;
    QList<LayoutManager *> m_layoutManagers;
    int m_editingDepth = 0;
    int m_editedMask = 0;
    TextRange m_editedRange;
    qint64 m_changeInLength = 0;
    quint64 m_processGeneration = 0;
    mutable AttributedString m_cache;  // the text as a value, rebuilt on demand after edits
    mutable bool m_cacheValid = false;

    TextRange clip(TextRange range) const;
    const AttributedString &cached() const;
    QTextCharFormat formatAt(qint64 index) const;
    QVariantMap inheritedAttributes(TextRange range) const;
    // Primitive edits on the document; each one records itself and tells the layout managers.
    void replaceRaw(TextRange range, const AttributedString &text);
    void transformAttributes(TextRange range, const std::function<QVariantMap(const QVariantMap &)> &change);
    void refreshBlockFormats(qint64 from, qint64 to);
    void edited(int mask, TextRange newRange, qint64 delta);
    void processEditing();
    friend class LayoutManager;  // reads the document's blocks and formats when it lays out
};
