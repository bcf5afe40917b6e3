#pragma once
// The axis-map solve: from the four axis-map records (coefficients of X, Y, Z, A and a
// right-hand side per axis) to the coordinate vector they determine.
#include <array>
#include <cstdint>

namespace qv {

inline constexpr int kMapSize = 4;
using MapMatrix = std::array<std::array<double, kMapSize>, kMapSize>;
using MapVector = std::array<double, kMapSize>;

// Where the parts of an axis-map record sit.
inline constexpr int kMapRhs = 4;
inline constexpr int kMapOffset = 5;

// Rank of the leading n x n block by elimination with full pivoting; a pivot of 1e-6 or less
// ends it.
int IN_MatrixRank(MapMatrix m, int n);

// The next k-combination of 0..n-1 in lexicographic order; false after the last.
bool IN_NextCombination(int* combination, int k, int n);

// The first columns (outer, lexicographic) and rows (inner, lexicographic) whose r x r block
// has rank r; false when none has.
bool IN_PickIndependent(const MapMatrix& m, int r, int* columns, int* rows);

// Solves the leading n x n system by elimination with full pivoting; false when a pivot does
// not change 1.0 when added to it.
bool IN_SolveGauss(MapMatrix a, MapVector b, int n, MapVector& x);

// Solves the records into `point` (coordinates not determined are 0) and stores the chosen
// coordinates in `solveIndex`; false when the map cannot be solved.
bool IN_SolveAxisMap(const double (&records)[kMapSize][6], MapVector& point, uint16_t (&solveIndex)[kMapSize]);

}  // namespace qv
