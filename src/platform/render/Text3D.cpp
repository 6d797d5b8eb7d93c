/*
 * Awake adds the text to the world's DrawList by pointer, even when empty; OnDestroy removes it.
 */
#include "platform/render/Text3D.h"

#include "platform/core/World.h"
#include "platform/render/DrawList.h"

namespace octo {

void Text3D::Awake() {
    GetWorld().Service<DrawList>().texts.push_back(this);
}

void Text3D::OnDestroy() {
    DrawList::Remove(GetWorld().Service<DrawList>().texts, this);
}

}  // namespace octo
