#pragma once

#include <cstdint>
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
// the whole new text first, and only then is it cut to the new length and flushed
// (see WriteOptions for how a reader tells an unfinished one). Messages name the
// system's reason after the path.
void WriteFileReplacing(const std::string& path, std::string_view bytes);

// The same, for a text made piece by piece: `produce` passes every piece, in order, to
// the sink it is given. Large texts go to disk through a small buffer, never whole.
using ByteSink = std::function<void(std::string_view)>;
void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce);

// Whether the target's folder takes new files. The writer finds out by trying; tests
// say Refused to act out a read-only folder, which a test running as root cannot make.
enum class NewFilesInFolder { Tried, Refused };

struct WriteOptions {
    NewFilesInFolder folder = NewFilesInFolder::Tried;
    // Where the write goes in place, the text's first bytes are written last, once all
    // the rest is on disk; until then these bytes (of the same length) stand in their
    // place, so a reader can tell a write that was cut short from a whole text. Empty:
    // nothing stands in.
    std::string_view unfinishedHead;
};

// The write goes in place, keeping the file's identity, where a temporary file beside
// it cannot take its place whole: the folder refuses new files, the file has more than
// one hard link (a replacement would split them), or the replacement could not be given
// the file's owner and group. A full disk is found before the file is touched where the
// system can reserve the space.
void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce,
                        const WriteOptions& options);
void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce,
                        NewFilesInFolder folder);

// The temporary files of a write are hidden files beside the target, named after it:
// ".<name>.quarix-<unique part>". True when `candidate` (a file name) is one of the
// target's (earlier versions named them "<name>.quarix-XXXXXX").
bool IsUnfinishedWriteOf(std::string_view targetName, std::string_view candidate);

// Removes the temporary files of writes to path that died before they ended. Only a
// writer holding the file's lock may call it: no other write can be under way then.
void RemoveUnfinishedWrites(const std::string& path);

// What a program remembers of a file it read, to tell later whether another program
// has changed it since: its size, its time of last change and a hash of its bytes.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // the file system's clock, in its own units
    std::uint64_t hash = 0;

    // The same bytes: a file written again with the same text (or only touched) counts
    // as unchanged.
    bool SameContent(const FileStamp& other) const {
        return exists == other.exists && size == other.size && hash == other.hash;
    }
};

// The stamp of the file at path now; `exists` is false when no readable file is there.
FileStamp ReadFileStamp(const std::string& path);

// True when a file that was there holds other bytes now. A file that is gone, or was
// not there, has nothing in it that a write could lose.
inline bool ChangedSince(const FileStamp& then, const FileStamp& now) {
    return then.exists && now.exists && !now.SameContent(then);
}

// True when a regular file (not a folder) exists at path.
bool RegularFileExists(const std::string& path);

// True when path is a folder in which this user may create files.
bool FolderIsWritable(const std::string& path);

} // namespace quarix
