/*
 * Signs programs on Windows by running signtool against a certificate lent to the user's personal
 * store. Prepare finds signtool and builds the signer, whose constructor opens the PKCS#12 file,
 * clears what ended builds left, picks a certificate that may sign code and adds it to the store
 * under a name holding the process ID. From then on the signing commands carry only its
 * thumbprint. The destructor takes the certificate and the imported keys away again, so the signer
 * must outlive each signing call and the makensis run that uses its arguments.
 */
#include "platform/CodeSignerWindows.h"

#include "platform/AnsiText.h"
#include "platform/CodeSigner.h"
#include "platform/FileIo.h"
#include "platform/FileProbe.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <wincrypt.h>

#include <ncrypt.h>

namespace quarix {

namespace {

// TemporaryCertificateName writes this prefix and MakerOfTemporaryCertificate looks for it; after
// a change, certificates left under the old text would no longer be recognized.
constexpr std::string_view kTemporaryNamePrefix = "Quarix signing (temporary) ";

bool IsFile(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so without the first test a
    // missing path would pass as a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string Environment(const char* name) {
    // Without a buffer the call returns the size with the closing null, or 0 when the variable is
    // not set.
    const DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) {
        return {};
    }
    std::string value(size, '\0');
    // This time the call returns the length without the null, so the resize drops it: for the
    // value "C:\a" the sizes are 5 and then 4.
    value.resize(::GetEnvironmentVariableA(name, value.data(), size));
    return value;
}

// "10.0.22621.0" as numbers, for ordering SDK versions; nothing for a name of another form.
std::optional<std::vector<unsigned long>> VersionNumbers(const std::string& name) {
    std::vector<unsigned long> numbers;
    size_t start = 0;
    // The <= lets the loop see the empty part after a last dot, so "10." is refused, and so is an
    // empty name.
    while (start <= name.size()) {
        const size_t dot = std::min(name.find('.', start), name.size());
        const std::string part = name.substr(start, dot - start);
        // Nine digits fit an unsigned long of 32 bits, so stoul below cannot throw for a number
        // out of range.
        if (part.empty() || part.size() > 9 ||
            part.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        numbers.push_back(std::stoul(part));
        start = dot + 1;
    }
    return numbers;
}

std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // `text`, hence the cast; LocalFree must release it. IGNORE_INSERTS leaves marks like %1 in
    // the text, as no values for them are passed.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    ::LocalFree(text);
    // Callers put the text in parentheses inside a sentence, so its own ending goes: "Access is
    // denied.\r\n" becomes "Access is denied".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    if (message.empty()) {
        // A code without a system text still shows as a number: 42 gives "error 0x0000002A".
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
        message = std::string("error ") + hex;
    }
    return message;
}

// Where a certificate's private key is kept, copied out of the certificate's properties
// so that the key can be removed after the certificate is gone.
struct KeyContainer {
    std::wstring container;
    std::wstring provider;
    DWORD providerType = 0; // 0: a key storage provider (CNG)
    DWORD flags = 0;
};

// Asks twice, first for the size and then for the bytes. The names in the structure are pointers
// into that same buffer, so they are copied out before it goes. A certificate without this
// property gives nothing, which is how the constructor tells those with a private key from the
// rest of the file.
std::optional<KeyContainer> KeyContainerOf(PCCERT_CONTEXT certificate) {
    DWORD size = 0;
    if (!::CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr,
                                             &size)) {
        return std::nullopt;
    }
    std::vector<BYTE> bytes(size);
    if (!::CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, bytes.data(),
                                             &size)) {
        return std::nullopt;
    }
    const auto* info = reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(bytes.data());
    KeyContainer key;
    key.container = info->pwszContainerName != nullptr ? info->pwszContainerName : L"";
    key.provider = info->pwszProvName != nullptr ? info->pwszProvName : L"";
    key.providerType = info->dwProvType;
    key.flags = info->dwFlags;
    return key;
}

// Failures go unreported, because this also runs from the signer's destructor and while another
// exception is being handled.
void DeleteKeyContainer(const KeyContainer& key) {
    if (key.container.empty()) {
        return;
    }
    if (key.providerType != 0) {
        // With CRYPT_DELETEKEYSET the call deletes the container instead of opening it, so there
        // is no handle to release afterwards. The machine flag is carried over so that the
        // container is sought in the key set that holds it.
        HCRYPTPROV provider = 0;
        ::CryptAcquireContextW(
            &provider, key.container.c_str(), key.provider.empty() ? nullptr : key.provider.c_str(),
            key.providerType, CRYPT_DELETEKEYSET | (key.flags & CRYPT_MACHINE_KEYSET));
        return;
    }
    // A CNG key is deleted through an open handle, so the provider and the key are opened first; a
    // null provider name means the default one.
    NCRYPT_PROV_HANDLE provider = 0;
    if (::NCryptOpenStorageProvider(
            &provider, key.provider.empty() ? nullptr : key.provider.c_str(), 0) != ERROR_SUCCESS) {
        return;
    }
    NCRYPT_KEY_HANDLE handle = 0;
    if (::NCryptOpenKey(provider, &handle, key.container.c_str(), 0,
                        key.flags & NCRYPT_MACHINE_KEY_FLAG) == ERROR_SUCCESS) {
        ::NCryptDeleteKey(handle, 0); // frees the handle too
    }
    ::NCryptFreeObject(provider);
}

// The property's size is in bytes, so it is divided to get characters. Nulls at the end come off,
// because one left after the process ID could make MakerOfTemporaryCertificate take the name for a
// foreign one. Empty when there is no name or it cannot be read.
std::string FriendlyName(PCCERT_CONTEXT certificate) {
    DWORD size = 0;
    if (!::CertGetCertificateContextProperty(certificate, CERT_FRIENDLY_NAME_PROP_ID, nullptr,
                                             &size) ||
        size < sizeof(wchar_t)) {
        return {};
    }
    std::wstring name(size / sizeof(wchar_t), L'\0');
    if (!::CertGetCertificateContextProperty(certificate, CERT_FRIENDLY_NAME_PROP_ID, name.data(),
                                             &size)) {
        return {};
    }
    name.resize(std::min(name.size(), static_cast<size_t>(size / sizeof(wchar_t))));
    while (!name.empty() && name.back() == L'\0') {
        name.pop_back();
    }
    return AnsiFromWide(name);
}

// The process that added a temporary certificate, from its friendly name; 0 for another name.
DWORD MakerOfTemporaryCertificate(std::string_view name) {
    if (!name.starts_with(kTemporaryNamePrefix)) {
        return 0;
    }
    name.remove_prefix(kTemporaryNamePrefix.size());
    // Ten digits are enough for the largest ID, 4294967295, and any ten digits fit an unsigned
    // long long; 4294967296 passes here and is refused by the range test at the end.
    if (name.empty() || name.size() > 10 ||
        name.find_first_not_of("0123456789") != std::string_view::npos) {
        return 0;
    }
    unsigned long long id = 0;
    for (const char c : name) {
        id = id * 10 + static_cast<unsigned long long>(c - '0');
    }
    return id <= 0xFFFFFFFFull ? static_cast<DWORD>(id) : 0;
}

// An ID that the system has since given to another process counts as running, so the certificate
// under it is kept for the time being.
bool ProcessRuns(DWORD id) {
    const HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) {
        // A process of another user may not be opened: it still runs.
        return ::GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    // An ended process can still be opened while some handle to it remains, so opening it proves
    // nothing and the exit code decides.
    const bool runs = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return runs;
}

// Closing a store writes what changed in it; wine writes a system store only when its
// last reference goes, so the change is committed at once.
class CertificateStore {
public:
    // Takes over the handle and closes it at the end of the scope. It may be null after a failed
    // open, so get() is tested before use.
    CertificateStore(HCERTSTORE store) : store_(store) {}
    ~CertificateStore() {
        if (store_ != nullptr) {
            ::CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr);
            ::CertCloseStore(store_, 0);
        }
    }
    // A copy would close the same handle a second time.
    CertificateStore(const CertificateStore&) = delete;
    CertificateStore& operator=(const CertificateStore&) = delete;
    HCERTSTORE get() const { return store_; }

private:
    HCERTSTORE store_;
};

// The current user's "My" store, the same one that signtool searches for "/s MY".
HCERTSTORE OpenPersonalStore() {
    return ::CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY");
}

// A build killed before its signer went away leaves its certificate and key in the
// store; those of processes that are gone are removed, with their keys.
void RemoveLeftoverCertificates(HCERTSTORE store) {
    // Leftovers are gathered first and deleted after the walk, because deleting frees the context
    // that the enumeration needs for its next step. The enumeration also frees each context it is
    // handed back, so one that is kept needs a reference of its own.
    std::vector<PCCERT_CONTEXT> leftovers;
    PCCERT_CONTEXT certificate = nullptr;
    while ((certificate = ::CertEnumCertificatesInStore(store, certificate)) != nullptr) {
        const DWORD maker = MakerOfTemporaryCertificate(FriendlyName(certificate));
        // Certificates under other names give 0 and stay. This process counts as running, so a
        // second signer in it does not take away the certificate of the first.
        if (maker != 0 && !ProcessRuns(maker)) {
            leftovers.push_back(::CertDuplicateCertificateContext(certificate));
        }
    }
    for (PCCERT_CONTEXT leftover : leftovers) {
        // The key's place must be read now, as the next call frees the context that tells it.
        const std::optional<KeyContainer> key = KeyContainerOf(leftover);
        ::CertDeleteCertificateFromStore(leftover); // frees the context
        if (key) {
            DeleteKeyContainer(*key);
        }
    }
}

// The SHA-1 hash as capital hex digits, two for each byte, so 20 bytes give 40 digits; empty when
// it cannot be read. signtool takes this text after /sha1, and Release turns it back into bytes.
std::string Thumbprint(PCCERT_CONTEXT certificate) {
    BYTE hash[20];
    DWORD size = sizeof hash;
    if (!::CertGetCertificateContextProperty(certificate, CERT_SHA1_HASH_PROP_ID, hash, &size)) {
        return {};
    }
    std::string hex;
    for (DWORD i = 0; i < size; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", hash[i]);
        hex += pair;
    }
    return hex;
}

// The purposes the certificate is restricted to; nothing when it is not restricted.
std::optional<std::vector<std::string>> RestrictedPurposes(PCCERT_CONTEXT certificate) {
    DWORD size = 0;
    // The flag limits the question to the extension inside the certificate, leaving out purposes
    // set as a property on it in a store.
    if (!::CertGetEnhancedKeyUsage(certificate, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, nullptr,
                                   &size)) {
        return std::nullopt; // no extended key usage extension
    }
    std::vector<BYTE> bytes(size);
    // The identifiers are pointers into `bytes`, so they are copied into strings before the buffer
    // goes.
    auto* usage = reinterpret_cast<CERT_ENHKEY_USAGE*>(bytes.data());
    if (!::CertGetEnhancedKeyUsage(certificate, CERT_FIND_EXT_ONLY_ENHKEY_USAGE_FLAG, usage,
                                   &size)) {
        return std::nullopt;
    }
    std::vector<std::string> purposes;
    for (DWORD i = 0; i < usage->cUsageIdentifier; ++i) {
        purposes.emplace_back(usage->rgpszUsageIdentifier[i]);
    }
    return purposes;
}

// One fitting purpose among several is enough. A certificate limited to 1.3.6.1.5.5.7.3.1, server
// authentication, is refused.
bool MaySignCode(PCCERT_CONTEXT certificate) {
    const std::optional<std::vector<std::string>> purposes = RestrictedPurposes(certificate);
    return !purposes || std::any_of(purposes->begin(), purposes->end(), [](const std::string& p) {
        return p == szOID_PKIX_KP_CODE_SIGNING || p == "2.5.29.37.0"; // any purpose
    });
}

// Serves the refusal message: a purpose that Windows has no name for appears as its dotted number.
// The info found belongs to the system and is not freed.
std::string PurposeNames(PCCERT_CONTEXT certificate) {
    std::string names;
    for (const std::string& oid :
         RestrictedPurposes(certificate).value_or(std::vector<std::string>{})) {
        PCCRYPT_OID_INFO info =
            ::CryptFindOIDInfo(CRYPT_OID_INFO_OID_KEY, const_cast<char*>(oid.c_str()), 0);
        names +=
            (names.empty() ? "" : ", ") +
            (info != nullptr && info->pwszName != nullptr ? AnsiFromWide(info->pwszName) : oid);
    }
    return names;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Signs with a certificate that it adds, with its key, to the user's personal store for
// its own lifetime: signtool then finds it by its thumbprint, and the password is used
// only here, in memory, to open the PKCS#12 file.
class SigntoolCodeSigner final : public CodeSigner {
public:
    SigntoolCodeSigner(const SigningRequest& request, std::string signtool);
    ~SigntoolCodeSigner() override;
    // A copy would remove the same certificate and keys a second time.
    SigntoolCodeSigner(const SigntoolCodeSigner&) = delete;
    SigntoolCodeSigner& operator=(const SigntoolCodeSigner&) = delete;

    ProgramCall SignInPlace(const std::string& path) const override {
        std::vector<std::string> arguments = SignArguments();
        arguments.push_back(path);
        return ProgramCall{signtool_, arguments, {}};
    }

    // Repeats the options of SignArguments as one line of text, so a change to one belongs in the
    // other too. Without a time-stamp server the result has the form -X!uninstfinalize
    // '"C:\kit\signtool.exe" sign /fd SHA256 /sha1 <thumbprint> /s MY "%1"' = 0. Both kinds of
    // quotes have a role in it, which is why SafeInFinalizeCommand refuses them in the texts put
    // in.
    std::vector<std::string> MakensisArguments() const override {
        // makensis puts the uninstaller's temporary file for %1 and runs the line with
        // cmd.exe; "= 0" fails the build when signing fails.
        std::string command =
            Quoted(signtool_) + " sign /fd SHA256 /sha1 " + thumbprint_ + " /s MY";
        if (!timestampServer_.empty()) {
            command += " /tr " + Quoted(timestampServer_) + " /td SHA256";
        }
        return {"-X!uninstfinalize '" + command + " \"%1\"' = 0"};
    }

private:
    // The thumbprint alone picks the certificate, so neither the PKCS#12 file nor its password is
    // named. /tr gives the RFC 3161 server and /td the digest of its time stamp, so the two go in
    // or stay out together.
    std::vector<std::string> SignArguments() const {
        std::vector<std::string> arguments{"sign",      "/fd", "SHA256", "/sha1",
                                           thumbprint_, "/s",  "MY"};
        if (!timestampServer_.empty()) {
            arguments.insert(arguments.end(), {"/tr", timestampServer_, "/td", "SHA256"});
        }
        return arguments;
    }
    void Release();

    std::string signtool_;
    std::string timestampServer_;
    std::string thumbprint_;
    std::vector<KeyContainer> keys_; // the keys the import made, removed at the end
    // Release finds the certificate by thumbprint, which a copy of the user's own would share.
    // This flag keeps it from deleting that copy when the add was refused.
    bool addedToStore_ = false;
};

SigntoolCodeSigner::SigntoolCodeSigner(const SigningRequest& request, std::string signtool)
    : signtool_(std::move(signtool)), timestampServer_(request.timestampServer) {
    if (!SafeInFinalizeCommand(signtool_)) {
        throw SigningError("signtool is installed at " + signtool_ +
                           ", a path that makensis cannot hand to cmd.exe safely (it holds one of "
                           "\" ' $ % !)");
    }
    // Blanks are refused only here: signtool's path often holds some, as in "Program Files", and
    // goes in quotes. An empty server, meaning no time stamp, passes both tests.
    if (!SafeInFinalizeCommand(timestampServer_) ||
        timestampServer_.find_first_of(" \t") != std::string::npos) {
        throw SigningError("The time-stamp server " + timestampServer_ +
                           " holds a blank or one of \" ' $ % !, which the signing command "
                           "cannot carry");
    }
    // The probe lets the message name the cause. The file can still change before it is read, so a
    // failing read below becomes a SigningError as well.
    switch (ProbeFile(request.pkcs12)) {
    case FileState::Readable:
        break;
    case FileState::Missing:
        throw SigningError("The certificate file " + request.pkcs12 + " does not exist");
    case FileState::Folder:
    case FileState::NotRegular:
        throw SigningError("The certificate file " + request.pkcs12 + " is not a file");
    case FileState::Unreadable:
        throw SigningError("The certificate file " + request.pkcs12 + " cannot be read");
    }
    std::string bytes;
    try {
        bytes = ReadWholeFile(request.pkcs12);
    } catch (const std::exception&) {
        throw SigningError("The certificate file " + request.pkcs12 + " cannot be read");
    }

    // Leftovers go before the import: they may hold a key of the same container.
    const CertificateStore personal(OpenPersonalStore());
    if (personal.get() == nullptr) {
        throw SigningError("Your personal certificate store cannot be opened (" +
                           SystemMessage(::GetLastError()) + ")");
    }
    RemoveLeftoverCertificates(personal.get());

    std::wstring password = WideFromAnsi(request.password);
    // The blob only points into `bytes`, which must stay unchanged until the import returns.
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    // The key goes to the user's key set, where signtool looks, and may not be exported.
    const CertificateStore file(::PFXImportCertStore(&blob, password.c_str(), CRYPT_USER_KEYSET));
    // Read at once, because later calls may overwrite the last error, and the message below
    // depends on it.
    const DWORD importError = ::GetLastError();
    ::SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
    // ERROR_INVALID_PASSWORD settles the cause; with another code the message names both possible
    // ones and adds the system's text, unless the code is 0.
    if (file.get() == nullptr) {
        throw SigningError(
            "The certificate " + request.pkcs12 + " could not be opened: " +
            (importError == ERROR_INVALID_PASSWORD
                 ? std::string("the password is wrong")
                 : "the password is wrong, or it is not a PKCS#12 file" +
                       (importError == 0 ? std::string()
                                         : " (" + SystemMessage(importError) + ")")));
    }

    // From here on, a failure must take away the keys the import stored.
    try {
        // `chosen` becomes the first certificate with a key that may sign code. `withKey` is the
        // first with a key at all, kept to name its purposes when none may sign. Both are
        // references of their own, to be freed on each way out, because the enumeration frees the
        // context it is handed back.
        PCCERT_CONTEXT chosen = nullptr;
        PCCERT_CONTEXT withKey = nullptr;
        PCCERT_CONTEXT certificate = nullptr;
        while ((certificate = ::CertEnumCertificatesInStore(file.get(), certificate)) != nullptr) {
            const std::optional<KeyContainer> key = KeyContainerOf(certificate);
            if (!key) {
                continue;
            }
            // Noted for each certificate that has a key, chosen or not, and before the checks that
            // can throw: the import stored these keys too, and Release has to remove them.
            keys_.push_back(*key);
            if (withKey == nullptr) {
                withKey = ::CertDuplicateCertificateContext(certificate);
            }
            if (chosen == nullptr && MaySignCode(certificate)) {
                chosen = ::CertDuplicateCertificateContext(certificate);
            }
        }
        if (withKey == nullptr) {
            throw SigningError("The file " + request.pkcs12 +
                               " holds no certificate with its private key");
        }
        if (chosen == nullptr) {
            const std::string purposes = PurposeNames(withKey);
            ::CertFreeCertificateContext(withKey);
            throw SigningError("The certificate in " + request.pkcs12 +
                               " may not sign code (its purposes: " + purposes +
                               "); a code-signing certificate is needed");
        }
        ::CertFreeCertificateContext(withKey);
        thumbprint_ = Thumbprint(chosen);
        // Release reads the thumbprint back as 20 pairs of digits and relies on this length.
        if (thumbprint_.size() != 40) {
            ::CertFreeCertificateContext(chosen);
            throw SigningError("The certificate in " + request.pkcs12 + " has no thumbprint");
        }

        // The name is set before the certificate enters the store, so a build killed right after
        // the add leaves one that RemoveLeftoverCertificates recognizes.
        const std::wstring name = WideFromAnsi(TemporaryCertificateName(::GetCurrentProcessId()));
        // The size is in bytes and counts the closing null: for process 1234 the name has 31
        // characters, so 32 of 2 bytes each make 64.
        CRYPT_DATA_BLOB nameBlob{static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)),
                                 reinterpret_cast<BYTE*>(const_cast<wchar_t*>(name.c_str()))};
        PCCERT_CONTEXT added = nullptr;
        const bool ok =
            ::CertSetCertificateContextProperty(chosen, CERT_FRIENDLY_NAME_PROP_ID, 0, &nameBlob) &&
            ::CertAddCertificateContextToStore(personal.get(), chosen, CERT_STORE_ADD_NEW, &added);
        // Saved before the context is freed, since that call may change the last error;
        // CRYPT_E_EXISTS needs a message of its own.
        const DWORD addError = ::GetLastError();
        ::CertFreeCertificateContext(chosen);
        if (!ok) {
            // The same certificate in the store already belongs to the user, or to another
            // build of it that is running: it is neither replaced nor removed.
            throw SigningError(
                addError == static_cast<DWORD>(CRYPT_E_EXISTS)
                    ? "The certificate in " + request.pkcs12 +
                          " is in your personal certificate store already, put there by you or "
                          "by another signed build that runs now; remove it there, or wait for "
                          "that build to end"
                    : "The certificate cannot be added to your personal certificate store (" +
                          SystemMessage(addError) + ")");
        }
        ::CertFreeCertificateContext(added);
        addedToStore_ = true;
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the imported keys
        // are removed here. The flag is set last, so the store is not touched.
        Release();
        throw;
    }
}

SigntoolCodeSigner::~SigntoolCodeSigner() {
    Release();
}

// Undoes the constructor's work and then resets the flag and the key list, so a further call finds
// nothing to do.
void SigntoolCodeSigner::Release() {
    if (addedToStore_) {
        // The constructor's own store handle closed when it returned, so the store is opened
        // again. This one closes at the end of the block, which commits the removal before the
        // keys are deleted.
        const CertificateStore personal(OpenPersonalStore());
        BYTE hash[20];
        for (size_t i = 0; i < sizeof hash; ++i) {
            // Two hex digits make one byte: a thumbprint that starts with "0A1F" gives 10 and 31.
            hash[i] = static_cast<BYTE>(std::stoul(thumbprint_.substr(2 * i, 2), nullptr, 16));
        }
        CRYPT_HASH_BLOB hashBlob{sizeof hash, hash};
        if (personal.get() != nullptr) {
            // Deleting also frees the context found, even on failure, so no free follows. A
            // certificate that the user has removed meanwhile is simply not found.
            if (PCCERT_CONTEXT mine = ::CertFindCertificateInStore(
                    personal.get(), X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CERT_FIND_SHA1_HASH,
                    &hashBlob, nullptr)) {
                ::CertDeleteCertificateFromStore(mine);
            }
        }
        addedToStore_ = false;
    }
    for (const KeyContainer& key : keys_) {
        DeleteKeyContainer(key);
    }
    keys_.clear();
}

} // namespace

// Process 1234 gives "Quarix signing (temporary) 1234", the form that MakerOfTemporaryCertificate
// reads back.
std::string TemporaryCertificateName(unsigned long processId) {
    return std::string(kTemporaryNamePrefix) + std::to_string(processId);
}

// The folders of pathList come first, in their order. After them comes the highest version under
// kitsBin whose x64 folder holds signtool.exe, and last the x64 folder directly in kitsBin. Empty
// when none of them has it.
std::string FindSigntool(const std::string& pathList, const std::string& kitsBin) {
    size_t start = 0;
    while (start <= pathList.size()) {
        // The last entry has no semicolon after it, so the end of the text stands in; start then
        // passes the size and the loop ends.
        const size_t end = std::min(pathList.find(';', start), pathList.size());
        std::string folder = pathList.substr(start, end - start);
        start = end + 1;
        // An entry may be in quotes, which are not part of the path; the size test keeps a single
        // quote mark from counting as both ends.
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') {
            folder = folder.substr(1, folder.size() - 2);
        }
        // The separator is added again below, so "C:\bin\" and "C:\bin" give the same path, and
        // "C:\" gives "C:\signtool.exe".
        while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
            folder.pop_back();
        }
        if (!folder.empty() && IsFile(folder + "\\signtool.exe")) {
            return folder + "\\signtool.exe";
        }
    }
    if (kitsBin.empty() || !IsFolder(kitsBin)) {
        return {};
    }
    std::vector<std::pair<std::vector<unsigned long>, std::string>> versions;
    WIN32_FIND_DATAA entry;
    const HANDLE find = ::FindFirstFileA((kitsBin + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                // Folders such as "..", "x64" and "arm64" are not versions and drop out here.
                if (auto numbers = VersionNumbers(entry.cFileName)) {
                    versions.emplace_back(std::move(*numbers), entry.cFileName);
                }
            }
        } while (::FindNextFileA(find, &entry));
        ::FindClose(find);
    }
    // Newest first, compared number by number: 10.0.22621.0 comes before 10.0.9600.0, which
    // sorting the names as text would put first.
    std::sort(versions.begin(), versions.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    // A version's folder may lack the tool, so the search goes on to the next lower one.
    for (const auto& [numbers, name] : versions) {
        const std::string candidate = kitsBin + "\\" + name + "\\x64\\signtool.exe";
        if (IsFile(candidate)) {
            return candidate;
        }
    }
    const std::string older = kitsBin + "\\x64\\signtool.exe";
    return IsFile(older) ? older : std::string();
}

bool SafeInFinalizeCommand(std::string_view text) {
    // The length 8 is needed because the set itself holds a null, where a plain literal would end.
    // Quotes would end a quoted part of the command, makensis expands $, and cmd.exe expands %
    // and, with delayed expansion, !.
    return text.find_first_of(std::string_view("\"'$%!\r\n\0", 8)) == std::string_view::npos;
}

std::unique_ptr<CodeSigner> CodeSigner::Prepare(const SigningRequest& request) {
    // The Windows 10 SDK installs under the 32-bit Program Files folder by default. Without this
    // variable kitsBin is empty and only PATH is searched.
    const std::string programFiles = Environment("ProgramFiles(x86)");
    const std::string signtool = FindSigntool(
        Environment("PATH"),
        programFiles.empty() ? std::string() : programFiles + "\\Windows Kits\\10\\bin");
    // An empty path must stop here, as it would pass the constructor's character test and fail
    // only when signing starts.
    if (signtool.empty()) {
        throw SigningError("signtool, which the signing needs, was not found. Install the Windows "
                           "SDK's \"Signing Tools for Desktop Apps\" (with the Windows SDK "
                           "installer or the Visual Studio Installer), or put the folder of "
                           "signtool.exe on PATH, and try again");
    }
    return std::make_unique<SigntoolCodeSigner>(request, signtool);
}

} // namespace quarix
