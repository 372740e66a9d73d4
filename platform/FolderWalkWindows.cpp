#include "platform/FolderListing.h"

#include "platform/AnsiText.h"
#include "platform/FileIo.h"

#include <windows.h>

#include <string_view>

namespace quarix {

namespace {

// A handle that closes itself.
class OpenedFile {
public:
    // Opens the file or folder the path leads to, through links and junctions, only to
    // ask about it: no rights to its contents are needed, and no sharing is refused.
    explicit OpenedFile(const std::wstring& path)
        : handle_(::CreateFileW(path.c_str(), 0,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)) {}
    ~OpenedFile() {
        if (IsOpen()) {
            ::CloseHandle(handle_);
        }
    }
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return handle_; }

private:
    HANDLE handle_;
};

// The volume and the file id name a file or folder whatever path leads to it, as device
// and inode do elsewhere.
bool Identify(const OpenedFile& file, BY_HANDLE_FILE_INFORMATION& information, std::string& key) {
    if (!file.IsOpen() || !::GetFileInformationByHandle(file.Handle(), &information)) {
        return false;
    }
    key = std::to_string(information.dwVolumeSerialNumber) + ':' +
          std::to_string(information.nFileIndexHigh) + ':' +
          std::to_string(information.nFileIndexLow);
    return true;
}

// Symbolic links and junctions; other reparse points (cloud files, deduplicated files)
// are the files and folders they seem to be.
bool IsLink(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           IsReparseTagNameSurrogate(entry.dwReserved0);
}

// Real paths are compared only with each other: UTF-8 keeps every name apart, where the
// ANSI code page would fold some together.
std::string Utf8FromWide(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          size, nullptr, nullptr);
    return bytes;
}

} // namespace

// Names are ANSI text, as every path is on Windows. The listing gives each entry's
// attributes, so only links and junctions cost a further look.
bool ListFolder(const std::string& path, FolderListing& listing) {
    std::wstring folder = NativePath(path).wstring();
    {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!Identify(OpenedFile(folder), information, listing.key) ||
            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return false;
        }
    }
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        folder += L'\\';
    }
    WIN32_FIND_DATAW entry{};
    const HANDLE search =
        ::FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                           nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    do {
        const std::wstring_view wideName = entry.cFileName;
        if (wideName == L"." || wideName == L"..") {
            continue;
        }
        std::string name = AnsiFromWide(wideName);
        DWORD attributes = entry.dwFileAttributes;
        const bool isLink = IsLink(entry);
        if (isLink) {
            // What the link leads to decides.
            BY_HANDLE_FILE_INFORMATION target{};
            std::string key;
            if (!Identify(OpenedFile(folder + entry.cFileName), target, key)) {
                listing.broken.push_back(std::move(name));
                continue;
            }
            attributes = target.dwFileAttributes;
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            listing.subfolders.push_back({std::move(name), isLink});
        } else if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) {
            listing.special.push_back(std::move(name));
        } else {
            listing.files.push_back(std::move(name));
        }
    } while (::FindNextFileW(search, &entry));
    listing.complete = ::GetLastError() == ERROR_NO_MORE_FILES;
    ::FindClose(search);
    return true;
}

std::optional<ResolvedPath> ResolvePath(const std::string& path) {
    const OpenedFile file(NativePath(path).wstring());
    BY_HANDLE_FILE_INFORMATION information{};
    ResolvedPath resolved;
    if (!Identify(file, information, resolved.key)) {
        return std::nullopt;
    }
    std::wstring real(MAX_PATH, L'\0');
    DWORD length =
        ::GetFinalPathNameByHandleW(file.Handle(), real.data(), static_cast<DWORD>(real.size()), 0);
    if (length >= real.size()) {
        real.resize(length);
        length = ::GetFinalPathNameByHandleW(file.Handle(), real.data(),
                                             static_cast<DWORD>(real.size()), 0);
    }
    if (length == 0 || length >= real.size()) {
        return std::nullopt;
    }
    real.resize(length);
    resolved.realPath = Utf8FromWide(real);
    return resolved;
}

} // namespace quarix
