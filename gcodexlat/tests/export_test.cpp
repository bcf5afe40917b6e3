// The shared library's one export, loaded as an outside application would load it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pathxlat.h"
#include "pathxlat/block_record.hpp"
#include "pathxlat/translator.hpp"
#include "record_table.hpp"
#include "temp_dir.hpp"

namespace pathxlat::test {
namespace {

using Export = int32_t (*)(const char*, const char*, int32_t);

class ExportedTranslation : public testing::Test {
protected:
    void SetUp() override {
        library_ = dlopen(PATHXLAT_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        translate_ = reinterpret_cast<Export>(dlsym(library_, "CNC_GY2_A"));
        ASSERT_NE(translate_, nullptr);
    }
    void TearDown() override {
        if (library_) dlclose(library_);
    }

    int32_t run(const std::filesystem::path& source, const std::filesystem::path& target, int32_t blockDelete = 0) {
        return translate_(source.c_str(), target.c_str(), blockDelete);
    }

    std::filesystem::path source(const std::string& text) { return dir_.write("program.nc", text); }
    std::filesystem::path target() const { return dir_.path() / "program.blk"; }

    void* library_ = nullptr;
    Export translate_ = nullptr;
    TempDir dir_;
};

TEST_F(ExportedTranslation, ExportsNothingElse) {
    EXPECT_EQ(dlsym(library_, "_ZN8pathxlat13CalcArcCentreEdddddRdS0_"), nullptr);
    EXPECT_EQ(dlsym(library_, "_ZN8pathxlat12encodeRecordERKNS_12CBlockRecordEPh"), nullptr);
}

TEST_F(ExportedTranslation, WritesSixtyFourBytesPerRecord) {
    const std::string program = "%\nG01 X10 Y5 F200\nG02 X20 Y5 R5\nG98 G83 X1 Z-9 R2 Q3\nM03 S90\nG28 X0\nM30\n";
    ASSERT_EQ(run(source(program), target()), PATHXLAT_OK);
    const std::vector<unsigned char> bytes = readBytes(target());
    const Table expected = translateText(program);
    ASSERT_EQ(bytes.size(), kRecordSize * expected.size());
    Table written;
    for (std::size_t at = 0; at < bytes.size(); at += kRecordSize) {
        const auto record = bytes.begin() + static_cast<std::ptrdiff_t>(at);
        EXPECT_TRUE(std::all_of(record, record + 8, [](unsigned char b) { return b == 0; }));
        EXPECT_EQ(record[14], 0);
        EXPECT_EQ(record[15], 0);
        written.push_back(decodeRecord(bytes.data() + at));
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.front(), (CBlockRecord{1, 9, {0, 0, 0, 0, 0, 0}}));
}

TEST_F(ExportedTranslation, EmptySourceGivesEmptyTarget) {
    dir_.write("program.blk", std::string(100, 'x'));
    EXPECT_EQ(run(source(""), target()), PATHXLAT_OK);
    EXPECT_TRUE(readBytes(target()).empty());
}

TEST_F(ExportedTranslation, OnlyTheLowByteOfBlockDeleteCounts) {
    const auto program = source("/G01 X5\n");
    EXPECT_EQ(run(program, target(), 0x100), PATHXLAT_OK);
    EXPECT_EQ(readBytes(target()).size(), kRecordSize);
    EXPECT_EQ(run(program, target(), 0x101), PATHXLAT_OK);
    EXPECT_TRUE(readBytes(target()).empty());
}

TEST_F(ExportedTranslation, MissingSourceLeavesTheTargetAlone) {
    const auto existing = dir_.write("program.blk", "keep me");
    EXPECT_EQ(run(dir_.path() / "missing.nc", existing), PATHXLAT_CANNOT_OPEN);
    const std::vector<unsigned char> bytes = readBytes(existing);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "keep me");
}

TEST_F(ExportedTranslation, UnopenableFilesGiveTen) {
    const auto program = source("G01 X1\n");
    EXPECT_EQ(run(program, dir_.path() / "no-such-dir" / "x.blk"), PATHXLAT_CANNOT_OPEN);
    EXPECT_EQ(run(dir_.path(), target()), PATHXLAT_CANNOT_OPEN);  // a directory as the source
    // A FIFO without a writer would block the open for ever, and /dev/zero never ends.
    const auto fifo = dir_.path() / "fifo.nc";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the test run
    EXPECT_EQ(run(fifo, target()), PATHXLAT_CANNOT_OPEN);
    EXPECT_EQ(run("/dev/zero", target()), PATHXLAT_CANNOT_OPEN);
    ::alarm(0);
    EXPECT_FALSE(std::filesystem::exists(target()));
    EXPECT_EQ(translate_(nullptr, target().c_str(), 0), PATHXLAT_CANNOT_OPEN);
    EXPECT_EQ(translate_(program.c_str(), nullptr, 0), PATHXLAT_CANNOT_OPEN);
}

// Only a regular file (or a new one) is a record file. A FIFO without a reader would block the
// open for ever, one with a reader would take the records; a device or a directory is no file
// to keep them in. Each is refused at once and left as it was.
TEST_F(ExportedTranslation, TargetsThatAreNoRegularFileGiveTen) {
    const auto program = source("G01 X1\n");
    const auto fifo = dir_.path() / "fifo.blk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);  // a hang ends the test program instead of the test run
    EXPECT_EQ(run(program, fifo), PATHXLAT_CANNOT_OPEN);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(run(program, fifo), PATHXLAT_CANNOT_OPEN);
    char byte;
    EXPECT_EQ(::read(reader, &byte, 1), 0) << "the reader got records";
    ::close(reader);
    ::alarm(0);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    for (const char* device : {"/dev/null", "/dev/full"}) {
        if (std::filesystem::exists(device)) {
            EXPECT_EQ(run(program, device), PATHXLAT_CANNOT_OPEN) << device;
        }
    }
    EXPECT_EQ(run(program, dir_.path()), PATHXLAT_CANNOT_OPEN);
}

// Creating the target would empty the program before it is read.
TEST_F(ExportedTranslation, SourceAsTargetIsRefusedAndKept) {
    const std::string program = "G01 X10 Y5 F200\n";
    const auto nc = source(program);
    const auto link = dir_.path() / "link.nc";
    std::filesystem::create_symlink(nc.filename(), link);
    for (const auto& target : {nc, link}) {
        EXPECT_EQ(run(nc, target), PATHXLAT_CANNOT_OPEN) << target;
        const std::vector<unsigned char> bytes = readBytes(nc);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), program) << target;
    }
}

// A disk that fills while the records are written, as a file-size limit of one record stands
// for it: the target keeps what reached it.
TEST_F(ExportedTranslation, FullDiskIsAWriteError) {
    const auto program = source("G01 X1\nG01 X2\nG01 X3\n");
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit { kRecordSize, kRecordSize };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(run(program, target()));
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), PATHXLAT_WRITE_ERROR);
    EXPECT_EQ(readBytes(target()).size(), kRecordSize);
}

TEST_F(ExportedTranslation, UnreadableSourceIsAReadError) {
    // /proc/self/mem opens for reading but fails at its first read (address 0 is not mapped).
    if (::access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
    EXPECT_EQ(run("/proc/self/mem", target()), PATHXLAT_READ_ERROR);
    EXPECT_TRUE(readBytes(target()).empty());
}

}  // namespace
}  // namespace pathxlat::test
