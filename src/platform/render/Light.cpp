/*
 * Lists the light in the world's DrawList from Awake until OnDestroy, even while it is disabled.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/render/DrawList.h"

namespace octo {

void Light::Awake() {
    GetWorld().Service<DrawList>().lights.push_back(this);
}

void Light::OnDestroy() {
    DrawList::Remove(GetWorld().Service<DrawList>().lights, this);
}

}  // namespace octo
