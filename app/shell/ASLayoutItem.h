#pragma once
// One folder of the template chooser's outline: a template folder (an album template, or a folder of
// templates) whose child folders are read only when the outline first asks for them. A root keeps its
// whole path; a child keeps its own name and finds its path through its parent.
#include <QString>

#include <memory>
#include <vector>

class ASLayoutItem
{
public:
    ASLayoutItem(const QString &path, ASLayoutItem *parent);
    ASLayoutItem(const ASLayoutItem &) = delete;
    ASLayoutItem &operator=(const ASLayoutItem &) = delete;

    QString relativePath() const { return m_relativePath; }
    QString fullPath() const;
    ASLayoutItem *parent() const { return m_parent; }
    // The child folders (plain folders, not packages, not hidden), in listing order; -1 for a leaf.
    int numberOfChildren();
    ASLayoutItem *childAtIndex(int index);
    // Whether the child folders were read yet.
    bool childrenRead() const { return m_read; }

    // A folder that stands for one document (a page, a template, an album template): its name has one
    // of the program's package extensions.
    static bool isPackage(const QString &path);

private:
    void readChildren();
    QString m_relativePath;
    ASLayoutItem *m_parent;
    std::vector<std::unique_ptr<ASLayoutItem>> m_children;
    bool m_read = false;
    bool m_leaf = false;
};
