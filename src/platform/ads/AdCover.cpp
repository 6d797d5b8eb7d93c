#include "platform/ads/AdCover.h"

#include <string>
#include <utility>

#include "platform/ads/HousePromotion.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace octo {
namespace {

constexpr float kCloseSize = 96;
constexpr float kMargin = 24;

// The whole screen in interface units, as the safe area lays a rectangle out: the cover spans it all.
Rect ScreenUnits(const UiCanvas& canvas) {
    const float unitsPerPixel = 1 / canvas.ScaleFactor();
    const Vector2 size = canvas.ScreenSize();
    const Vector2 offset = (size * 0.5f - canvas.SafeArea().Center()) * unitsPerPixel;
    const Vector2 half = size * (0.5f * unitsPerPixel);
    return {offset - half, offset + half};
}

// Where the close control sits from the cover's top-right corner: in from the corner, and clear of the
// phone's notch and rounded corners.
Vector2 CloseOffset(const UiCanvas& canvas) {
    const Rect safe = canvas.SafeArea();
    const Vector2 inset = (canvas.ScreenSize() - safe.max) * (1 / canvas.ScaleFactor());
    return Vector2{-kMargin, -kMargin} - inset;
}

void Fit(RectTransform& cover, const UiCanvas& canvas) {
    const Rect units = ScreenUnits(canvas);
    cover.size = units.Size();
    cover.anchoredPosition = units.Center();
}

RectTransform& Place(SceneObject& object, Vector2 anchor, Vector2 size, Vector2 offset, int sortOrder) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchor = anchor;
    // With pivot and anchor equal, the offset runs from a point of the parent to the same point of
    // the object: {1, 1} with {-24, -24} leaves a 24-unit margin at that corner.
    rect.pivot = anchor;
    rect.size = size;
    rect.anchoredPosition = offset;
    rect.sortOrder = sortOrder;
    return rect;
}

// Text on the cover is for reading only: the cover beneath it takes the touch.
void AddLine(World& world, SceneObject& cover, const char* name, std::string text, Color32 color, float y) {
    SceneObject& line = world.CreateObject(name, &cover);
    const Vector2 coverSize = cover.GetComponent<RectTransform>()->size;
    Place(line, {0.5f, 0.5f}, {coverSize.x - 2 * kMargin, 80}, {0, y}, AdCover::kSortOrder).raycastTarget =
        false;
    UiText& label = line.AddComponent<UiText>();
    label.text = std::move(text);
    label.color = color.ToColor();
}

void AddCloseControl(World& world, SceneObject& cover, Color32 color, std::function<void()> onClose) {
    SceneObject& close = world.CreateObject(std::string(AdCover::kCloseName), &cover);
    Place(close, {1, 1}, {kCloseSize, kCloseSize}, CloseOffset(world.Service<UiCanvas>()),
          AdCover::kSortOrder + 1);
    close.AddComponent<UiImage>().color = color.ToColor();
    close.AddComponent<UiText>().text = "X";
    close.AddComponent<UiButton>().onClick.AddSceneListener(std::move(onClose));
}

}  // namespace

AdCover& AdCover::Make(World& world, const HousePromotion& promotion, std::function<void()> onClose) {
    SceneObject& object = world.CreateObject(std::string(kName));
    Fit(Place(object, {0.5f, 0.5f}, {}, {}, kSortOrder), world.Service<UiCanvas>());
    object.AddComponent<UiImage>().color = promotion.background.ToColor();
    AdCover& cover = object.AddComponent<AdCover>();
    cover.creative = &promotion;
    AddLine(world, object, "ad headline", promotion.headline, promotion.text, 160);
    AddLine(world, object, "ad message", promotion.message, promotion.text, 0);
    AddLine(world, object, "ad action", promotion.action, promotion.accent, -160);
    if (onClose) {
        AddCloseControl(world, object, promotion.accent, std::move(onClose));
    }
    world.Service<SceneManager>().DontDestroyOnLoad(object);
    return cover;
}

void AdCover::FitToScreen() {
    const UiCanvas& canvas = GetWorld().Service<UiCanvas>();
    Fit(*Object().GetComponent<RectTransform>(), canvas);
    if (SceneObject* close = Object().FindChild(kCloseName)) {
        close->GetComponent<RectTransform>()->anchoredPosition = CloseOffset(canvas);
    }
}

void AdCover::OnDestroy() {
    if (onGone) {
        // Emptied before the call, so that a callback which leads back here cannot run twice.
        std::exchange(onGone, nullptr)();
    }
}

}  // namespace octo
