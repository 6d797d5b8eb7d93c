#pragma once

#include <functional>
#include <string>
#include <utility>

namespace octo {

class SceneObject;
class World;

// Makes new scene objects of one kind: the template's builder gives each new object its components,
// field values and children, and they all wake once it is complete.
class ObjectTemplate {
public:
    using Builder = std::function<void(SceneObject&)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}

    explicit operator bool() const { return static_cast<bool>(builder_); }
    SceneObject& Instantiate(World& world, SceneObject* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
};

}  // namespace octo
