/*
 * The DrawList holds a plain pointer to each renderer, so OnDestroy must take out what Awake
 * added.
 */
#include "platform/render/Renderer.h"

#include "platform/core/World.h"
#include "platform/render/DrawList.h"

namespace octo {

void Renderer::Awake() {
    GetWorld().Service<DrawList>().renderers.push_back(this);
}

void Renderer::OnDestroy() {
    DrawList::Remove(GetWorld().Service<DrawList>().renderers, this);
}

}  // namespace octo
