#include "platform/AnsiText.h"
#include "platform/FileIo.h"
#include "platform/FileLock.h"
#include "platform/PlatformError.h"

#include <filesystem>
#include <thread>

#include <windows.h>

namespace quarix {

struct LockedFile {
    HANDLE file;
};

void LockedFileCloser::operator()(LockedFile* file) const {
    ::CloseHandle(file->file);
    delete file;
}

namespace {

// Windows byte-range locks are mandatory: the lock covers one byte far past any
// script's end, so readers of a locked project are never refused.
constexpr DWORD kLockOffsetHigh = 0x40000000;

// Windows refuses to rename a file over one that is open, even one opened to share
// deletion: a lock held on the project itself would stop its own writer's replace. The
// lock is held on a hidden file beside it instead, which stays for the next writer.
// Where the folder takes no new file, the project itself is locked: its writes then go
// in place, which an open handle does not hinder.
HANDLE OpenLockFile(const std::wstring& project) {
    const std::filesystem::path path(project);
    const std::wstring lockFile =
        (path.parent_path() / (L"." + path.filename().wstring() + L".quarix.lock")).wstring();
    const HANDLE file = ::CreateFileW(
        lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        return file;
    }
    // Every sharing allowed, so that readers and the in-place write still open it.
    return ::CreateFileW(project.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

FileLock LockFileForWriting(const std::string& path, std::chrono::milliseconds patience) {
    const std::wstring wide = WideFromAnsi(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {}; // nothing to lock: the reader or the writer says what is wrong
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const HANDLE file = OpenLockFile(wide);
        if (file == INVALID_HANDLE_VALUE || ::GetFileType(file) != FILE_TYPE_DISK) {
            if (file != INVALID_HANDLE_VALUE) {
                ::CloseHandle(file);
            }
            return {};
        }
        OVERLAPPED where{};
        where.OffsetHigh = kLockOffsetHigh;
        if (::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &where)) {
            RemoveUnfinishedWrites(path);
            return FileLock(new LockedFile{file});
        }
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        if (error != ERROR_LOCK_VIOLATION) {
            return {}; // a file system without locks: write as before
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw PlatformError(FileLockedText(path));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace quarix
