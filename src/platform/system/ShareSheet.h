#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// Hands what the player shares to the platform's way of sharing it: a message, and the record that the
// platform turns into a link to it (natively printed, and in the window copied too; in the page through
// the browser's share sheet or the clipboard). Until the program sets a way, shares are only recorded,
// as tests read them.
class ShareSheet : public WorldService {
public:
    struct Shared {
        std::string message;
        std::string record;
    };
    // Returns the word the game shows for it ("Copied"), or nothing where the platform tells the
    // player itself, as the page does.
    using Way = std::function<std::string(const Shared&)>;

    explicit ShareSheet(World& /*world*/) {}

    // The way's word for what came of it.
    std::string Share(Shared shared);
    void SetWay(Way way) { way_ = std::move(way); }
    const std::vector<Shared>& Recorded() const { return recorded_; }

private:
    Way way_;
    std::vector<Shared> recorded_;
};

}  // namespace octo
