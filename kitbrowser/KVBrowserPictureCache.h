#pragma once
// Decoded grid pictures, kept by (UID, version). The grids are given pictures as encoded bytes (the
// item's imageRepresentation); a picture is decoded the first time a cell needs it and kept until the
// cache runs out of room (least recently used first). A new version (shift held, the authors grid)
// is a new key, so the grids decode the other picture after they reload.
//
// Decoding is bounded: pictures are read scaled down to maxSide on their longer side (never up), and
// a picture that would take more than the allocation limit at that size is read scaled down further
// until it fits (the PNG and JPEG readers scale while they decode, so the full size is never
// allocated; a reader that cannot still refuses it, and the cell stays empty).
#include <QCache>
#include <QImage>
#include <QString>
#include <functional>

class KVBrowserPictureCache
{
public:
    explicit KVBrowserPictureCache(int costLimitKiB = 96 * 1024) : m_cache(costLimitKiB) {}

    static constexpr int AllocationLimitMiB = 256;

    // The picture of the item, decoding bytes() when it is not cached; null when there are none or
    // they do not decode.
    QImage picture(const QString &uid, int version, const std::function<QByteArray()> &bytes, int maxSide);
    // Whether the picture is cached, and putting one there decoded elsewhere (see
    // KVBrowserItemModel::preparePictures).
    bool contains(const QString &uid, int version, int maxSide) const { return m_cache.contains(keyFor(uid, version, maxSide)); }
    void insert(const QString &uid, int version, int maxSide, const QImage &image);
    void clear() { m_cache.clear(); }
    int decodeCount() const { return m_decodes; }

    // Decodes encoded picture bytes within the limits above (maxSide 0: no side limit).
    static QImage decode(const QByteArray &bytes, int maxSide, int allocationLimitMiB = AllocationLimitMiB);
    // The size a picture of this size is read at.
    static QSize decodedSize(const QSize &size, int maxSide, int allocationLimitMiB = AllocationLimitMiB);

private:
    static QString keyFor(const QString &uid, int version, int maxSide);

    QCache<QString, QImage> m_cache;
    int m_decodes = 0;
};
