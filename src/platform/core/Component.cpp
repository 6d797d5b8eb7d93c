/*
 * Hands a component's switching and routines on to the world of its object, so object_ must be set
 * first.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace octo {

World& Component::GetWorld() const {
    return object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The new flag is kept even here; only the world's call is left out, while the object is
    // inactive or being built.
    if (!object_->ActiveInHierarchy() || object_->constructing_ || destroyed_) {
        return;
    }
    if (enabled) {
        GetWorld().Enable(*this);
    } else {
        GetWorld().Disable(*this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enableSent_;
}

void Component::StartRoutine(Routine routine) {
    GetWorld().Routines().Start(*object_, std::move(routine));
}

}  // namespace octo
