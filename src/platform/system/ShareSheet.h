#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WorldService.h"

namespace octo {

class World;

// Hands what the player shares to the platform's way of sharing it: a message, and the record that the
// platform turns into a link to it (natively printed, in the page through the browser's share sheet or
// the clipboard). Until the program sets a way, shares are only recorded, as tests and headless runs
// read them.
class ShareSheet : public WorldService {
public:
    struct Shared {
        std::string message;
        std::string record;
    };
    using Way = std::function<void(const Shared&)>;

    explicit ShareSheet(World& /*world*/) {}

    void Share(Shared shared);
    void SetWay(Way way) { way_ = std::move(way); }
    const std::vector<Shared>& Recorded() const { return recorded_; }

private:
    Way way_;
    std::vector<Shared> recorded_;
};

}  // namespace octo
