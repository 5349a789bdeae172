#pragma once
// The progress sheet of a long operation on the main window (duplicating, filing templates, changing
// the album size): a message, a value or an indeterminate bar, and its end. A progress window by
// default; tests record it.
class QString;

class ASProgressSheet
{
public:
    virtual ~ASProgressSheet() = default;
    virtual void setMessage(const QString &message) = 0;
    virtual void setValue(double value) = 0;
    virtual void setIndeterminate(bool indeterminate) = 0;
    virtual void end() = 0;
};
