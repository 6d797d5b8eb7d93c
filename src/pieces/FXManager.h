#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Vector.h"
#include "rules/BlockColor.h"
#include "rules/MatchResult.h"

namespace octo {

struct Material;
class ParticleEmitter;
class SceneObject;
class Toast;

// The short-lived effects of the board: toasts shown one at a time from a queue, highlights over the
// lines a held piece would complete, and cube bursts. Every effect object is recycled.
class FXManager : public Component {
public:
    static FXManager* manager;
    // How far along the camera's axis a line highlight's object is placed, in world units.
    static constexpr float kHighlightZ = -1;

    ObjectTemplate roundPrefab;
    ObjectTemplate toastPrefab;
    // Free highlights, reused from the front.
    std::vector<SceneObject*> RoundFxList;
    // One per colour from Red to Gray.
    std::array<ParticleEmitter*, 8> cubeExplosion{};
    // Score toasts, then text toasts.
    std::array<const Material*, 2> materialText{};
    // Free toasts, reused from the front.
    std::vector<Toast*> toasts;
    // Prepared toasts waiting to be shown, first in first out.
    std::vector<Toast*> PushList;
    float pushDelay = 0;

    void Awake() override { manager = this; }
    void OnDestroy() override;
    void Update() override;

    void PushComboText(int count);
    void PushScoreToast(const std::string& text, Color color);
    void TextToast(const std::string& text, Color color);
    void MatchHighlight(MatchResult& result, int value);
    void RoundFxGC(SceneObject* obj);
    // NONE has no emitter and bursts nothing.
    void CubeExplosion(Vector3 position, BlockColor color);
    void GCToast(Toast& toast);

private:
    Toast& Prepare(const std::string& text, Color color, int look, float fontSize);
    void Push(Toast& toast);
};

}  // namespace octo
