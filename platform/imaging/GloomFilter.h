#pragma once
// Gloom: dulls the highlights, as documented for a gloom filter with "inputRadius" (default 10, the
// Gaussian standard deviation) and "inputIntensity" (default 0.5). Each colour sample o becomes o × (1 −
// i + i b), b the blurred sample: the multiply of the image with its blur, mixed in by the intensity;
// alpha is kept. The extent is the input's grown by the blur's reach.
// It shares everything but the final blend with the bloom filter.
#include "BloomFilter.h"

class GloomFilter : public BloomFilter
{
public:
    QString name() const override { return QStringLiteral("Gloom"); }

protected:
    bool screensWithBlur() const override { return false; }
};
