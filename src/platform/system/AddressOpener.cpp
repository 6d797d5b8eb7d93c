#include "platform/system/AddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace octo {
namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"market:", "https:", "http:"};

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Quoted and with control characters shown as '?', so that a refused address cannot forge log lines.
std::string Printable(std::string_view address) {
    std::string text = "\"";
    for (const char c : address) {
        text += IsControl(c) ? '?' : c;
    }
    return text + "\"";
}

}  // namespace

AddressOpener::~AddressOpener() {
    ReapEnded();
}

bool AddressOpener::IsAllowed(std::string_view address) {
    const bool knownScheme =
        std::any_of(kSchemes.begin(), kSchemes.end(), [address](std::string_view scheme) {
            return address.size() > scheme.size() && address.starts_with(scheme);
        });
    return knownScheme &&
           std::none_of(address.begin(), address.end(), [](char c) { return IsControl(c) || c == ' '; });
}

std::vector<std::string> AddressOpener::ArgumentVector(const std::vector<std::string>& opener,
                                                       std::string_view address) {
    std::vector<std::string> arguments = opener;
    arguments.emplace_back(address);
    return arguments;
}

std::string AddressOpener::FileAddress(const std::filesystem::path& page) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string address = "file://";
    for (const char c : page.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            address += c;
        } else {
            address += '%';
            address += kDigits[byte >> 4];
            address += kDigits[byte & 0xF];
        }
    }
    return address;
}

bool AddressOpener::Open(std::string_view address) {
    if (!IsAllowed(address)) {
        Log::Error("refused to open " + Printable(address) +
                   ": only market:, https: and http: addresses open");
        return false;
    }
    return Hand(address);
}

bool AddressOpener::OpenPage(const std::filesystem::path& page) {
    std::error_code error;
    if (!page.is_absolute() || !std::filesystem::is_regular_file(page, error)) {
        Log::Error("refused to open " + Printable(page.string()) + ": no page installed with the game");
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The bundle holds the page beside the game's own: a relative address keeps it on the same origin,
    // where the service worker has it for offline play.
    return Hand(page.filename().string());
#else
    return Hand(FileAddress(page));
#endif
}

bool AddressOpener::Hand(std::string_view address) {
    if (!launching_) {
        recorded_.emplace_back(address);
        return true;
    }
    return Launch(ArgumentVector(opener_, address));
}

#ifdef __EMSCRIPTEN__

namespace {

// clang-format off
EM_JS(void, octo_open_tab, (const char* address), {
    window.open(UTF8ToString(address), '_blank', 'noopener');
});
// clang-format on

}  // namespace

// The page has no system opener: the address opens in a new tab, and the game goes on in this one.
bool AddressOpener::Launch(const std::vector<std::string>& arguments) {
    octo_open_tab(arguments.back().c_str());
    return true;
}

#else

bool AddressOpener::Launch(const std::vector<std::string>& arguments) {
    ReapEnded();
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        Log::Error("cannot start " + arguments[0] + " to open an address: " + std::strerror(failed));
        return false;
    }
    running_.push_back(child);
    return true;
}

#endif

// The opener hands the address on and ends; its exit is collected without waiting, every frame, so that
// it leaves no zombie behind.
void AddressOpener::EndFrame() {
    ReapEnded();
}

void AddressOpener::ReapEnded() {
    std::erase_if(running_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

void AddressOpener::WaitForOpeners() {
    for (const pid_t child : running_) {
        waitpid(child, nullptr, 0);
    }
    running_.clear();
}

}  // namespace octo
