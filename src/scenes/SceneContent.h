#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector.h"
#include "presentation/UIObject.h"

namespace octo {

// One of the nine screen elements: where it rests, where it shows, and how it moves.
struct ScreenElement {
    std::string name;
    Vector3 hidden{};
    Vector3 shown{};
    float duration = 0;
    UIObject::MotionType motion = UIObject::MotionType::BothShowHide;
};

// The layout of the board scene (assets/scene.json): camera, board, tray, screen elements, colours.
struct SceneContent {
    // The screen elements in the order the scene places them (UIController::Place), each by the name
    // its object takes, by which a script or the bot taps it.
    static constexpr std::array<std::string_view, 9> kScreenNames = {
        "top bar",         "top texts", "gameplay panel", "top element 3", "top element 4",
        "game over panel", "root deco", "play button",    "rate popup"};
    static constexpr std::size_t kScreenCount = kScreenNames.size();

    Vector3 cameraPosition{};
    float fieldOfView = 60;
    Vector3 boardPosition{};
    Vector2 boardArea{};
    Vector2 boardMargin{};
    float destroyDelay = 0.03f;
    Vector3 trayPosition{};
    Vector3 traySize{};
    float blockSpace = 0;
    std::vector<ScreenElement> screens;
    Color ground{};
    Color highlight{};
    Color panel{};
    Color text{};
    // The texts that lie on the ground while the light is on, when the ground is bright.
    Color textOnLitGround{};
    Color hand{};
    // An empty board square.
    Color slot{};
    // The main call to action, and the other controls.
    Color button{};
    Color control{};
    // Captions beside the figures.
    Color dim{};

    // ContentError naming the file and the entry when it is missing or malformed.
    static SceneContent Load(const std::filesystem::path& file);
    // The same from the file's text, named for the messages.
    static SceneContent Parse(const std::filesystem::path& name, std::string_view text);
};

}  // namespace octo
