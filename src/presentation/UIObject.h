#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/ui/EventList.h"

namespace octo {

// A screen element that slides between its rest position and its shown position, active only while
// it is not at rest, with event lists at the start of a show and at the end of a show or hide.
class UIObject : public Component {
public:
    enum class MotionType : std::int32_t { ShowOnly = 0, HideOnly = 1, BothShowHide = 2 };

    Vector3 defautPosition{};
    Vector3 showPosition{};
    float duration = 0;
    MotionType motionType = MotionType::BothShowHide;
    EventList<> OnStart;
    EventList<> ShowComplete;
    // Invoked while the element is still active.
    EventList<> HideComplete;
    bool isFade = false;
    // Final positions are written as the anchored position of its screen rectangle.
    bool isRectranform = false;

    bool isReady() const { return !isFade; }

    void Show();
    void Hide();
    void ResetObject();

private:
    void ShowEvent();
    void HideEvent();
    void PlaceAt(Vector3 position);
    bool Animates(MotionType skipped) const;
};

}  // namespace octo
