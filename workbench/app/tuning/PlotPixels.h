#pragma once
// The pixels of the sweeping plot, written directly: its lines only ever join neighbouring
// columns. It remembers, per column and band of rows, where it drew since the plot was last
// blackened there, so that blackening touches only those pixels.
#include <QImage>
#include <QRgb>

#include <cstdint>
#include <vector>

class PlotPixels {
public:
    static constexpr QRgb kBlack = 0xFF000000;

    // A new image (its pixels undefined): blackened whole.
    void Reset(QImage& image);
    // The image at a new height over the same pixels, whose rows start where they started: what
    // was drawn stays remembered, and only rows it did not have before are blackened.
    void Keep(QImage& image);
    // The image again before it is drawn on: its pixels may have moved (a copy of it was
    // shared, or a painter wrote to it).
    void Attach(QImage& image) {
        bits_ = reinterpret_cast<QRgb*>(image.bits());
        stride_ = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    }
    // Everything drawn since the last blackening, blackened.
    void BlackenAll() { Blacken(0, width_); }
    // Columns x .. x + count - 1, from top to bottom.
    void Blacken(int x, int count);
    // A one-pixel line from (x - 1, from) to (x, to), as a line drawing algorithm sets it: the
    // rows of the first half in column x - 1, the others in column x.
    void Step(int x, int from, int to, QRgb colour) {
        const int span = to >= from ? to - from : from - to;
        const int half = span > 0 ? (span - 1) / 2 : 0;  // rows past `from` still in the left column
        if (to >= from) {
            Column(x - 1, from, from + half, colour);
            Column(x, span == 0 ? to : from + half + 1, to, colour);
        } else {
            Column(x - 1, from - half, from, colour);
            Column(x, to, from - half - 1, colour);
        }
    }
    // Columns x .. x + count - 1, rows top .. bottom were drawn on by other means.
    void Touched(int x, int count, int top, int bottom);

private:
    // The rows of a band: the 64 bands cover the height.
    static int BandRows(int height);
    void SetBands(int height);
    void Column(int x, int top, int bottom, QRgb colour) {
        if (x < 0 || x >= width_) return;
        top = top > 0 ? top : 0;
        bottom = bottom < height_ - 1 ? bottom : height_ - 1;
        if (top > bottom) return;
        bands_[size_t(x)] |= Bands(top, bottom);
        const qsizetype stride = stride_;  // read once: the pixel stores might alias it
        QRgb* p = bits_ + top * stride + x;
        for (int n = bottom - top; n >= 0; --n, p += stride) *p = colour;
    }
    uint64_t Bands(int top, int bottom) const {
        const int first = rowBand_[size_t(top)], last = rowBand_[size_t(bottom)];
        return (last >= 63 ? ~uint64_t(0) : (uint64_t(2) << last) - 1) & ~((uint64_t(1) << first) - 1);
    }

    QRgb* bits_ = nullptr;
    qsizetype stride_ = 0;  // pixels
    int width_ = 0, height_ = 0;
    int bandRows_ = 1;
    std::vector<uint8_t> rowBand_;  // by row: its band
    std::vector<uint64_t> bands_;   // by column: bit b, rows of band b were drawn on
};
