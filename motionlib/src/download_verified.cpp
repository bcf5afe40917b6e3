// The loaders that read back every word they write: a whole DSP program file, one row of
// eleven program words, and the two information words of the DSP program.
#include "qvdll/dsp.h"

#include "download_file.h"
#include "dsp_access.h"
#include "export_guard.h"
#include "library.h"
#include "qv720/protocol.h"

#include <cctype>
#include <cstring>
#include <optional>

namespace qv {

namespace {

bool WriteVerified(uint16_t address, uint32_t value) {
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        IN_WriteProgWord(address, value);
        if (IN_VerifyProgWord(address, value) == 0) return true;
    }
    return false;
}

bool DepositVerified(uint16_t address, uint16_t value) {
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        WriteDataWord(address, value);
        if (ReadDataWord(address) == value) return true;
    }
    return false;
}

// Row form: a two-character tag, four unused characters, a byte address of four hexadecimal
// digits, then eleven program words of six.
constexpr std::size_t kRowLength = 76;
constexpr std::size_t kAddressAt = 6;
constexpr std::size_t kWordsAt = 10;
constexpr int kRowWords = 11;
constexpr int kWordDigits = 6;
constexpr uint16_t kRowBase = 0x300;
constexpr char kEndRowTag = '9';
constexpr CmdResult kEndRow = 2;
constexpr uint16_t kInfoB = 0x100;
constexpr uint16_t kInfoA = 0x101;

uint32_t HexField(const char* digits, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        char c = digits[i];
        value = value * 16 + static_cast<uint32_t>(
                                 std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
    }
    return value;
}

bool IsHexRow(const char* row) {
    if (strnlen(row, kRowLength) < kRowLength) return false;
    for (std::size_t i = kAddressAt; i < kRowLength; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(row[i]))) return false;
    return true;
}

CmdResult LoadVerified(const char* name) {
    ProgramFile file(name);
    // A file that is not a program loads nothing: that is a failure, not a success.
    if (!file.open() || !IsStartMarker(file.Next())) return ResultCardRejected;
    // Every section's words go to program memory, one after another from address 1; a section
    // at address 0 brings the word for address 0 first, written last.
    uint32_t next = 1;
    std::optional<uint32_t> held;
    for (const char* marker = file.Next(); marker && !IsEndMarker(marker); marker = file.Next()) {
        const char* address = file.Next();
        if (!address) break;
        std::optional<uint32_t> start = SectionAddress(address);
        const char* token = file.Next();
        if (start == 0u && token && !IsSectionEnd(token)) {
            held = HexWord(token);
            token = file.Next();
        }
        for (; token && !IsSectionEnd(token); token = file.Next()) {
            if (next >= qv720::kDspMemoryWords) return ResultCardRejected;  // the program does not fit
            if (!WriteVerified(static_cast<uint16_t>(next), HexWord(token))) return ResultCardRejected;
            ++next;
        }
        if (!token) break;
    }
    file.Close();
    if (held) IN_WriteProgWord(0, *held);
    return ResultOk;
}

CmdResult WriteRow(const char* row) {
    if (row[0] == '\0') return ResultCardRejected;
    if (row[1] == kEndRowTag) return kEndRow;
    if (!IsHexRow(row)) return ResultCardRejected;
    uint32_t first = HexField(row + kAddressAt, 4) / 3 + kRowBase;
    if (first + kRowWords > qv720::kDspMemoryWords) return ResultCardRejected;
    for (int i = 0; i < kRowWords; ++i) {
        uint32_t word = HexField(row + kWordsAt + i * kWordDigits, kWordDigits);
        if (!WriteVerified(static_cast<uint16_t>(first + i), word)) return ResultCardRejected;
    }
    return ResultOk;
}

CmdResult DepositInfo(uint16_t a, uint16_t b) {
    if (!DepositVerified(kInfoB, b)) return ResultCardRejected;
    if (!DepositVerified(kInfoA, static_cast<uint16_t>(11 * a))) return ResultCardRejected;
    return ResultOk;
}

}  // namespace

CmdResult downsys(const char* name) {
    if (!name) return ResultParamError;
    return Guarded([&] { return LoadVerified(name); });
}

CmdResult bnmrow(const char* row) {
    if (!row) return ResultParamError;
    return Guarded([&] { return WriteRow(row); });
}

CmdResult sendinfo(uint16_t a, uint16_t b) {
    return Guarded([&] { return DepositInfo(a, b); });
}

}  // namespace qv
