#include "scenes/SceneContent.h"

#include <cmath>
#include <numbers>

#include "platform/core/Content.h"
#include "platform/render/Camera.h"
#include "rules/BoardModel.h"

namespace octo {
namespace {

// No place or length of the scene reaches beyond what the camera draws: farther out it shows nothing,
// and floats that large have lost the precision a board square needs.
constexpr float kReach = Camera::kDefaultFarClipPlane;
// The least a side of the board or of the tray may measure: a tenth of a unit is a few pixels on the
// reference screen, and a side of nothing leaves the squares or the slots no size to divide by.
constexpr float kShortest = 0.1f;
// The camera's vertical view, in degrees: nothing is seen at 0, and at 180 the view is infinitely wide.
constexpr float kNarrowestView = 1;
constexpr float kWidestView = 179;
// A tray's pieces sit a unit in front of it and rise another toward the camera while held, and the
// camera draws nothing nearer than its near clip plane.
constexpr float kNearestSight = 2 + Camera::kDefaultNearClipPlane;
// Slides and the clearing ripple's steps that long already keep the player waiting; beyond them a
// delay's ticks would overflow long before anything moved.
constexpr float kLongestSlide = 10;
constexpr float kLongestRippleStep = 1;

Vector3 ReadPlace(const ContentNode& node) {
    return node.Vec3(-kReach, kReach, "a coordinate");
}

UIObject::MotionType ReadMotion(const ContentNode& node) {
    const std::string& name = node.String();
    if (name == "ShowOnly") {
        return UIObject::MotionType::ShowOnly;
    }
    if (name == "HideOnly") {
        return UIObject::MotionType::HideOnly;
    }
    if (name == "BothShowHide") {
        return UIObject::MotionType::BothShowHide;
    }
    node.Fail("expected ShowOnly, HideOnly or BothShowHide");
}

// The scene places each element by its place in the list: a name out of its place, unknown or given
// twice, would leave a tap by that name on another element or on none.
const std::string& ReadScreenName(const ContentNode& node, std::size_t place) {
    const std::string& name = node.String();
    if (place < SceneContent::kScreenCount && name != SceneContent::kScreenNames[place]) {
        std::string order;
        for (std::string_view known : SceneContent::kScreenNames) {
            order += (order.empty() ? "\"" : ", \"") + std::string(known) + "\"";
        }
        node.Fail("expected \"" + std::string(SceneContent::kScreenNames[place]) + "\", found \"" + name +
                  "\": the elements come in this order: " + order);
    }
    return name;
}

ScreenElement ReadScreen(const ContentNode& node, std::size_t place) {
    return {ReadScreenName(node.Member("name"), place), ReadPlace(node.Member("hidden")),
            ReadPlace(node.Member("shown")), node.Member("duration").Float(0, kLongestSlide, "seconds"),
            ReadMotion(node.Member("motion"))};
}

// The seven gaps between a side's eight squares lie within the board's side: a wider margin leaves the
// squares no size and spreads them past the board, off the screen.
Vector2 ReadMargin(const ContentNode& node, Vector2 area) {
    const Vector2 gaps{static_cast<float>(BoardModel::kSize.x - 1),
                       static_cast<float>(BoardModel::kSize.y - 1)};
    return node.Vec2({0, 0}, area / gaps, "a length");
}

// The camera looks along +z. The board and the tray must stand in front of it, beyond a held piece's
// rise and within what it draws, with their middles inside its view: a camera on or behind them, or
// off to one side of them, starts a game that no touch can play.
void CheckInSight(const ContentNode& camera, const SceneContent& content, Vector3 place,
                  const std::string& what) {
    const Vector3 eye = content.cameraPosition;
    const float distance = place.z - eye.z;
    if (!(distance >= kNearestSight && distance <= kReach)) {
        camera.Fail("the " + what + " stands " + NumberText(distance) +
                    " units in front of the camera; the camera looks along +z, so the " + what +
                    " must stand from " + NumberText(kNearestSight) + " to " + NumberText(kReach) +
                    " units in front of it (its z that much greater than the camera's)");
    }
    constexpr float kHalfDegree = std::numbers::pi_v<float> / 360;
    const float halfView = distance * std::tan(content.fieldOfView * kHalfDegree);
    if (std::fabs(place.x - eye.x) > halfView || std::fabs(place.y - eye.y) > halfView) {
        camera.Fail("does not see the " + what + ": its middle lies more than " + NumberText(halfView) +
                    " units aside of the camera, beyond the view at its distance");
    }
}

SceneContent Read(const std::filesystem::path& file, const nlohmann::json& document) {
    const ContentNode root(file, document);
    SceneContent content;
    const ContentNode camera = root.Member("camera");
    const ContentNode eye = camera.Member("position");
    content.cameraPosition = ReadPlace(eye);
    content.fieldOfView = camera.Member("fieldOfView").Float(kNarrowestView, kWidestView, "degrees");
    const ContentNode board = root.Member("board");
    content.boardPosition = ReadPlace(board.Member("position"));
    content.boardArea = board.Member("area").Vec2(kShortest, kReach, "a length");
    content.boardMargin = ReadMargin(board.Member("margin"), content.boardArea);
    content.destroyDelay = board.Member("destroyDelay").Float(0, kLongestRippleStep, "seconds");
    const ContentNode tray = root.Member("tray");
    content.trayPosition = ReadPlace(tray.Member("position"));
    content.traySize = tray.Member("size").Vec3(kShortest, kReach, "a length");
    // The three slots share the tray's width with the two spaces between them; the spaces may take up
    // to half of it.
    content.blockSpace = tray.Member("blockSpace").Float(0, content.traySize.x / 4, "a length");
    CheckInSight(eye, content, content.boardPosition, "board");
    CheckInSight(eye, content, content.trayPosition, "tray");
    const ContentNode screens = root.Member("screens");
    for (const ContentNode& screen : screens.Items()) {
        content.screens.push_back(ReadScreen(screen, content.screens.size()));
    }
    if (content.screens.size() != SceneContent::kScreenCount) {
        screens.Fail("holds " + std::to_string(content.screens.size()) +
                     " screen elements; the game places " + std::to_string(SceneContent::kScreenCount));
    }
    const ContentNode colors = root.Member("colors");
    content.ground = colors.Member("ground").HexColor().ToColor();
    content.highlight = colors.Member("highlight").HexColor().ToColor();
    content.panel = colors.Member("panel").HexColor().ToColor();
    content.text = colors.Member("text").HexColor().ToColor();
    content.textOnLitGround = colors.Member("textOnLitGround").HexColor().ToColor();
    content.hand = colors.Member("hand").HexColor().ToColor();
    content.slot = colors.Member("slot").HexColor().ToColor();
    content.button = colors.Member("button").HexColor().ToColor();
    content.control = colors.Member("control").HexColor().ToColor();
    content.dim = colors.Member("dim").HexColor().ToColor();
    return content;
}

}  // namespace

SceneContent SceneContent::Load(const std::filesystem::path& file) {
    return Read(file, LoadContentFile(file));
}

SceneContent SceneContent::Parse(const std::filesystem::path& name, std::string_view text) {
    return Read(name, ParseContentText(name, text));
}

}  // namespace octo
