// Loading DSP program files and program rows into the simulated card's memories, with the
// fixed waits taken on the manual clock.
#include "card_fixture.h"
#include "download_file.h"
#include "download_sections.h"
#include "dsp_test_support.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <string>

namespace {

using qvtest::OnDsp;
using qvtest::PortTrace;
using qvtest::TakePortTrace;
using Sleeps = std::vector<uint32_t>;

// Two escape characters and a letter. The hex escape ends at i or o only because these are no hex
// digits; a letter from a to f would be swallowed into the escape.
const std::string kStart = "\x1b\x1bi";
const std::string kEnd = "\x1b\x1bo";

// A DSP program file in the test's temporary folder.
std::string ProgramText(const std::string& text) {
    // The name is built from the running test, so tests do not overwrite each other's files. A
    // second call within one test replaces the first file.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string base = std::string("dsp-") + test->test_suite_name() + "-" + test->name() + ".txt";
    // Names of parameterized tests contain slashes, which would point into folders that do not
    // exist.
    for (char& c : base)
        if (c == '/') c = '_';
    std::string name = ::testing::TempDir() + base;
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its name is returned. Binary mode keeps the escape characters and
    // line ends as written.
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

// Names that open but are no files to read: a directory, a device that never ends, and a FIFO
// without a writer, whose open alone would block.
std::vector<std::string> NotRegularFiles() {
    // The process number keeps test programs that run side by side apart. Within one process the
    // name repeats, which is why the old FIFO is removed before a new one is made; mkfifo fails on
    // a name that exists.
    const std::string fifo = ::testing::TempDir() + "dsp-program-fifo-" + std::to_string(::getpid());
    ::unlink(fifo.c_str());
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    return {::testing::TempDir(), "/dev/zero", fifo};
}

class Download : public qvtest::CardTest {
protected:
    // Garbage where the clear must reach and where it must not.
    void Soil(sim::Card& card) {
        // The clear must turn four of these places to zero. Program address 0 and data address
        // 0x3FFF lie outside its reach and have values of their own, so that their survival can be
        // recognized.
        OnDsp(card, [](sim::DspMemory& m) {
            m.SetProgram(0, 0x5A5A5A);
            m.SetProgram(0x30, 0x777777);
            m.SetProgram(0x3FFF, 0x777777);
            m.SetData(0, 0x7777);
            m.SetData(0x3FFE, 0x7777);
            m.SetData(0x3FFF, 0x5555);
        });
    }
};

TEST_F(Download, LoadsSectionsAndReadsThemBack) {
    sim::Card& card = OpenPci();
    Soil(card);
    // @PA opens a section of program words and @DA one of data words, each followed by its start
    // address in hex. A token that begins with # closes the section, so #end works as well as a
    // bare #.
    std::string file =
        ProgramText(kStart + "\nDSP program\n@PA 20\n123456 abcdef 0F\n#end\n@DA 100\n8001 2 FFFF\n#\n" + kEnd + "\n");
    EXPECT_EQ(download(file.c_str()), 0);
    int32_t program[3] = {};
    int16_t data[3] = {};
    ASSERT_EQ(QV_ShowProg(program, 0x20, 3), 0);
    ASSERT_EQ(QV_ShowData(data, 0x100, 3), 0);
    EXPECT_EQ(std::vector<int32_t>(program, program + 3), (std::vector<int32_t>{0x123456, 0xABCDEF, 0x00000F}));
    // 0x8001 read as a signed 16-bit value is -32767, and 0xFFFF is -1.
    EXPECT_EQ(std::vector<int16_t>(data, data + 3), (std::vector<int16_t>{-32767, 2, -1}));
    OnDsp(card, [](sim::DspMemory& m) {
        EXPECT_EQ(m.Program(0x30), 0u);
        EXPECT_EQ(m.Program(0x3FFF), 0u);
        EXPECT_EQ(m.Data(0), 0);
        EXPECT_EQ(m.Data(0x3FFE), 0);
        EXPECT_EQ(m.Program(0), 0x5A5A5Au) << "program address 0 is not cleared";
        EXPECT_EQ(m.Data(0x3FFF), 0x5555) << "the clear stops one short of the end";
    });
    auto log = Take(card);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().code, 0x01) << "the load ends with the reset command";
}

TEST_F(Download, WordForAddressZeroIsWrittenLastWithItsPauses) {
    sim::Card& card = OpenPci();
    plat::ManualClock::TakeSleeps();
    // The section starts at address 0, so 123456 belongs there and is held back while ABCDEF goes
    // to address 1 first.
    std::string file = ProgramText(kStart + " @PA 0 123456 ABCDEF # " + kEnd);
    EXPECT_EQ(download(file.c_str()), 0);
    // Port 4 takes the address and port 5 the word in two parts, first the upper 16 bits and then
    // the low byte: ABCDEF goes as ABCD and 00EF. The write to address 0 comes after all the
    // others.
    EXPECT_EQ(TakePortTrace(card, "R3 0000"),
              (PortTrace{"W4 0001", "W4 0001", "W5 ABCD", "W5 00EF", "W4 0000", "W5 1234", "W5 0056"}));
    // The first seven waits are the same as for a file that cannot be opened, so they belong to
    // the clear. The last five come with the load and the held word.
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), (Sleeps{1000, 2000, 1, 1, 1, 1000, 2000, 1000, 1000, 1, 1, 1}));
    OnDsp(card, [](sim::DspMemory& m) {
        EXPECT_EQ(m.Program(0), 0x123456u);
        EXPECT_EQ(m.Program(1), 0xABCDEFu);
    });
}

TEST_F(Download, FileThatCannotBeOpenedGivesMinusTwoAfterTheClear) {
    sim::Card& card = OpenPci();
    Soil(card);
    plat::ManualClock::TakeSleeps();
    std::vector<std::string> files = NotRegularFiles();
    files.push_back(::testing::TempDir() + "no-such-dsp-program.txt");
    ::alarm(20);  // a hang ends the test program instead of the test run
    // Each name runs through the clear again before the open is tried, so the waits are the same
    // on every pass and must be taken each time.
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(download(file.c_str()), -2);
        EXPECT_EQ(plat::ManualClock::TakeSleeps(), (Sleeps{1000, 2000, 1, 1, 1, 1000, 2000}));
    }
    ::alarm(0);
    // The soiled word is gone although nothing was loaded: a failed download leaves the card
    // without its former program.
    OnDsp(card, [](sim::DspMemory& m) { EXPECT_EQ(m.Program(0x30), 0u); });
}

TEST_F(Download, ClearsWithoutLoading) {
    sim::Card& card = OpenPci();
    Soil(card);
    plat::ManualClock::TakeSleeps();
    EXPECT_EQ(initial(), 0);
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), (Sleeps{1, 1, 1, 1}));
    // Soiling the memories again makes the zeros found below the work of the two calls that
    // follow, not of initial.
    Soil(card);
    // The file is well formed and holds a word for 0x20, yet the call returns 1 and loads none of
    // it; it does no more than clear.
    EXPECT_EQ(download_(ProgramText(kStart + " @PA 20 1 # " + kEnd).c_str(), 0), 1);
    EXPECT_EQ(downbnm(0, 0), 1);
    OnDsp(card, [](sim::DspMemory& m) {
        EXPECT_EQ(m.Program(0x30), 0u);
        EXPECT_EQ(m.Program(0x20), 0u) << "nothing is loaded";
        EXPECT_EQ(m.Data(0), 0);
    });
}

// The section loader on files of every shape: it never writes outside the memories, and
// ends cleanly wherever the file ends.
struct FileCase {
    const char* name;
    std::string text;
    std::vector<std::pair<uint16_t, uint32_t>> program;  // words expected (others stay 0)
    std::vector<std::pair<uint16_t, uint16_t>> data;
    // The word for program address 0, which the loader hands back to its caller instead of writing
    // it. Empty when the file has none.
    std::optional<uint32_t> held;
};

class DownloadFile : public qvtest::CardTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(DownloadFile, LoadsWhatTheFileHolds) {
    sim::Card& card = OpenPci();
    qv::ProgramFile file(ProgramText(GetParam().text).c_str());
    ASSERT_TRUE(file.open());
    // The return value is checked here, and the scan below checks that the held word was not also
    // written to address 0.
    EXPECT_EQ(qv::LoadProgram(file), GetParam().held);
    OnDsp(card, [](sim::DspMemory& m) {
        std::vector<std::pair<uint16_t, uint32_t>> program;
        std::vector<std::pair<uint16_t, uint16_t>> data;
        // Scanning both memories from end to end catches stray writes as well as missing ones. A
        // loaded zero would go unseen, so the cases use words other than zero.
        for (unsigned a = 0; a < 0x4000; ++a) {
            if (m.Program(uint16_t(a))) program.emplace_back(a, m.Program(uint16_t(a)));
            if (m.Data(uint16_t(a))) data.emplace_back(a, m.Data(uint16_t(a)));
        }
        EXPECT_EQ(program, GetParam().program);
        EXPECT_EQ(data, GetParam().data);
    });
}

// Words are cut to their low digits: 1234567 becomes 234567 in program memory and 12345 becomes
// 2345 in data memory. Of an overlong token the first 15 characters count, so 123456789ABCDEF0123
// gives ABCDEF, and the rest does not turn into a word of its own. Words past 0x3FFF are dropped
// and do not wrap round. A section whose address is unreadable or too large is skipped while later
// sections still load. Of two words for address 0 the later one is held.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DownloadFile,
    ::testing::Values(
        FileCase{"NoStartMarker", "@PA 20 111111 # " + kEnd, {}, {}, {}}, FileCase{"EmptyFile", "", {}, {}, {}},
        FileCase{"EndsAfterStart", kStart, {}, {}, {}}, FileCase{"EndsAfterMarker", kStart + " @PA", {}, {}, {}},
        FileCase{"EndsAfterAddress", kStart + " @PA 20", {}, {}, {}},
        FileCase{"EndsAmidWords", kStart + " @PA 20 111111 222222", {{0x20, 0x111111}, {0x21, 0x222222}}, {}, {}},
        FileCase{"EndsAfterHeldWord", kStart + " @PA 0 111111", {}, {}, 0x111111},
        FileCase{"EndsAfterSectionEnd", kStart + " @DA 20 3 #", {}, {{0x20, 3}}, {}},
        FileCase{"EndMarkerBeforeAnySection", kStart + " " + kEnd + " @PA 20 1 #", {}, {}, {}},
        FileCase{"SkipsTokensOutsideSections",
                 kStart + " title x @PA 20 1 # junk @DA 30 2 # " + kEnd + " @PA 40 3 #",
                 {{0x20, 1}},
                 {{0x30, 2}},
                 {}},
        FileCase{"AddressWithoutDigits", kStart + " @PA zz 111111 # @PA 20 222222 #", {{0x20, 0x222222}}, {}, {}},
        FileCase{"ProgramPastTheEnd", kStart + " @PA 3FFE 1 2 3 4 #", {{0x3FFE, 1}, {0x3FFF, 2}}, {}, {}},
        FileCase{"DataPastTheEnd", kStart + " @DA 3FFF 5 6 #", {}, {{0x3FFF, 5}}, {}},
        FileCase{"AddressOutsideTheMemory", kStart + " @PA 4000 1 # @DA FFFFFFFFFF 2 #", {}, {}, {}},
        FileCase{"WordsAreCutToTheirWidth",
                 kStart + " @PA 20 1234567 # @DA 20 12345 #",
                 {{0x20, 0x234567}},
                 {{0x20, 0x2345}},
                 {}},
        FileCase{"LongTokenIsCutAndItsRestDropped",
                 kStart + " @PA 20 123456789ABCDEF0123 777777 #",
                 {{0x20, 0xABCDEF}, {0x21, 0x777777}},
                 {},
                 {}},
        FileCase{"LaterHeldWordWins", kStart + " @PA 0 1 2 # @PA 0 3 #", {{1, 2}}, {}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

class DownSys : public qvtest::CardTest {};

TEST_F(DownSys, WritesEveryWordFromAddressOneAndTheHeldWordLast) {
    sim::Card& card = OpenPci();
    // The @DA section and its address 5 are there to be ignored: its word follows the others at
    // program address 3.
    std::string file = ProgramText(kStart + " @PA 0 111111 222222 333333 # @DA 5 444444 # " + kEnd);
    plat::ManualClock::TakeSleeps();
    EXPECT_EQ(downsys(file.c_str()), 0);
    PortTrace trace = TakePortTrace(card);
    ASSERT_GE(trace.size(), 3u);
    // The held word is what makes address 0 valid, and it goes out after the rest has been
    // verified.
    EXPECT_EQ(PortTrace(trace.end() - 3, trace.end()), (PortTrace{"W4 0000", "W5 1111", "W5 0011"}))
        << "written last, without a read-back";
    // Each word from address 1 on is written and then read back. The address is sent again before
    // the read.
    EXPECT_EQ(PortTrace(trace.begin(), trace.begin() + 6),
              (PortTrace{"W4 0001", "W5 2222", "W5 0022", "W4 0001", "R5 2222", "R5 0022"}));
    // Unlike download, this way of loading takes no waits at all.
    EXPECT_EQ(plat::ManualClock::TakeSleeps(), Sleeps{});
    OnDsp(card, [](sim::DspMemory& m) {
        EXPECT_EQ(m.Program(0), 0x111111u);
        EXPECT_EQ(m.Program(1), 0x222222u);
        EXPECT_EQ(m.Program(2), 0x333333u);
        EXPECT_EQ(m.Program(3), 0x444444u) << "every section goes to program memory, one counter";
    });
}

struct DownSysCase {
    const char* name;
    std::string text;  // empty: no such file
    // How many port requests in a row fail, counted from the start of the load.
    int failedPortRequests;
    CmdResult result;
};

class DownSysResult : public qvtest::CardTest, public ::testing::WithParamInterface<DownSysCase> {};

TEST_P(DownSysResult, Result) {
    sim::Card& card = OpenPci();
    std::string file = GetParam().text.empty() ? ::testing::TempDir() + "no-such-dsp-program.txt"
                                               : ProgramText(GetParam().text);
    // Set after the card is open, so the failures hit the load itself. Thirty failures spoil five
    // tries of six requests each and the sixth try succeeds; thirty-six spoil all six tries and
    // the load gives 1.
    card.FailPortRequests(GetParam().failedPortRequests);
    EXPECT_EQ(downsys(file.c_str()), GetParam().result);
}

// One verified word is six requests: address, two transfers, address, two reads.
INSTANTIATE_TEST_SUITE_P(Files, DownSysResult,
                         ::testing::Values(DownSysCase{"CannotBeOpened", "", 0, 1},
                                           DownSysCase{"WithoutStartMarker", "@PA 1 1 # " + kEnd, 0, 1},
                                           DownSysCase{"EndsAfterMarker", kStart + " @PA", 0, 0},
                                           DownSysCase{"EndsAfterAddress", kStart + " @PA 0", 0, 0},
                                           DownSysCase{"EndsAfterHeldWord", kStart + " @PA 0 1", 0, 0},
                                           DownSysCase{"EndsAmidWords", kStart + " @PA 5 1 2", 0, 0},
                                           DownSysCase{"DoesNotFitProgramMemory",
                                                       [] {
                                                           std::string text = kStart + " @PA 1";
                                                           // The section starts at address 1, so 0x4000 words
                                                           // would need address 0x4000, one past the last at
                                                           // 0x3FFF.
                                                           for (int i = 0; i < 0x4000; ++i) text += " 1";
                                                           return text + " #";
                                                       }(),
                                                       0, 1},
                                           DownSysCase{"FifthMismatchIsRetried", kStart + " @PA 1 123456 #", 5 * 6, 0},
                                           DownSysCase{"SixthMismatchFails", kStart + " @PA 1 123456 #", 6 * 6, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row: tag, four unused characters, a byte address, eleven words of six digits.
std::string Row(const std::string& tag, const std::string& byteAddress, const std::string& firstWord = "ABCDEF") {
    // Two characters of tag, four unused, four of address and eleven words of six make 76
    // characters. The OneShort case cuts this to 75.
    std::string row = tag + "0000" + byteAddress + firstWord;
    // The remaining ten words run from 100001 to 100009, and the tenth wraps to 100000, so each
    // word tells its place in the row.
    for (int i = 1; i < 11; ++i) row += "10000" + std::to_string(i % 10);
    return row;
}

struct RowCase {
    const char* name;
    std::string row;
    CmdResult result;
    // False for rows that must be refused or end the load before the first port request, so that a
    // bad row leaves nothing half written.
    bool touchesCard;
};

class BnmRow : public qvtest::CardTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(BnmRow, Result) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(bnmrow(GetParam().row.c_str()), GetParam().result);
    EXPECT_EQ(!TakePortTrace(card).empty(), GetParam().touchesCard);
}

// The word address is the byte address divided by 3, plus 0x300. B6DF gives 0x3CF5 and then
// 0x3FF5, so the eleventh word lands on 0x3FFF, the last address. B6E2 starts one word later and
// would need 0x4000. An end row is recognized by its tag and needs no further characters.
INSTANTIATE_TEST_SUITE_P(Rows, BnmRow,
                         ::testing::Values(RowCase{"EndRow", "S9", 2, false},
                                           RowCase{"Whole", Row("S1", "0030"), 0, true},
                                           RowCase{"LastThatFits", Row("S1", "B6DF"), 0, true},
                                           RowCase{"PastProgramMemory", Row("S1", "B6E2"), 1, false},
                                           RowCase{"OneShort", Row("S1", "0030").substr(0, 75), 1, false},
                                           RowCase{"NotHexadecimal", Row("S1", "0030", "ABCDEG"), 1, false},
                                           RowCase{"BadAddress", Row("S1", "00x0"), 1, false},
                                           RowCase{"Empty", "", 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownSys, WhatIsNotARegularFileCannotBeOpened) {
    sim::Card& card = OpenPci();
    ::alarm(20);
    for (const std::string& file : NotRegularFiles()) EXPECT_EQ(downsys(file.c_str()), 1) << file;
    ::alarm(0);
    // No clear comes before the open here, so a name that is no file to read leaves the card
    // untouched, unlike with download.
    EXPECT_TRUE(TakePortTrace(card).empty());
}

TEST_F(DownSys, RowWordsGoFromItsByteAddress) {
    sim::Card& card = OpenPci();
    EXPECT_EQ(bnmrow(Row("S1", "0030").c_str()), 0);
    EXPECT_EQ(bnmrow(nullptr), 7);
    OnDsp(card, [](sim::DspMemory& m) {
        // The words just before and just after the row are still zero, so exactly the eleven from
        // 0x310 to 0x31A were written. 0x310 is byte address 0x30 divided by 3, plus 0x300.
        EXPECT_EQ(m.Program(0x30F), 0u);
        EXPECT_EQ(m.Program(0x310), 0xABCDEFu);
        EXPECT_EQ(m.Program(0x311), 0x100001u);
        EXPECT_EQ(m.Program(0x31A), 0x100000u);
        EXPECT_EQ(m.Program(0x31B), 0u);
    });
    // Six tries of six requests each, all spent on the first word of the row, after which the row
    // is given up.
    card.FailPortRequests(6 * 6);
    EXPECT_EQ(bnmrow(Row("S1", "0030").c_str()), 1);
}

TEST_F(DownSys, SendInfoDepositsBothWords) {
    sim::Card& card = OpenPci();
    // The second argument arrives unchanged at data address 0x100, and the first one, 3, as 33 at
    // 0x101.
    EXPECT_EQ(sendinfo(3, 0x8001), 0);
    OnDsp(card, [](sim::DspMemory& m) {
        EXPECT_EQ(m.Data(0x100), 0x8001);
        EXPECT_EQ(m.Data(0x101), 33);
    });
    EXPECT_EQ(TakePortTrace(card),
              (PortTrace{"W4 4100", "W5 8001", "W4 4100", "R5 8001", "W4 4101", "W5 0021", "W4 4101", "R5 0021"}));
    // A data word fits in one transfer, so a verified write takes four requests instead of six.
    // Twenty failures spoil five tries and the sixth succeeds; the twenty-four set further down
    // spoil all six.
    card.FailPortRequests(5 * 4);
    EXPECT_EQ(sendinfo(1, 2), 0);
    card.FailPortRequests(6 * 4);
    EXPECT_EQ(sendinfo(1, 2), 1);
}

}  // namespace
