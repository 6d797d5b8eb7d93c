#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// Opens a web or store address the way the platform does. Only the schemes the game uses ("market:",
// "https:", "http:") are opened; anything else is refused with a log line, so that no address, however
// it was made, can start a program or reach a local file. The one exception is a page shipped with the
// game: OpenPage makes its file: address itself, from the path of a file that is there.
//
// The address goes to the system's opener as one element of an argument vector, started with
// posix_spawn: no shell ever reads it, so no character in it can run a command. Until a back end with
// a real screen switches launching on, addresses are recorded instead of opened: headless runs and
// tests read what would have opened.
class AddressOpener : public WorldService {
public:
    static constexpr const char* kSystemOpener = "xdg-open";

    explicit AddressOpener(World& /*world*/) {}
    ~AddressOpener() override;
    AddressOpener(const AddressOpener&) = delete;
    AddressOpener& operator=(const AddressOpener&) = delete;

    // False, with a log line, when the address is refused or the opener cannot be started.
    bool Open(std::string_view address);
    // A page installed with the game, by the absolute path of a regular file: natively its file: address,
    // in the browser the page of that name beside the game's own, in a new tab, so that it opens offline
    // as the game does. False, with a log line, for any other path.
    bool OpenPage(const std::filesystem::path& page);

    const std::vector<std::string>& Recorded() const { return recorded_; }
    void SetLaunching(bool launching) { launching_ = launching; }
    // The program and the arguments it takes before the address; the system opener unless changed.
    void SetOpener(std::vector<std::string> opener) { opener_ = std::move(opener); }
    // Blocks until every opener started so far has ended; for tests and tools, never for frames.
    void WaitForOpeners();
    void EndFrame() override;

    static bool IsAllowed(std::string_view address);
    // "file://" and the absolute path, every byte but letters, digits, "/", "-", ".", "_" and "~"
    // written %XX, so that the address reads back as the path and holds nothing an opener splits on.
    static std::string FileAddress(const std::filesystem::path& page);
    static std::vector<std::string> ArgumentVector(const std::vector<std::string>& opener,
                                                   std::string_view address);

private:
    bool Hand(std::string_view address);
    bool Launch(const std::vector<std::string>& arguments);
    void ReapEnded();

    std::vector<std::string> opener_{kSystemOpener};
    std::vector<std::string> recorded_;
    std::vector<pid_t> running_;
    bool launching_ = false;
};

}  // namespace octo
