#pragma once

#include <string>
#include <string_view>

namespace quarix::testing {

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // path_ + "/" + name
    std::string File(std::string_view name) const;
    // Writes bytes to a file in the folder and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // The same, made executable by its owner: a script that stands in for a program.
    std::string WriteProgram(std::string_view name, std::string_view bytes) const;

private:
    std::string path_;
};

std::string ReadBytes(const std::string& path);

// The path with the platform's own separators ("\\" on Windows), as the program
// joins the paths it reports; unchanged elsewhere.
std::string NativeSeparators(const std::string& path);

} // namespace quarix::testing
