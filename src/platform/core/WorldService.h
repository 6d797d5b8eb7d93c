#pragma once

namespace octo {

class World;

// An engine facility that lives as long as its world (input, audio, scene loading): made on first use
// through World::Service, told when each frame begins and ends, dropped after every scene object.
class WorldService {
public:
    virtual ~WorldService() = default;
    // Before any component's Start or Update: input is read here.
    virtual void BeginFrame() {}
    // After destroyed objects are removed.
    virtual void EndFrame() {}
    // The game's world stops or goes on (see World::SetPaused).
    virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace octo
