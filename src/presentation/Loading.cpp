#include "presentation/Loading.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiText.h"

namespace octo {
namespace {

// A whole percentage of at least two digits, rounded as the number format "00" rounds (to the nearest,
// halves away from zero): progress 0 reads "00 %", and 0.9 in float (just under it) reads "90 %".
std::string PercentText(float progress) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02ld", std::lround(progress * 100));
    return std::string(digits) + " %";
}

}  // namespace

void Loading::Start() {
    assert(percentTxt != nullptr && "the loading scene gives Loading its percentage text");
    percentTxt->text = "0 %";
    StartRoutine(LoadMain());
}

Routine Loading::LoadMain() {
    co_await Wait{2};
    percentTxt->text = "0 %";
    AsyncOperation& operation = GetWorld().Service<SceneManager>().LoadSceneAsync("Main");
    operation.allowSceneActivation = false;
    while (!operation.isDone) {
        percentTxt->text = PercentText(operation.progress);
        if (operation.progress >= 0.9f) {
            percentTxt->text = "90 %";
            operation.allowSceneActivation = true;
        }
        co_await NextFrame{};
    }
}

}  // namespace octo
