#pragma once
// The files the assistant writes into the current directory: DumpData.txt with the samples of
// the last capture, and value1.txt and value2.txt with the two values of the two-axis test.
// Each is written whole beside its place, flushed and then put in place, or not at all.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class CaptureList;

inline constexpr char kDumpFileName[] = "DumpData.txt";
inline constexpr char kValueFileNames[2][11] = {"value1.txt", "value2.txt"};

// The first line of the dump: the title of each of the mask's signals in the fixed order.
QByteArray DumpHeader(uint16_t spyMask);
// One sample's line: its values in the fixed order, each after five blanks; positions and the
// error whole, rates with four decimals.
void AppendDumpLine(QByteArray& out, const CaptureList& list, int64_t sample);

// Writes the file; false with the reason when it could not be written (nothing is left of a
// half-written file then).
bool WriteDumpFile(const QString& path, const CaptureList& list, QString& reason);
// One value a line, as the shortest general decimal text of at most 15 digits.
bool WriteValueFile(const QString& path, const std::vector<double>& values, QString& reason);
