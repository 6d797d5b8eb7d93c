/*
 * Creates and fills an object within one Construct call, which must run the lambda before
 * returning, since made is dereferenced afterwards.
 */
#include "platform/core/ObjectTemplate.h"

#include "platform/core/World.h"

namespace octo {

SceneObject& ObjectTemplate::Instantiate(World& world, SceneObject* parent) const {
    SceneObject* made = nullptr;
    world.Construct([&] {
        made = &world.CreateObject(name_, parent);
        builder_(*made);
    });
    return *made;
}

}  // namespace octo
