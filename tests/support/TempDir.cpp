/*
 * Gives each test a folder of its own and removes it afterwards, with helpers to write files there
 * and read them back. The constructor claims a fresh folder and keeps its path in path_, and the
 * destructor deletes the tree. WriteProgram goes through Write, which goes through File, so the
 * names they take are relative to that folder.
 */
#include "tests/support/TempDir.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace quarix::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // A random name, and a folder made only when the name is free: two tests running
    // at once never share one.
    std::random_device device;
    std::mt19937_64 random(
        (static_cast<std::uint64_t>(device()) << 32) ^
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("quarix-test-" + std::to_string(random()));
        std::error_code ec;
        // True only when this call made the folder. A taken name and an error both give false, and
        // the loop then tries another name, 100 at most.
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Given an error code, remove_all reports failure as the largest uintmax_t instead of
    // throwing.
    if (fs::remove_all(path_, ec) != static_cast<std::uintmax_t>(-1) && !ec) {
        return;
    }
    // Windows will not delete a read-only file: make everything writable, then again.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec)) {
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
}

std::string TempDir::File(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
    const std::string path = File(name);
    // Binary mode keeps "\n" from becoming "\r\n" on Windows, so the bytes are stored exactly as
    // given.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string TempDir::WriteProgram(std::string_view name, std::string_view bytes) const {
    const std::string path = Write(name, bytes);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
    return path;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string NativeSeparators(const std::string& path) {
    return std::filesystem::path(path).make_preferred().string();
}

} // namespace quarix::testing
