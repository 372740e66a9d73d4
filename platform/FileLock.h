#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace quarix {

// How long a writer waits for another to finish with the same file before it gives up.
inline constexpr std::chrono::milliseconds kFileLockPatience{5000};

// The system's handle of a locked file; each platform defines it.
struct LockedFile;
struct LockedFileCloser {
    void operator()(LockedFile* file) const;
};

// An advisory lock on one file, held by every Quarix writer from before it reads the
// file until its new text is on disk, so that two writers never interleave their
// read-modify-write and lose a change. The system lets go of it when the holding
// process ends, however it ends: a killed writer never blocks the next one. Readers
// need no lock; writes replace the file whole.
class FileLock {
public:
    FileLock() = default;
    explicit FileLock(LockedFile* file) : file_(file) {}

    // False when there was nothing to lock: no file at the path yet, or a file system
    // that offers no locks.
    bool Held() const { return file_ != nullptr; }

private:
    std::unique_ptr<LockedFile, LockedFileCloser> file_;
};

// Takes the lock of the file at path, waiting up to `patience` while another process
// holds it. A file replaced while waiting (the other writer renamed its new text over
// it) is locked again at the path, so the lock always belongs to the file there.
// Once held, the temporary files of writes that died part way are removed: a writer
// that still lived would hold the lock. Throws PlatformError naming the file when the
// wait ends without the lock.
FileLock LockFileForWriting(const std::string& path,
                            std::chrono::milliseconds patience = kFileLockPatience);

// The error when another writer keeps the file longer than a writer waits.
std::string FileLockedText(const std::string& path);

} // namespace quarix
