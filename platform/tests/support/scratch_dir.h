#pragma once
// A fresh directory for one test, removed with it, and whole files in and out of it byte
// for byte.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace qvtest {

class ScratchDir {
public:
    ScratchDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("qv-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const { return ReadBytes(path_ / name); }

    static std::string ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

private:
    std::filesystem::path path_;
};

// Calls check(path, bytes) for every input a fuzzer keeps under its folder: its seeds and the
// inputs that once failed.
template <typename Check>
void ForEachKeptInput(const std::filesystem::path& fuzzerDir, Check check) {
    for (const char* folder : {"seeds", "regressions"}) {
        if (!std::filesystem::exists(fuzzerDir / folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(fuzzerDir / folder))
            check(entry.path(), ScratchDir::ReadBytes(entry.path()));
    }
}

}  // namespace qvtest
