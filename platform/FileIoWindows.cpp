#include "platform/FileIo.h"

#include "platform/AnsiText.h"
#include "platform/BufferedWrite.h"
#include "platform/PlatformError.h"

#include <algorithm>
#include <atomic>
#include <system_error>

#include <windows.h>

namespace quarix {

namespace {

// Writes all bytes to the file, in pieces a DWORD can count.
bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// The system's words for an error code, without the line break it ends them with.
std::string Reason(DWORD error) {
    std::string text = std::system_category().message(static_cast<int>(error));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

[[noreturn]] void FailToCreate(const std::string& path, DWORD error) {
    throw CannotCreateFile(path, Reason(error));
}

// Writes the new text over the old from its first byte and cuts the file to the new
// length only once the whole text is written, then flushes it; the text's first bytes
// (the stand-in took their place) go last. A failure part way leaves a file a reader
// can tell is unfinished; it is reported all the same. A file another program holds
// open is refused.
void WriteInPlace(const std::wstring& target, const std::string& path,
                  const std::function<void(const ByteSink&)>& produce,
                  std::string_view unfinishedHead) {
    const HANDLE file = ::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        FailToCreate(path, ::GetLastError());
    }
    DWORD error = 0;
    const auto step = [&error](bool done) {
        if (error == 0 && !done) {
            error = ::GetLastError();
        }
    };
    std::string head;
    step(WriteThroughBuffer(WithHeadHeldBack(produce, unfinishedHead, head),
                            [file](std::string_view bytes) { return WriteAll(file, bytes); })
             .has_value());
    if (error == 0) {
        step(::SetEndOfFile(file) && ::FlushFileBuffers(file));
    }
    if (error == 0 && !head.empty()) {
        OVERLAPPED start{};
        DWORD written = 0;
        step(::WriteFile(file, head.data(), static_cast<DWORD>(head.size()), &written, &start) &&
             written == head.size());
        step(::FlushFileBuffers(file));
    }
    step(::CloseHandle(file));
    if (error != 0) {
        FailToCreate(path, error);
    }
}

// True when the file has more than one name: a replacement would split them.
bool HasOtherLinks(const std::wstring& target) {
    const HANDLE file = ::CreateFileW(target.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool linked =
        ::GetFileInformationByHandle(file, &information) && information.nNumberOfLinks > 1;
    ::CloseHandle(file);
    return linked;
}

// A new file beside the target, with a name no other file has.
HANDLE CreateTempBeside(const std::string& target, DWORD attributes, std::wstring& temp) {
    static std::atomic<unsigned> counter{0};
    const std::wstring prefix = WideFromAnsi(UnfinishedWritePrefix(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp =
            prefix + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
        const HANDLE file =
            ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

std::filesystem::path NativePath(const std::string& path) {
    return std::filesystem::path(WideFromAnsi(path));
}

std::string PathText(const std::filesystem::path& path) {
    return AnsiFromWide(path.wstring());
}

bool FolderIsWritable(const std::string& path) {
    const std::wstring folder = WideFromAnsi(path);
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return false;
    }
    // Folder rights on Windows are not told by an attribute: try a file, which goes
    // again when its handle is closed.
    const std::wstring probe = folder + L"\\.quarix-write-probe";
    const HANDLE file =
        ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

// The new text goes to a file beside the target, which is flushed to disk and then
// moved over the target by MoveFileExW with MOVEFILE_REPLACE_EXISTING and
// MOVEFILE_WRITE_THROUGH: on NTFS one rename, so the path always names either the
// whole old file or the whole new one, and the call returns only when the rename is on
// disk. It works the same for a new file and an existing one. A target that another
// program holds open without sharing deletion cannot be replaced: the move fails and
// the old file stays as it was. Only where the folder takes no new file, or the file
// has other hard links, is the file written in place.
void WriteFileReplacing(const std::string& path,
                        const std::function<void(const ByteSink&)>& produce,
                        const WriteOptions& options) {
    if (path.empty()) {
        FailToCreate(path, ERROR_PATH_NOT_FOUND);
    }
    const std::wstring target = WideFromAnsi(path);
    const DWORD existing = ::GetFileAttributesW(target.c_str());
    const bool exists = existing != INVALID_FILE_ATTRIBUTES;
    // A read-only file is refused, as a plain overwrite would be.
    if (exists && (existing & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        FailToCreate(path, ERROR_DIRECTORY);
    }
    if (exists && (existing & FILE_ATTRIBUTE_READONLY) != 0) {
        FailToCreate(path, ERROR_ACCESS_DENIED);
    }
    if (exists && HasOtherLinks(target)) {
        WriteInPlace(target, path, produce, options.unfinishedHead);
        return;
    }
    // The new file keeps the old one's hidden, system and archive marks.
    DWORD attributes =
        exists ? existing & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE)
               : 0;
    if (attributes == 0) {
        attributes = FILE_ATTRIBUTE_NORMAL;
    }

    std::wstring temp;
    const HANDLE file = options.folder == NewFilesInFolder::Refused
                            ? INVALID_HANDLE_VALUE
                            : CreateTempBeside(path, attributes, temp);
    if (file == INVALID_HANDLE_VALUE) {
        // A folder whose rights refuse new files, with a file in it that may be written.
        const DWORD error =
            options.folder == NewFilesInFolder::Refused ? ERROR_ACCESS_DENIED : ::GetLastError();
        if (exists && error == ERROR_ACCESS_DENIED) {
            WriteInPlace(target, path, produce, options.unfinishedHead);
            return;
        }
        FailToCreate(path, error);
    }
    DWORD error = 0;
    const auto step = [&error](bool done) {
        if (error == 0 && !done) {
            error = ::GetLastError();
        }
    };
    step(WriteThroughBuffer(produce, [file](std::string_view bytes) {
             return WriteAll(file, bytes);
         }).has_value());
    step(::FlushFileBuffers(file));
    step(::CloseHandle(file));
    step(error == 0 && ::MoveFileExW(temp.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
    if (error != 0) {
        ::DeleteFileW(temp.c_str());
        FailToCreate(path, error);
    }
}

} // namespace quarix
