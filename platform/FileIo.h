#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quarix {

// The separator used to join a folder and a file name on this platform.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The file-system path that a path text names. Paths are single-byte text: on Windows
// in the ANSI code page, as the system's A functions read them.
std::filesystem::path NativePath(const std::string& path);
// The other way: the path text of a file-system path.
std::string PathText(const std::filesystem::path& path);

// Reads a whole file as bytes. Throws CannotOpenFile when the file cannot be opened
// for reading (missing, a folder, no rights).
std::string ReadWholeFile(const std::string& path);

// Replaces the file at path with bytes, or creates it. The new text is written to a
// temporary file beside the target and renamed over it only when every byte is on
// disk, so a failed write (full disk, missing folder, a folder at the path) leaves
// the old file as it was. An existing file that may not be written is refused, as a
// plain overwrite would be. Throws CannotCreateFile on every failure.
//
// A folder that refuses new files (read-only) leaves no room for a temporary file,
// yet a writable file in it may still be saved: then the file is written in place,
// the whole new text first, and only then is it cut to the new length and flushed.
void WriteFileReplacing(const std::string& path, std::string_view bytes);

// The same, for a text made piece by piece: `produce` passes every piece, in order, to
// the sink it is given. Large texts go to disk through a small buffer, never whole.
using ByteSink = std::function<void(std::string_view)>;
void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce);

// Whether the target's folder takes new files. The writer finds out by trying; tests
// say Refused to act out a read-only folder, which a test running as root cannot make.
enum class NewFilesInFolder { Tried, Refused };
void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce,
                        NewFilesInFolder folder);

// True when a regular file (not a folder) exists at path.
bool RegularFileExists(const std::string& path);

// True when path is a folder in which this user may create files.
bool FolderIsWritable(const std::string& path);

} // namespace quarix
