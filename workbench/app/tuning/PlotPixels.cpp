#include "PlotPixels.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int kBands = 64;
// Columns blackened together: wide enough for whole runs of a row, narrow enough that the
// bands of one stretch of the plot stay few.
constexpr int kChunk = 64;

} // namespace

void PlotPixels::Reset(QImage& image) {
    Attach(image);
    width_ = image.width();
    height_ = image.height();
    bandShift_ = 0;
    while ((kBands << bandShift_) < height_) ++bandShift_;
    bands_.assign(size_t(width_), 0);
    image.fill(kBlack);
}

void PlotPixels::Blacken(int x, int count) {
    const int end = std::min(x + count, width_);
    for (x = std::max(x, 0); x < end; x += kChunk) {
        const int stop = std::min(x + kChunk, end);
        uint64_t bands = 0;
        for (int c = x; c < stop; ++c) bands |= std::exchange(bands_[size_t(c)], 0);
        while (bands) {
            const int band = std::countr_zero(bands);
            bands &= bands - 1;
            const int last = std::min((band + 1) << bandShift_, height_);
            for (int y = band << bandShift_; y < last; ++y) std::fill(bits_ + y * stride_ + x, bits_ + y * stride_ + stop, kBlack);
        }
    }
}

void PlotPixels::Touched(int x, int count, int top, int bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, height_ - 1);
    if (top > bottom) return;
    const uint64_t bands = Bands(top, bottom);
    for (int c = std::max(x, 0); c < std::min(x + count, width_); ++c) bands_[size_t(c)] |= bands;
}
