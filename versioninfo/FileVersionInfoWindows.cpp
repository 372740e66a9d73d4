// On Windows the system's version functions read the file, as they do for every
// other program there.
#include "versioninfo/FileVersionInfo.h"

#include "platform/AnsiText.h"
#include "platform/VersionApi.h"
#include "versioninfo/VersionQuery.h"

#include <cstring>

namespace quarix {

namespace {

// Answers queries on a block filled by GetFileVersionInfoA with the system's functions.
class SystemQuery final : public VersionQuery {
public:
    explicit SystemQuery(std::vector<unsigned char>& block) : block_(block) {}

    const void* Binary(const std::string& subBlock, std::size_t minimumLength) const override {
        const auto value = QuerySystemVersionValue(block_, subBlock);
        if (!value || value->length < minimumLength) {
            return nullptr;
        }
        return value->data;
    }

    std::string Text(const std::string& subBlock) const override {
        const auto value = QuerySystemVersionValue(block_, subBlock);
        if (!value) {
            return {};
        }
        // The text ends at its zero; the length counts characters, which in a double-byte
        // code page are fewer than its bytes, so only the block's end bounds the search.
        const char* text = static_cast<const char*>(value->data);
        const auto* begin = reinterpret_cast<const char*>(block_.data());
        const char* end = begin + block_.size();
        const std::size_t room =
            text >= begin && text < end ? static_cast<std::size_t>(end - text) : value->length;
        return std::string(text, strnlen(text, room));
    }

    std::string Language(std::uint32_t translation) const override {
        return SystemLanguageName(translation);
    }

private:
    // The A query writes the ANSI forms of the texts into the block.
    std::vector<unsigned char>& block_;
};

} // namespace

std::string NarrowVersionText(std::span<const unsigned char> utf16) {
    std::wstring text;
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const auto unit = static_cast<wchar_t>(utf16[i] | (utf16[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        text += unit;
    }
    return AnsiFromWide(text);
}

void FileVersionInfo::Load(const std::string& path) {
    Buffer = SystemVersionBlock(path);
    if (!Buffer.empty()) {
        ReadVersionValues(*this, SystemQuery(Buffer));
    }
}

} // namespace quarix
