// Settings writes that cannot replace the file whole keep the old one byte for byte and say
// why; and what a killed write left beside a file goes at the next write of that file.
#include "child_process.h"
#include "scratch_dir.h"
#include "w32/files.h"
#include "w32/profile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t kPage = 4096;
constexpr uid_t kNobody = 65534;

// A QVCmd.ini of exactly two pages, its last key at the very end: a text one byte longer needs a
// block more, and a text cut at the old length loses the end of that key.
std::string TwoPagesOfSettings() {
    const std::string head =
        "[START OPTION]\r\nDlgStart=0\r\nNewDocument=0\r\nCompiler select=1\r\n"
        "[User Machine Parameters]\r\n";
    const std::string tail = "TravelLimit1=123.5\r\n";
    return head + "; " + std::string(2 * kPage - head.size() - tail.size() - 4, 'x') + "\r\n" + tail;
}

std::string Bytes(const fs::path& file) { return qvtest::ScratchDir::ReadBytes(file); }

// The folder takes no new file, so the settings are written in place; a write that would need
// more than the disk gives (a size limit, a full file system) or that the file refuses leaves
// every byte of it, nothing beside it, and an error that says why. The writer is not the
// superuser (a child of the test takes the user nobody when it is): the superuser may create
// files in any folder and write any file.
TEST(ProfileWrite, InPlaceWriteThatCannotBeWholeKeepsTheOldFileAndSaysWhy) {
    struct Case {
        const char* name;
        bool fullDisk;  // a small file system of its own, filled (needs the superuser's mount)
        bool writable;
        const char* reason;
    } const cases[] = {
        {"SizeLimit", false, true, "File too large"},
        {"FullDisk", true, true, "No space left on device"},
        {"ReadOnlyFile", false, false, "Permission denied"},
    };
    const std::string before = TwoPagesOfSettings();
    ASSERT_EQ(before.size(), 2 * kPage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fullDisk && ::geteuid() != 0) {
            std::printf("%s skipped: only the superuser can make a file system to fill\n", c.name);
            continue;
        }
        qvtest::ScratchDir scratch;
        const fs::path dir = scratch.path();
        const fs::path file = dir / "QVCmd.ini";
        const std::string report = qvtest::InChild([&]() -> std::string {
            if (c.fullDisk) {
                if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                    ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=12k,mode=0755") != 0)
                    return "no file system of its own";
            }
            std::ofstream(file, std::ios::binary) << before;  // as the writer will find it
            if (::geteuid() == 0) {
                if (::chown(file.c_str(), kNobody, kNobody) != 0) return "no chown";
            } else {
                fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
            }
            fs::permissions(file, c.writable ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::owner_read);
            if (c.fullDisk) {
                std::ofstream filler(dir / "filler", std::ios::binary);
                const std::string page(kPage, 'f');
                while (filler.write(page.data(), page.size()) && filler.flush()) {}
            } else if (c.writable) {
                ::signal(SIGXFSZ, SIG_IGN);
                const struct rlimit limit { before.size(), before.size() };
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no size limit";
            }
            if (!qvtest::BecomeUnprivileged()) return "not unprivileged";
            std::string failures;
            try {
                w32::IniFile(file.string()).WriteString("START OPTION", "DlgStart", "12345");
                failures += "the write was reported done; ";
            } catch (const w32::IniFileError& error) {
                const std::string expected = "Unable to write to " + file.string() + ": " + c.reason;
                if (error.what() != expected) failures += std::string("the error says \"") + error.what() + "\"; ";
            }
            if (Bytes(file) != before) failures += "the old file changed; ";
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path() != file && entry.path().filename() != "filler")
                    failures += "left " + entry.path().filename().string() + "; ";
            return failures;
        });
        EXPECT_EQ(report, "");
        fs::permissions(dir, fs::perms::owner_all);
    }
}

// A write killed before it could rename its new text leaves it beside the file
// (".QVCmd.ini.<process>.0.new"); the next write of that file removes what processes that no
// longer exist left, and nothing else.
TEST(ProfileWrite, TheNextWriteRemovesTheNewTextsOfDeadProcesses) {
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string gone = std::to_string(dead), alive = std::to_string(::getppid());
    qvtest::ScratchDir dir;
    dir.Put("QVCmd.ini", "[START OPTION]\r\nDlgStart=0\r\n");
    const std::vector<std::string> removed = {".QVCmd.ini." + gone + ".0.new", ".QVCmd.ini." + gone + ".7.new"};
    const std::vector<std::string> kept = {
        ".QVCmd.ini." + alive + ".0.new",   // a write that may still be going on
        ".XYTable.ini." + gone + ".0.new",  // another file's
        ".QVCmd.ini." + gone + ".new",     ".QVCmd.ini.x" + gone + ".0.new", "QVCmd.ini." + gone + ".0.new",
    };
    for (const auto& name : removed) dir.Put(name, "[START OPTION]\r\nDlgStart=");
    for (const auto& name : kept) dir.Put(name, "kept");
    ASSERT_TRUE(w32::WritePrivateProfileStringA("START OPTION", "DlgStart", "3", dir.File("QVCmd.ini").c_str()));
    EXPECT_EQ(dir.Get("QVCmd.ini"), "[START OPTION]\r\nDlgStart=3\r\n");
    for (const auto& name : removed) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const auto& name : kept) EXPECT_EQ(dir.Get(name), "kept") << name;
}

}  // namespace
