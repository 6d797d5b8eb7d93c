#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// Opens a web or store address the way the platform does. Only the schemes the game uses ("market:",
// "https:", "http:") are opened; anything else is refused with a log line, so that no address, however
// it was made, can start a program or reach a local file.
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

    const std::vector<std::string>& Recorded() const { return recorded_; }
    void SetLaunching(bool launching) { launching_ = launching; }
    // The program and the arguments it takes before the address; the system opener unless changed.
    void SetOpener(std::vector<std::string> opener) { opener_ = std::move(opener); }
    // Blocks until every opener started so far has ended; for tests and tools, never for frames.
    void WaitForOpeners();
    void EndFrame() override;

    static bool IsAllowed(std::string_view address);
    static std::vector<std::string> ArgumentVector(const std::vector<std::string>& opener,
                                                   std::string_view address);

private:
    bool Launch(const std::vector<std::string>& arguments);
    void ReapEnded();

    std::vector<std::string> opener_{kSystemOpener};
    std::vector<std::string> recorded_;
    std::vector<pid_t> running_;
    bool launching_ = false;
};

}  // namespace octo
