#include "scenes/SceneContent.h"

#include "platform/core/Content.h"

namespace octo {
namespace {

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

ScreenElement ReadScreen(const ContentNode& node) {
    return {node.Member("name").String(), node.Member("hidden").Vec3(), node.Member("shown").Vec3(),
            node.Member("duration").Float(), ReadMotion(node.Member("motion"))};
}

}  // namespace

SceneContent SceneContent::Load(const std::filesystem::path& file) {
    const nlohmann::json document = LoadContentFile(file);
    const ContentNode root(file, document);
    SceneContent content;
    const ContentNode camera = root.Member("camera");
    content.cameraPosition = camera.Member("position").Vec3();
    content.fieldOfView = camera.Member("fieldOfView").Float();
    const ContentNode board = root.Member("board");
    content.boardPosition = board.Member("position").Vec3();
    content.boardArea = board.Member("area").Vec2();
    content.boardMargin = board.Member("margin").Vec2();
    content.destroyDelay = board.Member("destroyDelay").Float();
    const ContentNode tray = root.Member("tray");
    content.trayPosition = tray.Member("position").Vec3();
    content.traySize = tray.Member("size").Vec3();
    content.blockSpace = tray.Member("blockSpace").Float();
    const ContentNode screens = root.Member("screens");
    for (const ContentNode& screen : screens.Items()) {
        content.screens.push_back(ReadScreen(screen));
    }
    if (content.screens.size() != kScreenCount) {
        screens.Fail("holds " + std::to_string(content.screens.size()) +
                     " screen elements; the game places " + std::to_string(kScreenCount));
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

}  // namespace octo
