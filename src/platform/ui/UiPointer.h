#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/WorldService.h"
#include "platform/input/Input.h"

namespace octo {

class UiCanvas;
class UiPointerHandler;
class World;

// Routes the first finger to the interface: enter and exit as the finger moves over the raycast
// targets, and a click when it is lifted over the target it went down on. Only the finger that went
// down first counts; a second finger changes nothing, even once it has become the first, and the
// stand-in pointer (Input::kStandIn) is no finger of the interface's. It is independent of the
// in-world colliders, which Input routes itself: a touch may reach both.
class UiPointer : public WorldService {
public:
    explicit UiPointer(World& world);

    void BeginFrame() override;
    // One frame of the first touch, or none when no finger is down. A rectangle switched off while
    // under the finger or pressed is forgotten: it gets no exit and no click.
    void Process(const std::optional<Touch>& touch);

private:
    void HoverOver(std::uint64_t rectId);
    void Release(bool clicks);
    std::uint64_t TargetAt(Vector2 pixel) const;
    void Send(std::uint64_t rectId, void (UiPointerHandler::*event)());

    Input* input_;
    UiCanvas* canvas_;
    std::optional<int> finger_;
    std::uint64_t hovered_ = 0;
    std::uint64_t pressed_ = 0;
};

}  // namespace octo
