// Profile files: lookups, single-line writes that leave every other byte alone, the three
// profile calls with their buffers, and the ini-file class's number reading.
#include "comma_locale.h"
#include "scratch_dir.h"
#include "w32/files.h"
#include "w32/profile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file as the programs meet them: CRLF, blanks around names and values, comments,
// a repeated section and key, quotes, keys before any section.
const char* const kSample =
    "orphan=1\r\n"
    "[START OPTION]\r\n"
    "DlgStart=3\r\n"
    "  Compiler select = 2 \r\n"
    "; NewDocument=1\r\n"
    "\r\n"
    "[card0]\r\n"
    "Address=0x300\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"x\r\n"
    "Empty=\r\n"
    "address=999\r\n"
    "noequals\r\n"
    "[ Card1 ]\r\n"
    "Irq=11\r\n"
    "[CARD0]\r\n"
    "Irq=5\r\n"
    "[Open\r\n"
    "Tail=last";

TEST(ProfileText, Lookups) {
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string_view> value;
    } const cases[] = {
        {"START OPTION", "DlgStart", "3"},
        {"start option", "DLGSTART", "3"},
        {"START OPTION", "Compiler select", "2"},
        {"START OPTION", "Compiler  select", {}},
        {"START OPTION", "NewDocument", {}},  // commented out
        {"START OPTION", "orphan", {}},       // before any section
        {"CARD0", "Address", "0x300"},        // first of two spellings
        {"CARD0", "Quoted", "  spaced  "},
        {"CARD0", "Single", "x"},
        {"CARD0", "Half", "\"x"},
        {"CARD0", "Empty", ""},
        {"CARD0", "noequals", {}},
        {"CARD0", "Irq", {}},  // only the first [CARD0] counts
        {"card1", "Irq", "11"},
        {"Open", "Tail", "last"},  // unclosed bracket, no final line break
        {"Missing", "DlgStart", {}},
    };
    w32::ProfileText text(kSample);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(text.Find(c.section, c.key), c.value);
    }
    EXPECT_EQ(text.SectionNames(), (std::vector<std::string>{"START OPTION", "card0", "Card1", "Open"}));
    EXPECT_EQ(text.KeyNames("Card0"), (std::vector<std::string>{"Address", "Quoted", "Single", "Half", "Empty"}));
}

TEST(ProfileText, ByteOrderMarkIsNotPartOfTheFirstSection) {
    w32::ProfileText text("\xEF\xBB\xBF[A]\nk=v\n");
    EXPECT_EQ(text.Find("A", "k"), "v");
}

TEST(ProfileText, WritesChangeOneLineOrAddOne) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } const cases[] = {
        {"replaces in place", "[A]\r\nx=1\r\n  K = old ; note\r\ny=2\r\n", "a", "k", "7",
         "[A]\r\nx=1\r\nk=7\r\ny=2\r\n"},
        {"adds after the section's last line", "[A]\r\nx=1\r\n\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "7",
         "[A]\r\nx=1\r\nk=7\r\n\r\n\r\n[B]\r\ny=2\r\n"},
        {"adds to a last section without a final break", "[A]\r\nx=1", "A", "k", "7", "[A]\r\nx=1\r\nk=7\r\n"},
        {"adds a section at the end", "[A]\r\nx=1\r\n", "B", "k", "7", "[A]\r\nx=1\r\n[B]\r\nk=7\r\n"},
        {"keeps the file's line breaks", "[A]\nx=1\n", "B", "Compiler select", "2",
         "[A]\nx=1\n[B]\nCompiler select=2\n"},
        {"adds a break before a new section", "[A]\nx=1", "B", "k", "7", "[A]\nx=1\n[B]\nk=7\n"},
        {"starts an empty file", "", "START OPTION", "DlgStart", "0", "[START OPTION]\r\nDlgStart=0\r\n"},
        {"writes into the first of two sections", "[A]\nk=1\n[A]\nk=2\n", "A", "k", "3", "[A]\nk=3\n[A]\nk=2\n"},
        {"completes a last line ending in a bare CR", "[A]\r\nx=1\r", "A", "k", "7", "[A]\r\nx=1\r\nk=7\r\n"},
        {"completes a bare CR before a new section", "[A]\r\nx=1\r", "B", "k", "7", "[A]\r\nx=1\r\n[B]\r\nk=7\r\n"},
        {"keeps a comment that ends a section", "[A]\nx=1\n;c\n\n[B]\n", "A", "k", "7", "[A]\nx=1\n;c\nk=7\n\n[B]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w32::ProfileText text(c.before);
        text.Set(c.section, c.key, c.value);
        EXPECT_EQ(text.Text(), c.after);
        EXPECT_EQ(text.Find(c.section, c.key), c.value);
    }
}

TEST(ProfileText, Deletes) {
    w32::ProfileText text("[A]\r\nx=1\r\nk=2\r\n[B]\r\ny=3\r\n[C]\r\nz=4\r\n");
    text.DeleteKey("a", "K");
    EXPECT_EQ(text.Text(), "[A]\r\nx=1\r\n[B]\r\ny=3\r\n[C]\r\nz=4\r\n");
    text.DeleteSection("b");
    EXPECT_EQ(text.Text(), "[A]\r\nx=1\r\n[C]\r\nz=4\r\n");
    text.DeleteSection("missing");
    text.DeleteKey("A", "missing");
    EXPECT_EQ(text.Text(), "[A]\r\nx=1\r\n[C]\r\nz=4\r\n");
}

TEST(ProfileText, RefusesTextThatWouldNotReadBack) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } const cases[] = {
        {"A", "k", "1\r\n[B]"}, {"A", "k\nx", "1"}, {"A]", "k", "1"}, {"A\n", "k", "1"}, {"A", "k=j", "1"},
        {"A", ";k", "1"},       {"A", "[k", "1"},   {"", "k", "1"},   {"A", " ", "1"},
    };
    for (const auto& c : cases) EXPECT_FALSE(w32::ProfileText::IsWritable(c.section, c.key, c.value)) << c.key;
    EXPECT_TRUE(w32::ProfileText::IsWritable("Axis 1", "Integral Limit", "a=b;c [d]"));
}

// Files are read back byte by byte.
class ProfileFile : public ::testing::Test {
protected:
    std::string Path(const char* name = "QVCmd.ini") const { return dir_.File(name); }
    void Put(const std::string& text, const char* name = "QVCmd.ini") const { dir_.Put(name, text); }
    std::string Get(const char* name = "QVCmd.ini") const { return dir_.Get(name); }

    qvtest::ScratchDir dir_;
};

TEST_F(ProfileFile, GetStringCopiesValuesAndNameListsIntoTheBuffer) {
    Put("[A]\r\nk=value\r\n[B]\r\nx=1\r\ny=2\r\n");
    const std::string file = Path();
    char buffer[32];
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        w32::DWORD size;
        std::string expected;  // the buffer's bytes including the NULs written
        w32::DWORD result;
    } const cases[] = {
        {"a", "K", "d", 32, std::string("value\0", 6), 5},
        {"A", "k", "d", 4, std::string("val\0", 4), 3},
        {"A", "missing", "dflt", 32, std::string("dflt\0", 5), 4},
        {"A", "missing", nullptr, 32, std::string("\0", 1), 0},
        {nullptr, nullptr, nullptr, 32, std::string("A\0B\0\0", 5), 4},
        {"B", nullptr, nullptr, 32, std::string("x\0y\0\0", 5), 4},
        {"B", nullptr, nullptr, 4, std::string("x\0\0\0", 4), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(w32::GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer, c.size, file.c_str()),
                  c.result);
        EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected);
    }
}

TEST_F(ProfileFile, GetIntTakesLeadingDigits) {
    Put("[A]\nhex=0x1F\nneg=-3\npartial=12abc\nword=abc\n");
    const std::string file = Path();
    EXPECT_EQ(w32::GetPrivateProfileIntA("A", "hex", 9, file.c_str()), 31u);
    EXPECT_EQ(int32_t(w32::GetPrivateProfileIntA("A", "neg", 9, file.c_str())), -3);
    EXPECT_EQ(w32::GetPrivateProfileIntA("A", "partial", 9, file.c_str()), 12u);
    EXPECT_EQ(w32::GetPrivateProfileIntA("A", "word", 9, file.c_str()), 0u);
    EXPECT_EQ(w32::GetPrivateProfileIntA("A", "missing", 9, file.c_str()), 9u);
}

TEST_F(ProfileFile, WriteLeavesEveryOtherByteAndCreatesMissingFiles) {
    const std::string before = "; settings\r\n[START OPTION]\r\nDlgStart=0\r\n[CARD0]\r\nAddress=768\r\n";
    Put(before);
    ASSERT_TRUE(w32::WritePrivateProfileStringA("start option", "dlgstart", "3", Path().c_str()));
    EXPECT_EQ(Get(), "; settings\r\n[START OPTION]\r\ndlgstart=3\r\n[CARD0]\r\nAddress=768\r\n");

    ASSERT_TRUE(w32::WritePrivateProfileStringA("A", "k", "1", Path("new.ini").c_str()));
    EXPECT_EQ(Get("new.ini"), "[A]\r\nk=1\r\n");

    ASSERT_TRUE(w32::WritePrivateProfileStringA("CARD0", nullptr, nullptr, Path().c_str()));
    EXPECT_EQ(Get(), "; settings\r\n[START OPTION]\r\ndlgstart=3\r\n");
}

TEST_F(ProfileFile, FailedWritesReportAndChangeNothing) {
    Put("[A]\r\nk=1\r\n");
    fs::create_directory(Path("adir"));
    struct Case {
        std::string file;
        const char* key;
        const char* value;
        w32::DWORD error;
    } const cases[] = {
        {Path("adir"), "k", "2", w32::ERROR_ACCESS_DENIED},
        {Path("nodir/x.ini"), "k", "2", w32::ERROR_PATH_NOT_FOUND},
        {Path(), "k", "2\r\nj=3", w32::ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        w32::SetLastError(0);
        EXPECT_FALSE(w32::WritePrivateProfileStringA("A", c.key, c.value, c.file.c_str()));
        EXPECT_EQ(w32::GetLastError(), c.error);
    }
    EXPECT_EQ(Get(), "[A]\r\nk=1\r\n");
    w32::IniFile ini(Path("adir"));
    EXPECT_THROW(ini.WriteInteger("A", "k", 1), w32::IniFileError);
}

fs::perms Mode(const std::string& file) { return fs::status(file).permissions(); }

// A write that fails half-way (here at a file-size limit, as on a full disk) leaves the
// previous file whole and nothing beside it.
TEST_F(ProfileFile, FailedWriteLeavesThePreviousFileWhole) {
    const std::string before = "[Axis 1]\r\nKp=20\r\nEquivalent=12.5\r\n";
    Put(before, "XYTable.ini");
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit { before.size() - 4, before.size() - 4 };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = w32::WritePrivateProfileStringA("Axis 1", "Kp", "20000", Path("XYTable.ini").c_str());
        ::_exit(written ? 1 : w32::GetLastError() == w32::ERROR_DISK_FULL ? 0 : 2);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Get("XYTable.ini"), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

// The file keeps its mode, a link stays a link and its target is written, and a new file
// takes the mode of a new file.
TEST_F(ProfileFile, WriteThroughALinkWritesItsTargetAndKeepsModes) {
    fs::create_directory(Path("real"));
    Put("[A]\r\nk=1\r\n", "real/XYTable.ini");
    fs::permissions(Path("real/XYTable.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real/XYTable.ini", Path("XYTable.ini"));
    fs::create_symlink("dangling.ini", Path("link.ini"));
    ASSERT_TRUE(w32::WritePrivateProfileStringA("A", "k", "2", Path("XYTable.ini").c_str()));
    EXPECT_TRUE(fs::is_symlink(Path("XYTable.ini")));
    EXPECT_EQ(Get("real/XYTable.ini"), "[A]\r\nk=2\r\n");
    EXPECT_EQ(Mode(Path("real/XYTable.ini")), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    const mode_t mask = ::umask(022);
    EXPECT_TRUE(w32::WritePrivateProfileStringA("A", "k", "3", Path("link.ini").c_str()));
    EXPECT_TRUE(w32::WritePrivateProfileStringA("A", "k", "4", Path("new.ini").c_str()));
    ::umask(mask);
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(Get("dangling.ini"), "[A]\r\nk=3\r\n");
    for (const char* made : {"dangling.ini", "new.ini"})
        EXPECT_EQ(Mode(Path(made)),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
            << made;
}

TEST_F(ProfileFile, ReadOnlyFileRefusesAndKeepsItsMode) {
    Put("[A]\r\nk=1\r\n");
    fs::permissions(Path(), fs::perms::owner_read | fs::perms::group_read);
    const bool refuses = ::geteuid() != 0;  // the superuser may write any file
    w32::SetLastError(0);
    EXPECT_NE(w32::WritePrivateProfileStringA("A", "k", "2", Path().c_str()), refuses);
    EXPECT_EQ(Get(), refuses ? "[A]\r\nk=1\r\n" : "[A]\r\nk=2\r\n");
    if (refuses) {
        EXPECT_EQ(w32::GetLastError(), w32::ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(Mode(Path()), fs::perms::owner_read | fs::perms::group_read);
}

TEST_F(ProfileFile, IniFileReadsNumbersOrTheDefault) {
    Put("[N]\n"
        "dec=42\nneg=-5\nhex=0x300\nupper=0X1f\nallbits=0xFFFFFFFF\nbig=2147483648\n"
        "word=abc\npartial=12a\nblank=\nspaced= 7 \nreal=2.5\ncomma=2,5\nexp=1E20\n"
        "zero=0\n");
    w32::IniFile ini(Path());
    struct IntCase {
        const char* key;
        int32_t value;
    } const ints[] = {
        {"dec", 42},  {"neg", -5},     {"hex", 768},  {"upper", 31}, {"allbits", -1}, {"big", -9},
        {"word", -9}, {"partial", -9}, {"blank", -9}, {"spaced", 7}, {"real", -9},    {"missing", -9},
    };
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("n", c.key, -9), c.value) << c.key;
    struct RealCase {
        const char* key;
        double value;
    } const reals[] = {
        {"real", 2.5},  {"dec", 42.0},   {"exp", 1e20},     {"comma", -9.0},
        {"word", -9.0}, {"blank", -9.0}, {"missing", -9.0},
    };
    for (const auto& c : reals) EXPECT_EQ(ini.ReadFloat("N", c.key, -9.0), c.value) << c.key;
    EXPECT_TRUE(ini.ReadBool("N", "dec", false));
    EXPECT_FALSE(ini.ReadBool("N", "zero", true));
    EXPECT_TRUE(ini.ReadBool("N", "word", true));
    EXPECT_EQ(ini.ReadString("N", "spaced", "d"), "7");
    EXPECT_EQ(ini.ReadString("N", "missing", "d"), "d");
    EXPECT_TRUE(ini.SectionExists("n"));
    EXPECT_FALSE(ini.SectionExists("M"));
    EXPECT_TRUE(ini.ValueExists("N", "blank"));
    EXPECT_FALSE(ini.ValueExists("N", "missing"));
}

TEST_F(ProfileFile, IniFileWritesNumbersWithAPointUnderACommaLocale) {
    qvtest::CommaLocale comma;
    Put("[Default Parameters]\r\nRapid Speed=1500\r\n");
    w32::IniFile ini(Path());
    ini.WriteFloat("Default Parameters", "Servo Cycle", 162.5);
    ini.WriteFloat("Axis 1", "Acceleration Limit", 0.08);
    ini.WriteInteger("Axis 1", "Kp", 20);
    ini.WriteBool("Axis 1", "On", true);
    EXPECT_EQ(Get(),
              "[Default Parameters]\r\nRapid Speed=1500\r\nServo Cycle=162.5\r\n"
              "[Axis 1]\r\nAcceleration Limit=0.08\r\nKp=20\r\nOn=1\r\n");
    EXPECT_EQ(ini.ReadFloat("Default Parameters", "Servo Cycle", 0.0), 162.5);
}

TEST_F(ProfileFile, MissingOrUnreadableFilesReadAsEmpty) {
    fs::create_directory(Path("adir"));
    ASSERT_EQ(::mkfifo(Path("fifo.ini").c_str(), 0600), 0);  // without a writer, an open would block
    ::alarm(20);
    for (const std::string& file : {Path("absent.ini"), Path("adir"), Path("fifo.ini"), std::string("/dev/zero")}) {
        w32::IniFile ini(file);
        EXPECT_EQ(ini.ReadInteger("A", "k", 5), 5);
        EXPECT_FALSE(ini.SectionExists("A"));
    }
    ::alarm(0);
}

}  // namespace
