#pragma once
// The layout state of LayoutManager, shared by its source files. Not for use outside the class.
#include "LayoutManager.h"
#include "TextAttributes.h"

#include <QRectF>
#include <QTextLayout>
#include <memory>

struct LayoutManager::Line {
    int paragraph = 0;       // into m_paragraphs
    int lineNumber = 0;      // the line of the paragraph's QTextLayout
    int container = 0;
    qint64 location = 0;
    qint64 length = 0;       // with the paragraph's separator on its last line
    bool endsParagraph = false;
    bool hardBreak = false;  // the last character is a paragraph or line separator
    QRectF rect;
    QRectF usedRect;
    QPointF origin;          // where the QTextLine's (0, 0) goes in the container
    qreal ascent = 0;

    qint64 end() const { return location + length; }
    // The last caret position on the line: before a separator that ends it, else its end.
    qint64 textEnd() const { return hardBreak ? end() - 1 : end(); }
};

// A paragraph, or a piece of one: a paragraph that runs on over several containers is laid out one
// container at a time, each piece from the first of its lines on with a layout of its own, so an edit
// in one container lays out again from that container (or the one before, whose last line may take a
// word back) rather than from the paragraph's start. A piece's layout holds the paragraph's text from
// the piece's start on, or enough of it for the piece's lines.
struct LayoutManager::Paragraph {
    int blockNumber = 0;
    qint64 position = 0;     // character index of the piece's first character
    qint64 length = 0;       // without its separator
    bool hasSeparator = false;
    bool endsBlock = true;   // the paragraph's last piece (or its only one)
    TextAttributes::ParagraphSettings settings;
    std::unique_ptr<QTextLayout> layout;  // lines are never positioned: Line::origin places them
    QList<QTextLayout::FormatRange> formats;  // sorted, tiling the paragraph's text
    int firstLine = 0;       // into m_lines
    int lineCount = 0;
    int startContainer = 0;  // where its layout began
    qreal startY = 0;
    int endContainer = 0;    // where layout goes on after it; the container count when it overflowed
    qreal endY = 0;
    bool overflowed = false;
    // While kept for reuse after an edit elsewhere: its lines, with locations relative to position.
    std::vector<Line> savedLines;

    qint64 end() const { return position + length + (hasSeparator ? 1 : 0); }
};

struct LayoutManager::ContainerState {
    qint64 location = 0;
    qint64 length = 0;
    int firstLine = -1;
    int lineCount = 0;
    QRectF usedRect;
};
