#include "PlotPixels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace {

constexpr int kBands = 64;
// Columns blackened together: a cache line of a row, narrow enough that the bands of one
// stretch of the plot stay few.
constexpr int kChunk = 16;
constexpr std::array<QRgb, kChunk> kBlackRun = [] {
    std::array<QRgb, kChunk> run{};
    run.fill(PlotPixels::kBlack);
    return run;
}();

}  // namespace

int PlotPixels::BandRows(int height) { return std::max(1, (height + kBands - 1) / kBands); }

void PlotPixels::SetBands(int height) {
    bandRows_ = BandRows(height);
    rowBand_.resize(size_t(std::max(height, 0)));
    for (int y = 0; y < height; ++y) rowBand_[size_t(y)] = uint8_t(y / bandRows_);
}

void PlotPixels::Reset(QImage& image) {
    Attach(image);
    width_ = image.width();
    height_ = image.height();
    SetBands(height_);
    bands_.assign(size_t(width_), 0);
    image.fill(kBlack);
}

void PlotPixels::Keep(QImage& image) {
    Attach(image);
    const int oldHeight = height_;
    height_ = image.height();
    for (int y = oldHeight; y < height_; ++y) std::fill(bits_ + y * stride_, bits_ + y * stride_ + width_, kBlack);
    const int rows = bandRows_;
    SetBands(height_);
    if (bandRows_ == rows) return;
    // Bands of another height: a column drawn on anywhere counts as drawn on everywhere.
    for (uint64_t& bands : bands_) bands = bands ? ~uint64_t(0) : 0;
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
            const int first = band * bandRows_;
            const int rows = std::min(first + bandRows_, height_) - first;
            QRgb* row = bits_ + first * stride_ + x;
            // A whole chunk's run is copied from a black one of fixed size, which the compiler
            // turns into a few vector stores.
            if (stop - x == kChunk) {
                for (int y = 0; y < rows; ++y, row += stride_) std::memcpy(row, kBlackRun.data(), sizeof kBlackRun);
            } else {
                for (int y = 0; y < rows; ++y, row += stride_) std::fill(row, row + (stop - x), kBlack);
            }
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
