#pragma once
// The one error of Albumora's readers and writers of files and pasteboard data. A reader or writer
// answers success and, on failure, fills an IoError: a message for people, the position of the fault
// in the input when it is known, and the file it concerns.
//
// The fields and toString() are those of the property-list readers' error, so that the two can become
// one type; until then fromParseError() carries such an error over.
#include <QString>

struct IoError {
    QString message;        // empty when there was no error
    qsizetype offset = -1;  // byte offset of the fault in the input, -1 when unknown
    int line = 0;           // 1-based, 0 when unknown
    int column = 0;         // 1-based, 0 when unknown
    QString path;           // the file or folder concerned, when there is one

    bool isError() const { return !message.isEmpty(); }
    // "line L, column C: message", or just the message when the line is unknown.
    QString toString() const;

    // For readers and writers that answer a bool: fills *error (when there is one) and answers false.
    static bool fail(IoError *error, const QString &message, const QString &path = QString());

    // An error with the same fields (the property-list readers'), at the file it was read from.
    template <class ParseError>
    static IoError fromParseError(const ParseError &parseError, const QString &path = QString())
    {
        IoError error;
        error.message = parseError.message;
        error.offset = parseError.offset;
        error.line = parseError.line;
        error.column = parseError.column;
        error.path = path;
        return error;
    }
};
