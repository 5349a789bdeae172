/*
 * Builds a lazy tree of template folders from the disk. The first numberOfChildren() or
 * childAtIndex() call on a folder runs readChildren(), which lists its plain subfolders; the
 * result is kept, so later changes on disk stay unseen. Paths are put together by walking up the
 * parents, which own their children.
 */
#include "ASLayoutItem.h"

#include "PagePackageFormat.h"
#include "PathUtilities.h"

#include <QDir>
#include <QFileInfo>

ASLayoutItem::ASLayoutItem(const QString &path, ASLayoutItem *parent)
    : m_relativePath(parent ? lastPathComponent(path) : path), m_parent(parent)
{
}

QString ASLayoutItem::fullPath() const
{
    return m_parent ? stringByAppendingPathComponent(m_parent->fullPath(), m_relativePath) : m_relativePath;
}

bool ASLayoutItem::isPackage(const QString &path)
{
    static const QStringList extensions{
        PagePackageFormat::PageExtension,          PagePackageFormat::AlbumExtension,
        PagePackageFormat::PageTemplateExtension,  PagePackageFormat::AlbumTemplateExtension,
        PagePackageFormat::SmartPageTemplateExtension, PagePackageFormat::SmartAlbumTemplateExtension,
        PagePackageFormat::TemplateLibraryExtension,
    };
    const QFileInfo info(path);
    return info.isDir() && extensions.contains(pathExtension(path));
}

void ASLayoutItem::readChildren()
{
    // Set whatever the listing finds, so a folder without subfolders, or a package, which is not
    // looked into, is still read just once.
    m_read = true;
    const QString path = fullPath();
    const QFileInfo info(path);
    if (info.isDir() && !isPackage(path)) {
        for (const QFileInfo &entry : QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            // A link could lead the outline anywhere on the disk, or round in a circle.
            if (entry.fileName().startsWith(QLatin1Char('.')) || entry.isSymLink() || isPackage(entry.filePath()))
                continue;
            m_children.push_back(std::make_unique<ASLayoutItem>(entry.fileName(), this));
        }
    }
    m_leaf = m_children.empty();
}

int ASLayoutItem::numberOfChildren()
{
    if (!m_read)
        readChildren();
    // A folder without children answers -1, not 0, so callers test for more than 0 or loop up from
    // 0.
    return m_leaf ? -1 : int(m_children.size());
}

ASLayoutItem *ASLayoutItem::childAtIndex(int index)
{
    if (!m_read)
        readChildren();
    if (index < 0 || index >= int(m_children.size()))
        return nullptr;
    return m_children[size_t(index)].get();
}
