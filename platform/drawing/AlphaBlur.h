#pragma once
// Gaussian blur of an 8-bit coverage plane, approximated by three successive box blurs per direction
// (within a few per cent of the true Gaussian, and linear in the number of pixels whatever the radius).
// The shadow blurs its layer's alpha with it.
#include <cstdint>
#include <vector>

// Box widths (odd, so every box is centred) whose three passes add up to the variance of a Gaussian of
// standard deviation sigma. Empty for a sigma too small to change anything.
std::vector<int> gaussianBoxWidths(double sigma);

// How many bands the blur cuts a width × height plane into when `threads` threads may share the work.
// One band runs in the calling thread with no hand-off: a single thread or a small plane (below about
// half a megapixel, as most shadows on a page are) gets exactly that. Larger planes get two bands a
// thread on the shared pool, so a thread that finishes early can take another.
int gaussianBlurBands(int width, int height, int threads);

// Blurs width × height samples in place (rows of `width` bytes, no padding); samples outside count as
// 0. The caller leaves room (about 3 sigma) around what it wants blurred.
void gaussianBlurAlpha(std::vector<std::uint8_t> &plane, int width, int height, double sigma);
