#pragma once
// Small PSD files written byte by byte for the reader's tests, so no outside program is needed to
// make them. Sample values are given per channel, row by row, as the file stores them.
#include <QByteArray>
#include <QtGlobal>
#include <vector>

struct PsdFile
{
    int width = 1;
    int height = 1;
    int depth = 8;                                // bits per channel
    int mode = 3;                                 // 1 greyscale, 3 RGB, 4 CMYK
    std::vector<std::vector<quint16>> channels;   // one plane per channel, width × height samples
    int compression = 0;                          // 0 raw, 1 PackBits
    bool writeLayerInfo = false;                  // a layer-information block with layerCount
    int layerCount = 0;                           // negative: the first extra channel is the alpha
    QByteArray resources;                         // the image-resources section's contents
    QByteArray colourModeData;
};

inline void putBig(QByteArray &out, quint32 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A straightforward PackBits encoder: runs of three or more equal bytes as runs, the rest as literals.
inline QByteArray packBits(const QByteArray &row)
{
    QByteArray out;
    qsizetype i = 0;
    const qsizetype n = row.size();
    while (i < n) {
        qsizetype run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 3) {
            out.append(char(1 - run));
            out.append(row[i]);
            i += run;
            continue;
        }
        qsizetype start = i, length = 0;
        while (i < n && length < 128) {
            if (i + 2 < n && row[i] == row[i + 1] && row[i] == row[i + 2])
                break;
            ++i;
            ++length;
        }
        out.append(char(length - 1));
        out.append(row.mid(start, length));
    }
    return out;
}

// One channel row as the file stores it: bytes, or big-endian 16-bit samples.
inline QByteArray channelRow(const PsdFile &f, int channel, int y)
{
    QByteArray row;
    for (int x = 0; x < f.width; ++x) {
        const quint16 v = f.channels[std::size_t(channel)][std::size_t(y * f.width + x)];
        putBig(row, v, f.depth / 8);
    }
    return row;
}

inline QByteArray psdBytes(const PsdFile &f)
{
    QByteArray out("8BPS");
    putBig(out, 1, 2);
    out.append(6, '\0');
    putBig(out, quint32(f.channels.size()), 2);
    putBig(out, quint32(f.height), 4);
    putBig(out, quint32(f.width), 4);
    putBig(out, quint32(f.depth), 2);
    putBig(out, quint32(f.mode), 2);
    putBig(out, quint32(f.colourModeData.size()), 4);
    out.append(f.colourModeData);
    putBig(out, quint32(f.resources.size()), 4);
    out.append(f.resources);
    if (f.writeLayerInfo) {
        putBig(out, 4 + 4, 4);          // the section: layer info (4 + 4 bytes), no global mask
        putBig(out, 4, 4);              // layer info: count, then (here) two bytes of padding
        putBig(out, quint32(quint16(qint16(f.layerCount))), 2);
        putBig(out, 0, 2);
    } else {
        putBig(out, 0, 4);
    }
    putBig(out, quint32(f.compression), 2);
    if (f.compression == 1) {
        QByteArray table, packed;
        for (std::size_t c = 0; c < f.channels.size(); ++c)
            for (int y = 0; y < f.height; ++y) {
                const QByteArray p = packBits(channelRow(f, int(c), y));
                putBig(table, quint32(p.size()), 2);
                packed.append(p);
            }
        out.append(table);
        out.append(packed);
    } else {
        for (std::size_t c = 0; c < f.channels.size(); ++c)
            for (int y = 0; y < f.height; ++y)
                out.append(channelRow(f, int(c), y));
    }
    return out;
}

// An image-resource block ("8BIM", id, empty name padded to two bytes, size, data padded to even).
inline QByteArray resourceBlock(quint16 id, const QByteArray &data)
{
    QByteArray out("8BIM");
    putBig(out, id, 2);
    putBig(out, 0, 2);
    putBig(out, quint32(data.size()), 4);
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
    return out;
}

// Resolution information: pixels per inch (unit 1) as 16.16 fixed point, both ways.
inline QByteArray resolutionResource(double pixelsPerInch, int unit = 1)
{
    QByteArray data;
    for (int axis = 0; axis < 2; ++axis) {
        putBig(data, quint32(pixelsPerInch * 65536.0), 4);
        putBig(data, quint32(unit), 2);
        putBig(data, 1, 2);
    }
    return resourceBlock(1005, data);
}
