#include "platform/ui/UiPointer.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiPointerHandler.h"

namespace octo {
namespace {

// By index and with the object checked each time: a handler may add components or destroy the object.
template <class Call>
void ForEachHandler(const SceneObject& object, Call&& call) {
    for (std::size_t i = 0; i < object.Components().size() && !object.IsDestroyed(); ++i) {
        Component& component = *object.Components()[i];
        auto* handler = dynamic_cast<UiPointerHandler*>(&component);
        if (handler != nullptr && component.IsActiveAndEnabled()) {
            call(*handler);
        }
    }
}

bool HandlesPointer(const SceneObject& object) {
    bool handles = false;
    ForEachHandler(object, [&handles](UiPointerHandler&) { handles = true; });
    return handles;
}

}  // namespace

// Input is made first so that its frame start, which reads the touches, runs before this one.
UiPointer::UiPointer(World& world) : input_(&world.Service<Input>()), canvas_(&world.Service<UiCanvas>()) {}

void UiPointer::BeginFrame() {
    Process(input_->FirstFinger());
}

void UiPointer::Process(const std::optional<Touch>& touch) {
    if (touch && touch->phase == TouchPhase::Began) {
        finger_ = touch->fingerId;
    }
    if (!touch || touch->fingerId != finger_ || touch->phase == TouchPhase::Canceled) {
        Release(false);
        return;
    }
    HoverOver(TargetAt(touch->position));
    if (touch->phase == TouchPhase::Began) {
        pressed_ = hovered_;
    } else if (touch->phase == TouchPhase::Ended) {
        Release(true);
    }
}

void UiPointer::HoverOver(std::uint64_t rectId) {
    if (rectId == hovered_) {
        return;
    }
    const std::uint64_t left = hovered_;
    hovered_ = rectId;
    Send(left, &UiPointerHandler::OnPointerExit);
    Send(rectId, &UiPointerHandler::OnPointerEnter);
}

// A lifted finger hovers over nothing any more, so the target it was over hears of its exit too.
void UiPointer::Release(bool clicks) {
    const std::uint64_t clicked = clicks && pressed_ == hovered_ ? pressed_ : 0;
    finger_.reset();
    pressed_ = 0;
    Send(clicked, &UiPointerHandler::OnPointerClick);
    HoverOver(0);
}

// The hit goes up to the nearest rectangle that handles it, so that a label on a button does not
// swallow the button's taps; a hit that nothing handles still hides what lies below.
std::uint64_t UiPointer::TargetAt(Vector2 pixel) const {
    const RectTransform* hit = canvas_->Raycast(pixel);
    if (hit == nullptr) {
        return 0;
    }
    for (const SceneObject* object = &hit->Object(); object != nullptr; object = object->Parent()) {
        const auto* rect = object->GetComponent<RectTransform>();
        if (rect != nullptr && rect->IsActiveAndEnabled() && HandlesPointer(*object)) {
            return rect->Id();
        }
    }
    return hit->Id();
}

void UiPointer::Send(std::uint64_t rectId, void (UiPointerHandler::*event)()) {
    if (const RectTransform* rect = canvas_->Find(rectId)) {
        ForEachHandler(rect->Object(), [event](UiPointerHandler& handler) { (handler.*event)(); });
    }
}

}  // namespace octo
