/*
 * Keeps the object tree: parent links, the active state that flows down them, and transforms
 * composed up them. An object's effective state is cached and recomputed when its own flag or its
 * parent changes; the world is then told to enable or disable its components. World positions are
 * not cached, so each query walks the ancestors.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cassert>

#include "platform/core/World.h"

namespace octo {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    PropagateActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

// Stops where the effective state is unchanged, as the subtree below depends on nothing else from
// here. During construction just the flags move; the components are enabled when it ends.
void SceneObject::PropagateActive(bool parentActive) {
    const bool active = parentActive && activeSelf_;
    if (active == activeInHierarchy_) {
        return;
    }
    // Set before the callbacks, because World::Enable reads it.
    activeInHierarchy_ = active;
    if (!constructing_ && !destroyed_) {
        if (!active) {
            world_->Routines().StopAll(*this);
        }
        // By index, since a callback may add components and reallocate the list.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            if (active) {
                world_->Enable(*components_[i]);
            } else {
                world_->Disable(*components_[i]);
            }
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // Passes the field, not the local, in case a callback above switched this object again.
        children_[i]->PropagateActive(activeInHierarchy_);
    }
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (SceneObject* child : children_) {
        if (!child->destroyed_ && child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_) {
        return;
    }
    for (const SceneObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent_) {
        assert(ancestor != this && "an object cannot become a child of itself or of its own child");
    }
    // Taken before the links change, while it still goes through the old parent.
    const Matrix4x4 world = LocalToWorld();
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    }
    if (keepWorld) {
        // With an unrotated, unscaled parent at x 10, an object at world x 12 gets local x 2.
        const Matrix4x4 local = parent_ == nullptr ? world : parent_->LocalToWorld().InverseAffine() * world;
        localPosition_ = local.Translation();
        localEuler_ = local.EulerAngles();
        localScale_ = local.LossyScale();
    }
    PropagateActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

Matrix4x4 SceneObject::LocalToWorld() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localEuler_, localScale_);
    return parent_ == nullptr ? local : parent_->LocalToWorld() * local;
}

Vector3 SceneObject::Position() const {
    return parent_ == nullptr ? localPosition_ : parent_->LocalToWorld().MultiplyPoint(localPosition_);
}

void SceneObject::SetPosition(Vector3 position) {
    localPosition_ =
        parent_ == nullptr ? position : parent_->LocalToWorld().InverseAffine().MultiplyPoint(position);
}

void SceneObject::Attach(Component& component, bool updates, bool starts) {
    component.object_ = this;
    world_->Register(component, updates, starts);
    // While constructing, enabling is left to World::EndConstruct.
    if (!constructing_ && activeInHierarchy_) {
        world_->Enable(component);
    }
}

}  // namespace octo
