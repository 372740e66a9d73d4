#include "platform/AnsiText.h"
#include "platform/FileIo.h"
#include "platform/FileLock.h"
#include "platform/PlatformError.h"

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
// script's end, so readers of the text are never refused.
constexpr DWORD kLockOffsetHigh = 0x40000000;

enum class Attempt { Locked, Busy, Replaced, Unlockable };

bool SameFile(HANDLE held, const std::wstring& path) {
    const HANDLE there = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (there == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = ::GetFileInformationByHandle(held, &a) &&
                      ::GetFileInformationByHandle(there, &b) &&
                      a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    ::CloseHandle(there);
    return same;
}

Attempt TryLock(const std::wstring& path, HANDLE file) {
    OVERLAPPED where{};
    where.OffsetHigh = kLockOffsetHigh;
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &where)) {
        return ::GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::Busy : Attempt::Unlockable;
    }
    return SameFile(file, path) ? Attempt::Locked : Attempt::Replaced;
}

} // namespace

FileLock LockFileForWriting(const std::string& path, std::chrono::milliseconds patience) {
    const std::wstring wide = WideFromAnsi(path);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Every sharing allowed: the writer's own rename over the file must still work.
        const HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return {}; // nothing to lock: the reader or the writer says what is wrong
        }
        if (::GetFileType(file) != FILE_TYPE_DISK) {
            ::CloseHandle(file);
            return {};
        }
        switch (TryLock(wide, file)) {
        case Attempt::Locked:
            RemoveUnfinishedWrites(path);
            return FileLock(new LockedFile{file});
        case Attempt::Unlockable:
            ::CloseHandle(file);
            return {};
        case Attempt::Replaced:
            ::CloseHandle(file);
            continue;
        case Attempt::Busy:
            ::CloseHandle(file);
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            throw PlatformError(FileLockedText(path));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

} // namespace quarix
