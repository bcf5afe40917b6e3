// Data capture: the item list and sampling commands, the buffer hand-over with the card on
// preset flag words, unpacking, and captures the simulated card takes on its own clock.
#include "card_fixture.h"
#include "dsp_test_support.h"
#include "qv720/protocol.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

using qvtest::OnDsp;
using qvtest::OnFirmware;
using qvtest::Words;
using namespace qv720;

using Items = std::array<SpyItem, QV_SPY_ITEMS>;

// Entries after the given ones stay zero, which ends the list; a zero entry may also be passed in
// the middle to test what follows it.
Items ItemList(std::initializer_list<SpyItem> first) {
    Items items{};
    std::copy(first.begin(), first.end(), items.begin());
    return items;
}

// Fills a buffer with recognisable words (0xA000 + i in A, 0xB000 + i in B) and a count.
void PresetBuffer(sim::DspMemory& m, const SpyBuffer& b, uint16_t count, uint16_t pattern) {
    // The count sits at the buffer's first address and the data follows it. The data area is
    // filled to capacity whatever the count says, so a copy that runs too far brings along
    // recognisable words.
    m.SetProgramValue(b.countAddress, count);
    for (unsigned i = 0; i < b.capacity; ++i)
        m.SetProgramValue(static_cast<uint16_t>(b.countAddress + 1 + i), static_cast<uint16_t>(pattern + i));
}

// The values the library wrote to the flag word, in order.
Words FlagWrites(sim::Card& card) {
    // A word is written through two ports, first its address and then its value. A flag write is
    // therefore an address write of the flag word directly followed by a data write; a read of the
    // flag word has the same first half and is skipped.
    Words writes;
    auto log = card.TakePortLog();
    // Testing i + 1 against the size keeps the pair inside the log and also copes with an empty
    // one.
    for (std::size_t i = 0; i + 1 < log.size(); ++i)
        if (log[i].direction == kPortWrite && log[i].offset == kRegAddress && log[i].value == kSpyFlagAddress &&
            log[i + 1].direction == kPortWrite && log[i + 1].offset == kRegData)
            writes.push_back(log[i + 1].value);
    return writes;
}

class Capture : public qvtest::CardTest {};

TEST_F(Capture, ItemListAndSamplingCommands) {
    sim::Card& card = OpenPci();
    Items items = ItemList({{kSpyActualPosition, 2, 0}, {kSpyActualVelocity, 2, 0}, {0, 0, 0}, {0x7777, 3, 0}});
    EXPECT_EQ(QV_SetSpyItem(0x500, items.data()), 0);
    // Item i goes to words 2 + 2i and 3 + 2i as signal and width, after two leading words. The
    // entry behind the zero one is still sent, at words 8 and 9, and does not make the card refuse
    // the list.
    Words expected(20, 0);
    expected[0] = 0x500, expected[1] = 4, expected[2] = 0x10, expected[3] = 2, expected[4] = 0x11, expected[5] = 2;
    expected[8] = 0x7777, expected[9] = 3;
    auto log = Take(card);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].code, 0x95);
    EXPECT_EQ(log[0].Args(), expected);

    EXPECT_EQ(QV_SetSpyOn(1), 0);
    // The value travels as two words, low word first, so -1 arrives as 0xFFFF twice. The library
    // passes it on, and the refusal comes back as result 1.
    EXPECT_EQ(QV_SetSpyOn(-1), 1) << "the card starts and stops, nothing else";
    log = Take(card);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, 0x96);
    EXPECT_EQ(log[0].Args(), (Words{1, 0}));
    EXPECT_EQ(log[1].Args(), (Words{0xFFFF, 0xFFFF}));
}

TEST_F(Capture, CardRefusesItemsItCannotSample) {
    OpenPci();
    // One bad signal code, one axis step of 4 where 3 is the largest the sampling tests use, and
    // one width of four words. Each follows a valid item, so the check has to reach past the first
    // entry.
    for (SpyItem bad : {SpyItem{0x16, 2, 0}, SpyItem{0x410, 2, 0}, SpyItem{kSpyActualPosition, 4, 0}}) {
        Items items = ItemList({{kSpyProfilePosition, 2, 0}, bad});
        EXPECT_EQ(QV_SetSpyItem(0x500, items.data()), 1) << bad.signal << " " << bad.words;
    }
}

struct HandshakeCase {
    const char* name;
    // As the cases show, bit 0 must be set for a read; bits 1 and 2 mark the card filling A or B,
    // and bits 3 and 4 mark A or B full. 0x0019 thus means both are full.
    uint16_t flags;
    uint16_t countA, countB;
    int16_t copied;
    uint16_t firstWord;  // of the words copied
    // Empty when the library must leave the flag word alone.
    Words flagWrites;
    // The count of the buffer taken is cleared, and the other one keeps its value.
    uint16_t countAAfter, countBAfter;
};

class Handshake : public qvtest::CardTest, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(Handshake, OnPresetFlagWord) {
    const HandshakeCase& c = GetParam();
    sim::Card& card = OpenPci();
    OnDsp(card, [&](sim::DspMemory& m) {
        m.SetProgramValue(kSpyFlagAddress, c.flags);
        PresetBuffer(m, kSpyBufferA, c.countA, 0xA000);
        PresetBuffer(m, kSpyBufferB, c.countB, 0xB000);
    });
    // Clears what opening and presetting may have logged, so FlagWrites sees the writes of the
    // read alone.
    card.ClearLogs();
    // One word longer than the largest read, so that the check behind the copied words stays
    // inside the vector even for a full read.
    std::vector<int16_t> buffer(QV_SPY_READ_WORDS + 1, 0x5A5A);
    EXPECT_EQ(QV_ReadData(buffer.data()), c.copied);
    EXPECT_EQ(FlagWrites(card), c.flagWrites);
    for (int i = 0; i < c.copied; ++i) ASSERT_EQ(uint16_t(buffer[i]), uint16_t(c.firstWord + i)) << "word " << i;
    EXPECT_EQ(buffer[c.copied], 0x5A5A) << "nothing past the words read";
    OnDsp(card, [&](sim::DspMemory& m) {
        EXPECT_EQ(m.ProgramValue(kSpyBufferA.countAddress), c.countAAfter);
        EXPECT_EQ(m.ProgramValue(kSpyBufferB.countAddress), c.countBAfter);
        // The last value written must be the one that stays; without a write the preset flags must
        // still be there.
        EXPECT_EQ(m.ProgramValue(kSpyFlagAddress), c.flagWrites.empty() ? c.flags : c.flagWrites.back());
    });
}

// A full buffer needs one write, which hands it back: 0x0009 becomes 0x0003. A buffer still being
// filled needs two: 0x0003 goes to 0x000D, moving the card to B and marking A full, then to 0x0005
// once A is read. A count that is too large copies nothing, yet the buffer is handed back and its
// count cleared, so capture can go on.
INSTANTIATE_TEST_SUITE_P(
    Flags, Handshake,
    ::testing::Values(HandshakeCase{"FullA", 0x0009, 100, 7, 100, 0xA000, {0x0003}, 0, 7},
                      HandshakeCase{"FullB", 0x0011, 7, 50, 50, 0xB000, {0x0005}, 7, 0},
                      HandshakeCase{"BothFullATakenFirst", 0x0019, 10, 20, 10, 0xA000, {0x0013}, 0, 20},
                      HandshakeCase{"CardFillingA", 0x0003, 20, 7, 20, 0xA000, {0x000D, 0x0005}, 0, 7},
                      HandshakeCase{"CardFillingB", 0x0005, 7, 30, 30, 0xB000, {0x0013, 0x0003}, 7, 0},
                      HandshakeCase{"WholeBuffer",
                                    0x0009,
                                    kSpyBufferA.capacity,
                                    0,
                                    int16_t(kSpyBufferA.capacity),
                                    0xA000,
                                    {0x0003},
                                    0,
                                    0},
                      HandshakeCase{"CountAboveARead", 0x0009, 3401, 0, 0, 0, {0x0003}, 0, 0},
                      HandshakeCase{"CountAboveTheBuffer", 0x0011, 0, kSpyBufferB.capacity + 1, 0, 0, {0x0005}, 0, 0},
                      HandshakeCase{"NoDataPresent", 0x0008, 5, 5, 0, 0, {}, 5, 5},
                      HandshakeCase{"NoBufferToTake", 0x0001, 5, 5, 0, 0, {}, 5, 5},
                      HandshakeCase{"DeadDriver", 0xFFFF, 5, 5, 0, 0, {}, 5, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// Rows of QV_GetSpy, filled beforehand with a pattern that neither view can mistake.
struct Rows {
    std::vector<double> out = std::vector<double>(QV_SPY_ITEMS * QV_SPY_ROW);
    Rows() { std::memset(out.data(), 0x5A, out.size() * sizeof(double)); }
    double Real(int item, int i) const { return out[item * QV_SPY_ROW + i]; }
    // Looks at the same row as Real, but as 32-bit integers, the form in which one-word and
    // integer items are stored.
    int32_t Integer(int item, int i) const { return qvtest::SpyInteger(out.data(), item, i); }
};
// Four of the fill bytes read as one integer, which marks a place QV_GetSpy did not write.
constexpr int32_t kUntouched = 0x5A5A5A5A;

struct Expect {
    int item, index;
    // Chooses the view of the row; a double holds any 32-bit value exactly, so one field serves
    // both.
    bool integer;
    double value;
};

struct UnpackCase {
    const char* name;
    std::vector<SpyItem> items;
    Words words;
    // The number of samples per item, which can be above zero even when no value is stored.
    CmdResult result;
    std::vector<Expect> expect;
};

class Unpack : public qvtest::CardTest, public ::testing::WithParamInterface<UnpackCase> {};

TEST_P(Unpack, ItemForms) {
    const UnpackCase& c = GetParam();
    sim::Card& card = OpenPci();
    OnDsp(card, [&](sim::DspMemory& m) {
        // Buffer A is marked full by hand, so the words reach the unpacking without any capture
        // running.
        m.SetProgramValue(kSpyFlagAddress, 0x0009);
        m.SetProgramValue(kSpyBufferA.countAddress, static_cast<uint16_t>(c.words.size()));
        for (std::size_t i = 0; i < c.words.size(); ++i)
            m.SetProgramValue(static_cast<uint16_t>(kSpyBufferA.countAddress + 1 + i), c.words[i]);
    });
    Items items{};
    std::copy(c.items.begin(), c.items.end(), items.begin());
    Rows rows;
    // QV_GetSpy reads the buffer and unpacks it in one call, using the item list given here and
    // not one sent to the card.
    EXPECT_EQ(QV_GetSpy(items.data(), rows.out.data()), c.result);
    for (const Expect& e : c.expect) {
        if (e.integer)
            EXPECT_EQ(rows.Integer(e.item, e.index), int32_t(e.value)) << "item " << e.item << " [" << e.index << "]";
        else
            EXPECT_EQ(rows.Real(e.item, e.index), e.value) << "item " << e.item << " [" << e.index << "]";
    }
}

// Fixed-point words 0x8000, 0xFFFF form -32768, which over 65536 is -0.5. The card float
// 0x40000000 with exponent -30 is 1.0. Seven words at three per sample make two samples, and the
// seventh is dropped. A four-word item leaves even the one-word item before it unwritten, though
// the sample still counts.
INSTANTIATE_TEST_SUITE_P(
    Forms, Unpack,
    ::testing::Values(
        UnpackCase{"OneWordZeroExtended", {{0x10, 1, 0}}, {0xFFFF, 0x0001}, 2, {{0, 0, true, 65535}, {0, 1, true, 1}}},
        UnpackCase{"TwoWordsFix16", {{0x14, 2, 0}}, {0x8000, 0xFFFF}, 1, {{0, 0, false, -0.5}}},
        UnpackCase{"TwoWordsInteger", {{0x10, 2, 1}}, {0xFFFE, 0xFFFF}, 1, {{0, 0, true, -2}}},
        UnpackCase{"ThreeWordsFix48", {{0x10, 3, 0}}, {0x8000, 0xFFFF, 0xFFFF}, 1, {{0, 0, false, -0.5}}},
        UnpackCase{"ThreeWordsCardFloat", {{0x10, 3, 1}}, {0x0000, 0x4000, 0xFFE2}, 1, {{0, 0, false, 1.0}}},
        UnpackCase{"UnknownThreeWordType", {{0x10, 3, 2}}, {1, 2, 3}, 1, {{0, 0, true, kUntouched}}},
        UnpackCase{"MoreThanThreeWords", {{0x10, 1, 0}, {0x11, 4, 0}}, {1, 2, 3, 4, 5}, 1, {{0, 0, true, kUntouched}}},
        UnpackCase{"CutOffSampleLeftAlone",
                   {{0x10, 2, 1}, {0x11, 1, 0}},
                   {1, 0, 5, 2, 0, 6, 9},
                   2,
                   {{0, 0, true, 1},
                    {0, 1, true, 2},
                    {0, 2, true, kUntouched},
                    {1, 0, true, 5},
                    {1, 1, true, 6},
                    {1, 2, true, kUntouched}}},
        UnpackCase{"ItemsAfterTheEndIgnored",
                   {{0x10, 1, 0}, {0, 0, 0}, {0x11, 1, 0}},
                   {4, 5},
                   2,
                   {{0, 0, true, 4}, {0, 1, true, 5}, {2, 0, true, kUntouched}}},
        UnpackCase{"NoItems", {}, {1, 2}, 0, {{0, 0, true, kUntouched}}},
        UnpackCase{"NothingRead", {{0x10, 1, 0}}, {}, 0, {{0, 0, true, kUntouched}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Capture, GetSpyOfFourHundredWordsGivesAHundredSamplesPerItem) {
    sim::Card& card = OpenPci();
    OnDsp(card, [](sim::DspMemory& m) {
        m.SetProgramValue(kSpyFlagAddress, 0x0009);
        m.SetProgramValue(kSpyBufferA.countAddress, 400);
        for (uint16_t s = 0; s < 100; ++s) {
            // A sample is two items of two words, so sample s starts 4 * s words into the data,
            // which itself begins one word after the count.
            uint16_t at = static_cast<uint16_t>(kSpyBufferA.countAddress + 1 + 4 * s);
            // The low word holds the fraction: 0x8000 / 65536 is the half, and the high word adds
            // s.
            m.SetProgramValue(at, 0x8000);  // s + 0.5
            m.SetProgramValue(at + 1, s);
            m.SetProgramValue(at + 2, 0);  // -s
            // With a zero fraction the high word alone is the signed value: for s = 3 it is
            // 0xFFFD, which unpacks to -3.
            m.SetProgramValue(at + 3, static_cast<uint16_t>(-s));
        }
    });
    Items items = ItemList({{kSpyProfileVelocity, 2, 0}, {kSpyProfileAcceleration, 2, 0}});
    Rows rows;
    ASSERT_EQ(QV_GetSpy(items.data(), rows.out.data()), 100);
    for (int s = 0; s < 100; ++s) {
        // Halves and whole numbers are exact in both formats, so no tolerance is needed.
        ASSERT_EQ(rows.Real(0, s), s + 0.5);
        ASSERT_EQ(rows.Real(1, s), -s);
    }
}

}  // namespace
