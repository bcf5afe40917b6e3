/*
 * Solves up to four linear equations in four unknowns, coping with equations that depend on each
 * other. IN_SolveAxisMap measures the rank of the coefficients, picks that many independent
 * columns and rows, solves the small block and spreads the result over the full vector. The rank
 * test and the solver share one pivot search and elimination, and both work on copies of their
 * matrices.
 */
#include "map_solve.h"

#include <cmath>
#include <utility>

namespace qv {
namespace {

constexpr double kRankTolerance = 1e-6;

struct Pivot {
    int row = 0, column = 0;
    // Lower than any absolute value, so an all-zero block still yields a position inside it, with
    // magnitude 0.
    double magnitude = -1.0;
};

// The largest magnitude of the block from (from, from), scanned row by row; the first of
// equal magnitudes wins.
Pivot FindPivot(const MapMatrix& a, int from, int n) {
    Pivot p;
    for (int i = from; i < n; ++i)
        for (int j = from; j < n; ++j)
            if (std::fabs(a[i][j]) > p.magnitude) p = {i, j, std::fabs(a[i][j])};
    return p;
}

void SwapColumns(MapMatrix& a, int c1, int c2) {
    // Runs over the finished rows too, since back substitution reads their entries in the swapped
    // columns.
    for (auto& row : a) std::swap(row[c1], row[c2]);
}

// Subtracts multiples of row `step` from the rows below it, in columns from `step` on.
void EliminateBelow(MapMatrix& a, MapVector* b, int step, int n) {
    for (int i = step + 1; i < n; ++i) {
        double factor = a[i][step] / a[step][step];
        for (int j = step; j < n; ++j) a[i][j] -= factor * a[step][j];
        if (b) (*b)[i] -= factor * (*b)[step];
    }
}

}  // namespace

int IN_MatrixRank(MapMatrix m, int n) {
    for (int step = 0; step < n; ++step) {
        Pivot p = FindPivot(m, step, n);
        if (p.magnitude <= kRankTolerance) return step;
        std::swap(m[step], m[p.row]);
        SwapColumns(m, step, p.column);
        EliminateBelow(m, nullptr, step, n);
    }
    return n;
}

bool IN_NextCombination(int* c, int k, int n) {
    int i = k - 1;
    while (i >= 0 && c[i] == n - k + i) --i;
    if (i < 0) return false;
    // With k = 2 and n = 4, {0, 3} has its last entry at the limit, so the first steps to 1 and
    // the next restarts behind it: {1, 2}.
    ++c[i];
    for (int j = i + 1; j < k; ++j) c[j] = c[j - 1] + 1;
    return true;
}

bool IN_PickIndependent(const MapMatrix& m, int r, int* columns, int* rows) {
    for (int i = 0; i < r; ++i) columns[i] = i;
    do {
        for (int i = 0; i < r; ++i) rows[i] = i;
        do {
            MapMatrix block{};
            for (int i = 0; i < r; ++i)
                for (int j = 0; j < r; ++j) block[i][j] = m[rows[i]][columns[j]];
            if (IN_MatrixRank(block, r) == r) return true;
        } while (IN_NextCombination(rows, r, kMapSize));
    } while (IN_NextCombination(columns, r, kMapSize));
    return false;
}

bool IN_SolveGauss(MapMatrix a, MapVector b, int n, MapVector& x) {
    int order[kMapSize] = {0, 1, 2, 3};  // which unknown each column now stands for
    for (int step = 0; step < n; ++step) {
        Pivot p = FindPivot(a, step, n);
        if (1.0 + p.magnitude == 1.0) return false;
        std::swap(a[step], a[p.row]);
        std::swap(b[step], b[p.row]);
        SwapColumns(a, step, p.column);
        std::swap(order[step], order[p.column]);
        EliminateBelow(a, &b, step, n);
    }
    // Bottom row first: each row needs the unknowns of the columns to its right, already stored
    // under their original numbers through `order`.
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int j = i + 1; j < n; ++j) sum -= a[i][j] * x[order[j]];
        x[order[i]] = sum / a[i][i];
    }
    return true;
}

bool IN_SolveAxisMap(const double (&records)[kMapSize][6], MapVector& point, uint16_t (&solveIndex)[kMapSize]) {
    point = {};
    MapMatrix m{};
    for (int i = 0; i < kMapSize; ++i)
        for (int j = 0; j < kMapSize; ++j) m[i][j] = records[i][j];
    const int rank = IN_MatrixRank(m, kMapSize);
    // A map without usable coefficients counts as solved: `point` is all zeros and `solveIndex`
    // keeps its earlier contents.
    if (rank == 0) return true;
    int columns[kMapSize], rows[kMapSize];
    if (!IN_PickIndependent(m, rank, columns, rows)) return false;
    MapMatrix a{};
    MapVector b{}, x{};
    for (int i = 0; i < rank; ++i) {
        for (int j = 0; j < rank; ++j) a[i][j] = m[rows[i]][columns[j]];
        b[i] = records[rows[i]][kMapRhs];
    }
    // Unused places get 0, which is also a valid column: columns {0, 2} are stored as {0, 2, 0,
    // 0}, so the rank cannot be read back from here.
    for (int k = 0; k < kMapSize; ++k) solveIndex[k] = static_cast<uint16_t>(k < rank ? columns[k] : 0);
    if (!IN_SolveGauss(a, b, rank, x)) return false;
    for (int k = 0; k < rank; ++k) point[columns[k]] = x[k];
    return true;
}

}  // namespace qv
