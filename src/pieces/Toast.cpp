/*
 * Runs one showing of a toast: look and text are set first, then MoveMotion animates it until the
 * toast hands itself back.
 */
#include "pieces/Toast.h"

#include "pieces/FXManager.h"
#include "platform/core/World.h"
#include "platform/render/Text3D.h"

namespace octo {

void Toast::Default(const Material* material, float fontsize) {
    text->fontMaterial = material;
    text->fontSize = fontsize;
}

void Toast::ShowScore(std::string txt, Color color) {
    text->color = color;
    motionParent->SetLocalPosition({0, 0, 0});
    text->text = std::move(txt);
}

void Toast::MoveMotion() {
    TweenService& tweens = GetWorld().Tweens();
    tweens.MoveLocalY(*motionParent, 2, 2);
    // The fade also times the toast's life: its end, 2 seconds in, returns the object for reuse.
    tweens.Value(&Object(), 1.0f, 0.0f, 2).OnUpdate([this](float v) { ColorUpdate(v); }).OnComplete([this] {
        GC();
    });
}

void Toast::ColorUpdate(float v) {
    text->color.a = v;
}

void Toast::GC() {
    FXManager::manager->GCToast(*this);
}

}  // namespace octo
