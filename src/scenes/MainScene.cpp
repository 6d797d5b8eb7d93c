#include <array>
#include <cassert>
#include <string>

#include "ads/GAdsManager.h"
#include "ads/RateUs.h"
#include "ads/SettingsContent.h"
#include "ads/StarButton.h"
#include "audio/AudioManager.h"
#include "flow/GameController.h"
#include "flow/InputModule.h"
#include "flow/KeyboardPlay.h"
#include "flow/TutorialManager.h"
#include "pieces/BlockSpawner.h"
#include "pieces/BoardController.h"
#include "pieces/Cell.h"
#include "pieces/CubeLayer.h"
#include "pieces/FXManager.h"
#include "pieces/Pool.h"
#include "pieces/PreviewBoard.h"
#include "pieces/Theme.h"
#include "pieces/Toast.h"
#include "platform/core/World.h"
#include "platform/input/BoxCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text3D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "presentation/BelowSurface.h"
#include "presentation/ButtonGameObject.h"
#include "presentation/GameOver.h"
#include "presentation/LightButton.h"
#include "presentation/LightController.h"
#include "presentation/Loading2.h"
#include "presentation/PaletteButton.h"
#include "presentation/ScalerCamera.h"
#include "presentation/SoundButton.h"
#include "presentation/UICamera.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "scenes/GameContent.h"
#include "scenes/Scenes.h"

namespace octo {
namespace {

// World units: more than the camera's view at any depth the scene uses, on any screen, even from an
// element sliding in or out.
constexpr float kFarBeyondTheView = 1000;

// A cube's side: a little under a square, so that neighbouring cubes read as separate blocks. The seams
// between the board's squares are as wide as the room between two cubes, so that each cube's face, as the
// camera sees it, covers its square and no more.
constexpr float kCubeSize = 0.9f;
constexpr float kSeam = 1 - kCubeSize;

// How far apart the board's layers lie, front to back: the least step at which they are drawn in order.
constexpr float kLayerStep = 0.001f;

// The least contrast with what lies behind it at which a text reads with ease.
constexpr float kReadableContrast = 4.5f;
// Interface units between the board's frame and the play button under it.
constexpr float kPlayButtonGap = 40;
constexpr Vector2 kPlayButtonSize{420, 150};
// Share and Daily flank Play in one row, alike, and the row stays within the board's width.
constexpr Vector2 kSideButtonSize{240, 110};
constexpr float kSideButtonGap = 30;
constexpr float kSideButtonOffset = (kPlayButtonSize.x + kSideButtonSize.x) / 2 + kSideButtonGap;

constexpr std::array<const char*, 8> kColorNames = {"Red",    "Yellow",    "Blue", "Green",
                                                    "Purple", "LightBlue", "Pink", "Gray"};

// What the scene's parts need of each other while it is wired.
struct MainScene {
    World& world;
    GameContent& content;
    BoardController* board = nullptr;
    BlockSpawner* spawner = nullptr;
    GameController* game = nullptr;
    UIController* ui = nullptr;
    AudioManager* audio = nullptr;
    std::array<UIObject*, SceneContent::kScreenCount> screens{};
    // The font of the texts that lie on the ground, whose colour follows the light setting.
    Material* groundFont = nullptr;
    Camera* camera = nullptr;
    // The board's rounded frame, which the play button keeps clear of.
    const Renderer* boardFrame = nullptr;
};

SceneObject& Child(World& world, const std::string& name, SceneObject& parent, Vector3 localPosition = {}) {
    SceneObject& object = world.CreateObject(name, &parent);
    object.SetLocalPosition(localPosition);
    return object;
}

// A surface that shows its colour as it is, whatever the lights: panels, marks, faces of controls.
const Material* Flat(World& world, std::string name, Color color) {
    Material& material = world.CreateMaterial(std::move(name), color);
    material.lit = false;
    return &material;
}

Renderer& AddShape(SceneObject& object, Mesh mesh, Vector3 size, const Material* material) {
    Renderer& renderer = object.AddComponent<Renderer>();
    renderer.mesh = mesh;
    renderer.size = size;
    renderer.SetMaterial(material);
    return renderer;
}

Text3D& AddText(SceneObject& object, const Material* font, float size, Color color) {
    Text3D& text = object.AddComponent<Text3D>();
    text.fontMaterial = font;
    text.fontSize = size;
    text.color = color;
    return text;
}

void BuildCameras(MainScene& s) {
    SceneObject& cameraObject = s.world.CreateObject("Main Camera");
    cameraObject.SetLocalPosition(s.content.scene.cameraPosition);
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = s.content.scene.fieldOfView;
    camera.isMain = true;
    s.camera = &camera;
    // The bars, the board and the tray fill the height at the scene's field of view, so that is also the
    // lower bound: a screen wider than the reference keeps it and shows more ground at the sides. The
    // scaler's own bound of 60 would narrow a tablet's or a landscape window's view until the score and the
    // toggles sat above its top edge and the tray's slots were pressed against its bottom one.
    ScalerCamera& scaler = cameraObject.AddComponent<ScalerCamera>();
    scaler._camera = &camera;
    scaler.minFieldOfView = camera.fieldOfView;
    cameraObject.AddComponent<UICamera>().uiCamera = &camera;
    // Made before the board and the preview: a frame's touch moves the piece before the preview
    // places its ghosts, so that they follow in the same frame.
    s.world.CreateObject("Input").AddComponent<InputModule>();
}

void BuildTheme(MainScene& s) {
    Theme& theme = s.world.CreateObject("Theme").AddComponent<Theme>();
    theme.colordb = &s.content.patterns;
    for (std::size_t i = 0; i < kColorNames.size(); ++i) {
        theme.cellMats.push_back(
            &s.world.CreateMaterial(kColorNames[i], s.content.patterns.colors[i].ToColor()));
    }
    theme.cellPrefab = ObjectTemplate("cell", [](SceneObject& object) {
        Renderer& renderer = object.AddComponent<Renderer>();
        renderer.size = {kCubeSize, kCubeSize, kCubeSize};
        object.AddComponent<Cell>().renderer = &renderer;
    });
    s.world.CreateObject("Pool").AddComponent<Pool>();
}

// A child of parent through which what it holds stands on the board's squares as the camera sees them.
SceneObject& AddCubeLayer(World& world, SceneObject& parent, const SceneObject& board) {
    SceneObject& cubes = world.CreateObject("cubes", &parent);
    CubeLayer& layer = cubes.AddComponent<CubeLayer>();
    layer.board = &board;
    layer.cubeHalfDepth = kCubeSize / 2;
    return cubes;
}

void BuildBoard(MainScene& s) {
    const SceneContent& layout = s.content.scene;
    SceneObject& boardObject = s.world.CreateObject("Board");
    SceneObject& parent = Child(s.world, "board parent", boardObject, layout.boardPosition);
    // The squares lie in the board parent's plane, where a finger over the board points, with the panel
    // just behind them and the seams just in front.
    SceneObject& root = Child(s.world, "Root", boardObject, layout.boardPosition + Vector3{0, 0, kLayerStep});
    // The field of squares covers the panel's inside; the panel is a rim around it.
    constexpr float kPanel = 8.7f;
    Renderer& frame =
        AddShape(root, Mesh::RoundedQuad, {kPanel, kPanel, 1}, Flat(s.world, "board", layout.panel));
    frame.fillCenter = false;
    s.boardFrame = &frame;
    // The empty squares, so that the player sees where pieces can go: one field of their colour, parted
    // by lines of the board's, which takes far fewer triangles than a square each.
    constexpr float kField = 8 - kSeam;
    AddShape(Child(s.world, "squares", root, {0, 0, -kLayerStep}), Mesh::Quad, {kField, kField, 1},
             Flat(s.world, "slot", layout.slot));
    const Material* seam = Flat(s.world, "seam", layout.panel);
    for (int i = 1; i < 8; ++i) {
        const float at = static_cast<float>(i) - 4;
        AddShape(Child(s.world, "seam", root, {at, 0, -2 * kLayerStep}), Mesh::Quad, {kSeam, kField, 1},
                 seam);
        AddShape(Child(s.world, "seam", root, {0, at, -2 * kLayerStep}), Mesh::Quad, {kField, kSeam, 1},
                 seam);
    }
    // The placed cubes and the ghosts stand on their squares through one layer.
    SceneObject& cubes = AddCubeLayer(s.world, parent, parent);
    s.board = &boardObject.AddComponent<BoardController>();
    s.board->boardArea = layout.boardArea;
    s.board->cellmargin = layout.boardMargin;
    s.board->destroyduraion = layout.destroyDelay;
    s.board->boardParent = &parent;
    s.board->cubeParent = &cubes;
    s.board->Root = &root;

    s.world.CreateObject("Preview").AddComponent<PreviewBoard>().parent = &cubes;
}

void BuildTray(MainScene& s) {
    const SceneContent& layout = s.content.scene;
    SceneObject& tray = s.world.CreateObject("Tray");
    tray.SetLocalPosition(layout.trayPosition);
    // Only the tray's extent is read: a live collider would catch the presses meant for its pieces.
    BoxCollider& area = tray.AddComponent<BoxCollider>();
    area.size = layout.traySize;
    area.SetEnabled(false);
    s.spawner = &tray.AddComponent<BlockSpawner>();
    s.spawner->patterns = &s.content.patterns;
    s.spawner->boxSize = &area;
    s.spawner->blockSpace = layout.blockSpace;
}

void BuildEffects(MainScene& s) {
    const SceneContent& layout = s.content.scene;
    SceneObject& fxObject = s.world.CreateObject("FX");
    FXManager& fx = fxObject.AddComponent<FXManager>();
    const Material* highlight = Flat(s.world, "highlight", layout.highlight);
    // The game puts a highlight's object over its line a unit in front of the board; its face lies on
    // the faces of the line's cubes instead, through a layer of its own, as large as the line of eight
    // they make. Made hidden, so that its layer fits it to its line as it is shown there.
    World* world = &s.world;
    const SceneObject* board = s.board->boardParent;
    fx.roundPrefab = ObjectTemplate("line highlight", [world, highlight, board](SceneObject& object) {
        object.SetActive(false);
        SceneObject& face = world->CreateObject("face", &AddCubeLayer(*world, object, *board));
        face.SetLocalPosition({0, 0, -kCubeSize / 2});
        AddShape(face, Mesh::Quad, {7 + kCubeSize, kCubeSize, 1}, highlight);
    });
    fx.materialText = {&s.world.CreateMaterial("score text", layout.text),
                       &s.world.CreateMaterial("praise text", layout.text)};
    fx.toastPrefab = ObjectTemplate("toast", [world](SceneObject& object) {
        Toast& toast = object.AddComponent<Toast>();
        toast.motionParent = &world->CreateObject("motion", &object);
        toast.text = &AddText(world->CreateObject("text", toast.motionParent), nullptr, 7.3f, {1, 1, 1, 1});
    });
    for (std::size_t i = 0; i < kColorNames.size(); ++i) {
        ParticleEmitter& burst =
            Child(s.world, std::string("burst ") + kColorNames[i], fxObject).AddComponent<ParticleEmitter>();
        burst.size = 0.22f;
    }
    for (std::size_t i = 0; i < kColorNames.size(); ++i) {
        fx.cubeExplosion[i] = fxObject.Children()[i]->GetComponent<ParticleEmitter>();
    }
}

// A screen rectangle whose middle sits at a place of the reference screen (0 to 1 across and up),
// counted from the screen's middle in interface units. As the canvas scales those units the way the
// camera fits the scene, the rectangle keeps its place beside the scene's objects on a screen of any
// shape, where a share of the screen's own width or height would drift off them.
RectTransform& AddRect(SceneObject& object, Vector2 place, Vector2 size) {
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchoredPosition = (place - Vector2{0.5f, 0.5f}) * UiCanvas::kReferenceSize;
    rect.size = size;
    return rect;
}

// Every control of the game, on the screen or in the world, clicks as the player uses it.
void AddClickSound(const MainScene& s, EventList<>& clicks) {
    assert(s.audio != nullptr && "the audio manager is built before the controls");
    clicks.AddSceneListener([audio = s.audio] { audio->ButtonClick(); });
}

// Makes the screen element with its rectangle a control that runs the given step when it is tapped.
void MakeTappable(const MainScene& s, SceneObject& object, std::function<void()> onClick) {
    UiButton& button = object.AddComponent<UiButton>();
    AddClickSound(s, button.onClick);
    button.onClick.AddSceneListener(std::move(onClick));
}

// A control on a screen element that runs the given step when it is tapped.
void AddButton(const MainScene& s, SceneObject& object, Vector2 place, Vector2 size,
               std::function<void()> onClick) {
    AddRect(object, place, size);
    MakeTappable(s, object, std::move(onClick));
}

// A rectangle for reading only: taps go through it.
void AddDecoration(SceneObject& object, Vector2 place, Vector2 size) {
    AddRect(object, place, size).raycastTarget = false;
}

void AddCaption(SceneObject& object, Vector2 place, Vector2 size, std::string text, Color color) {
    AddDecoration(object, place, size);
    UiText& label = object.AddComponent<UiText>();
    label.text = std::move(text);
    label.color = color;
}

// The look of a control: a rounded face and its label.
void AddFace(SceneObject& object, Color face, std::string label, Color labelColor) {
    UiImage& image = object.AddComponent<UiImage>();
    image.color = face;
    image.shape = ImageShape::RoundedRect;
    UiText& text = object.AddComponent<UiText>();
    text.text = std::move(label);
    text.color = labelColor;
}

// A control beside Play: a child of the play button, so that it comes and goes with it and follows it
// under the board. `side` is -1 for the left, 1 for the right.
SceneObject& SideButton(const MainScene& s, const char* name, SceneObject& play, float side) {
    SceneObject& button = Child(s.world, name, play);
    RectTransform& rect = button.AddComponent<RectTransform>();
    rect.size = kSideButtonSize;
    rect.anchoredPosition = {side * kSideButtonOffset, 0};
    return button;
}

void BuildDailyButton(MainScene& s, SceneObject& play) {
    SceneObject& daily = SideButton(s, "daily button", play, 1);
    GameController* game = s.game;
    MakeTappable(s, daily, [game] { game->DailyStart(); });
    AddFace(daily, s.content.scene.control, "Daily", s.content.scene.text);
}

// Left of the score while a daily game runs, as the captions on the ground are drawn.
void BuildDailyTitle(MainScene& s, SceneObject& gameplay) {
    const SceneContent& layout = s.content.scene;
    SceneObject& title = Child(s.world, "daily title", gameplay, {-3.3f, 13.5f, 0});
    AddText(Child(s.world, "daily label", title), s.groundFont, 3.2f, layout.dim).text = "Daily";
    s.ui->dailyTitle = &title;
    s.ui->dailyDate =
        &AddText(Child(s.world, "daily date", title, {0, -0.5f, 0}), s.groundFont, 3.2f, layout.text);
    title.SetActive(false);
}

// The day's best on the panel of a daily game, beside the best.
void BuildPanelDailyBest(MainScene& s, GameOver& gameOver, const Material* font) {
    const SceneContent& layout = s.content.scene;
    SceneObject& best = Child(s.world, "daily best", gameOver.Object());
    AddText(Child(s.world, "daily best label", best, {0, -0.05f, 0}), font, 4, layout.dim).text = "DAILY";
    gameOver.textDailyBest =
        &AddText(Child(s.world, "final daily best", best, {0, -0.85f, 0}), font, 8, layout.text);
    gameOver.dailyBest = &best;
    best.SetActive(false);
}

// Left of Play: sharing is for after the game, as playing again is.
void BuildShareButton(const MainScene& s, GameOver& gameOver) {
    SceneObject& share = SideButton(s, "share button", *gameOver.playButton, -1);
    MakeTappable(s, share, [&gameOver] { gameOver.Share(); });
    AddFace(share, s.content.scene.control, GameOver::kShareLabel, s.content.scene.text);
    gameOver.shareButton = &share;
}

void BuildScreens(MainScene& s) {
    const SceneContent& layout = s.content.scene;
    SceneObject& uiObject = s.world.CreateObject("UI");
    s.ui = &uiObject.AddComponent<UIController>();
    SceneObject& fade = Child(s.world, "Fade", uiObject);
    s.ui->Fade = &fade;
    s.ui->fadeAnimator = &fade.AddComponent<Animator>();
    for (std::size_t i = 0; i < layout.screens.size(); ++i) {
        const ScreenElement& element = layout.screens[i];
        SceneObject& object = s.world.CreateObject(element.name);
        UIObject& screen = object.AddComponent<UIObject>();
        screen.defautPosition = element.hidden;
        screen.showPosition = element.shown;
        screen.duration = element.duration;
        screen.motionType = element.motion;
        s.screens[i] = &screen;
        s.ui->UIObjects.push_back(&screen);
    }
    const Material* font = &s.world.CreateMaterial("font", layout.text);
    s.groundFont = &s.world.CreateMaterial("ground font", layout.text);
    auto& top = s.screens[UIController::kTopBar]->Object();
    AddText(Child(s.world, "best label", top, {0, 0.1f, 0}), s.groundFont, 3.2f, layout.dim).text = "BEST";
    s.ui->highScoreText =
        &AddText(Child(s.world, "high score", top, {0, -0.48f, 0}), s.groundFont, 5, layout.text);
    auto& gameplay = s.screens[UIController::kGameplayPanel]->Object();
    s.ui->scoreText =
        &AddText(Child(s.world, "score", gameplay, {0, 13.45f, 0}), s.groundFont, 10, layout.text);
    GameController* game = s.game;
    SceneObject& restart = Child(s.world, "restart button", gameplay, {3.4f, 0, 0});
    AddButton(s, restart, {0.72f, 0.955f}, {150, 110}, [game] { game->Restart(); });
    AddFace(restart, layout.control, "Restart", layout.text);
    SceneObject& policy = Child(s.world, "policy button", gameplay, {-3.4f, 0, 0});
    AddButton(s, policy, {0.28f, 0.955f}, {150, 110}, [game] { game->Policy(); });
    AddFace(policy, layout.control, "Privacy", layout.text);
    BuildDailyTitle(s, gameplay);
    // The play button belongs to the game-over panel: it goes when the panel goes.
    SceneObject& play = s.screens[UIController::kPlayButton]->Object();
    play.SetParent(&s.screens[UIController::kGameOverPanel]->Object(), false);
    play.AddComponent<RectTransform>().size = kPlayButtonSize;
    MakeTappable(s, play, [game] { game->GameStart(); });
    AddFace(play, layout.button, "Play", layout.text);
    BuildDailyButton(s, play);
    // Under the board: over the frame's bottom edge it would hide the board's last row and read as part
    // of the board.
    BelowSurface& below = play.AddComponent<BelowSurface>();
    below.surface = s.boardFrame;
    below.camera = s.camera;
    below.gap = kPlayButtonGap;

    UIObject& panel = *s.screens[UIController::kGameOverPanel];
    AddShape(Child(s.world, "panel back", panel.Object(), {0, 0.35f, 0.1f}), Mesh::RoundedQuad,
             {4.9f, 4.6f, 1}, Flat(s.world, "game over panel", layout.panel));
    AddText(Child(s.world, "score label", panel.Object(), {0, 2.05f, 0}), font, 4, layout.dim).text = "SCORE";
    SceneObject& bestLabel = Child(s.world, "best label", panel.Object(), {0, -0.05f, 0});
    AddText(bestLabel, font, 4, layout.dim).text = "BEST";
    GameOver& gameOver = panel.Object().AddComponent<GameOver>();
    gameOver.bestLabel = &bestLabel;
    gameOver.textScore =
        &AddText(Child(s.world, "final score", panel.Object(), {0, 1.1f, 0}), font, 12, layout.text);
    gameOver.textHiScore =
        &AddText(Child(s.world, "final high score", panel.Object(), {0, -0.85f, 0}), font, 8, layout.text);
    gameOver.playButton = &s.screens[UIController::kPlayButton]->Object();
    BuildPanelDailyBest(s, gameOver, font);
    BuildShareButton(s, gameOver);
    panel.OnStart.AddSceneListener([&gameOver] { gameOver.OnStart(); });
    panel.ShowComplete.AddSceneListener([&gameOver] { gameOver.Count(); });
}

void BuildGame(MainScene& s) {
    s.game = &s.world.CreateObject("GameController").AddComponent<GameController>();
    s.game->spawner = s.spawner;
    SceneObject& tutorialObject = s.world.CreateObject("Tutorial");
    TutorialManager& tutorial = tutorialObject.AddComponent<TutorialManager>();
    tutorial.SetEnabled(false);
    // The tutorial moves the hand: its fingertip, at the object's origin, shows the player where to drag.
    SceneObject& hand = Child(s.world, "hand", tutorialObject);
    AddShape(hand, Mesh::Hand, {1.8f, 1.8f, 1}, Flat(s.world, "hand", s.content.scene.hand));
    hand.SetActive(false);
    tutorial.hand = &hand;
    s.game->tutorial = &tutorial;
    // After the input module: the keys' pointer steps from where this frame's touch has moved the piece.
    s.world.CreateObject("Keyboard").AddComponent<KeyboardPlay>();
}

void BuildAudio(MainScene& s) {
    s.audio = &s.world.CreateObject("Audio").AddComponent<AudioManager>();
    s.audio->Clips = s.content.clips;
}

// Where a push button's caption lies on the ground: under its faces, or beside them on the left where
// there is no room below.
constexpr Vector3 kCaptionBelow{0, -0.8f, 0};
constexpr Vector3 kCaptionLeft{-1.3f, -0.02f, 0};

// An in-world push button with its On and Off faces and a caption on the ground.
ButtonGameObject& AddPushButton(const MainScene& s, SceneObject& object, const char* caption,
                                const Material* face, const Material* unlit,
                                Vector3 captionAt = kCaptionBelow) {
    World& world = s.world;
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.size = {1.1f, 1.1f, 0.4f};
    ButtonGameObject& button = object.AddComponent<ButtonGameObject>();
    button.Box = &box;
    button.fadeObject = &object;
    AddClickSound(s, button.OnClick);
    for (const char* name : {"On", "Off"}) {
        const bool on = std::string_view(name) == "On";
        SceneObject& side = Child(world, name, object);
        AddShape(side, Mesh::Disc, {0.95f, 0.95f, 1}, on ? face : unlit);
        AddText(Child(world, "state", side, {0, 0, -0.01f}), nullptr, 3.2f,
                on ? Color{0.1f, 0.1f, 0.16f, 1} : Color{1, 1, 1, 0.7f})
            .text = on ? "ON" : "OFF";
    }
    AddText(Child(world, "caption", object, captionAt), s.groundFont, 2.8f, {1, 1, 1, 0.85f}).text = caption;
    return button;
}

// The sound and light toggles sit on top elements 3 and 4, which come in with the top bar, and the
// palette toggle under the light one, in the room between the captions and the board beside the score;
// the ground and the lamp are what the light setting switches.
void BuildToggles(MainScene& s) {
    World& world = s.world;
    const Material* face = Flat(world, "toggle on", s.content.scene.text);
    const Material* unlit = Flat(world, "toggle off", s.content.scene.panel);

    SceneObject& soundObject = Child(world, "sound button", s.screens[UIController::kTopElement3]->Object());
    ButtonGameObject& soundPush = AddPushButton(s, soundObject, "Sound", face, unlit);
    SoundButton& sound = soundObject.AddComponent<SoundButton>();
    sound.On = soundObject.FindChild("On");
    sound.Off = soundObject.FindChild("Off");
    soundPush.OnClick.AddSceneListener([&sound] { sound.SoundClick(!AudioManager::EnableSound()); });
    soundPush.OnClick.AddSceneListener([&sound] { sound.Refresh(); });

    SceneObject& lightObject = Child(world, "light button", s.screens[UIController::kTopElement4]->Object());
    ButtonGameObject& lightPush = AddPushButton(s, lightObject, "Light", face, unlit);
    LightButton& light = lightObject.AddComponent<LightButton>();
    light.On = lightObject.FindChild("On");
    light.Off = lightObject.FindChild("Off");
    PrefsStore* prefs = &world.Prefs();
    lightPush.OnClick.AddSceneListener(
        [&light, prefs] { light.LightClick(!LightController::Enable(*prefs)); });
    lightPush.OnClick.AddSceneListener([&light] { light.Refresh(); });

    SceneObject& paletteObject =
        Child(world, "palette button", s.screens[UIController::kTopElement4]->Object(), {0, -1.66f, 0});
    ButtonGameObject& palettePush = AddPushButton(s, paletteObject, "Colours", face, unlit, kCaptionLeft);
    PaletteButton& palette = paletteObject.AddComponent<PaletteButton>();
    palette.On = paletteObject.FindChild("On");
    palette.Off = paletteObject.FindChild("Off");
    palettePush.OnClick.AddSceneListener(
        [&palette, prefs] { palette.PaletteClick(!Theme::ColorBlind(*prefs)); });
    palettePush.OnClick.AddSceneListener([&palette] { palette.Refresh(); });

    Material& groundMaterial = world.CreateMaterial("ground", s.content.scene.ground);
    SceneObject& ground = world.CreateObject("ground");
    ground.SetLocalPosition({0, 0, 3});
    ground.SetLocalScale({30, 30, 1});
    AddShape(ground, Mesh::Quad, Vector3::One(), &groundMaterial);
    SceneObject& lightObjectRoot = world.CreateObject("Light");
    LightController& controller = lightObjectRoot.AddComponent<LightController>();
    controller.groundMaterial = &groundMaterial;
    controller.groundTextMaterial = s.groundFont;
    controller.groundTextLightOn = s.content.scene.textOnLitGround;
    controller.groundTextLightOff = s.content.scene.text;
    controller.Lamp = &Child(world, "lamp", lightObjectRoot, {0, 9, -6});
    // A warm lamp above the board: what lights the scene while the room light is off.
    Light& lamp = controller.Lamp->AddComponent<Light>();
    lamp.intensity = 1.6f;
    lamp.range = 24;

    // The top elements come in with the top bar.
    UIObject& top = *s.screens[UIController::kTopBar];
    UIObject* left = s.screens[UIController::kTopElement3];
    UIObject* right = s.screens[UIController::kTopElement4];
    top.ShowComplete.AddSceneListener([left, right] {
        left->Show();
        right->Show();
    });
}

// The ads manager outlives the scene; a second one made by a later load removes itself at once.
void BuildAds(MainScene& s) {
    GAdsManager& manager = s.world.CreateObject("GAdsManager").AddComponent<GAdsManager>();
    ApplySettings(manager, s.content.settings);
}

// The rate-us popup at place 8: five stars, a thank-you panel and a close control. Made after every
// other control of the screen, so that it is drawn over them.
void BuildRatePopup(MainScene& s) {
    World& world = s.world;
    SceneObject& popup = s.screens[UIController::kRatePopup]->Object();
    RateUs& rate = popup.AddComponent<RateUs>();
    const SceneContent& layout = s.content.scene;
    s.ui->ratePopupShowing.AddSceneListener([](bool isClick) { RateUs::isCick = isClick; });
    s.screens[UIController::kRatePopup]->OnStart.AddSceneListener([&rate] { rate.Open(); });
    // While the card is up nothing beneath it takes a touch: the rectangle catches the taps that miss
    // the card's controls, and the box, in front of the whole scene, the presses meant for the tray's
    // pieces and the in-world toggles.
    SceneObject& backdrop = Child(world, "rate backdrop", popup);
    AddRect(backdrop, {0.5f, 0.5f}, UiCanvas::kReferenceSize);
    backdrop.AddComponent<BoxCollider>().size = {kFarBeyondTheView, kFarBeyondTheView, 0.1f};
    // The card the popup's controls sit on: made before them, so that it is drawn beneath them.
    SceneObject& card = Child(world, "rate card", popup);
    AddDecoration(card, {0.5f, 0.55f}, {820, 600});
    UiImage& cardImage = card.AddComponent<UiImage>();
    cardImage.color = layout.panel;
    cardImage.shape = ImageShape::RoundedRect;
    AddCaption(Child(world, "rate question", popup), {0.5f, 0.64f}, {780, 110}, "Enjoying octoblock?",
               layout.text);
    SceneObject& stars = Child(world, "stars", popup);
    // Spans the whole reference screen, so that the stars' places are places on the screen.
    AddDecoration(stars, {0.5f, 0.5f}, UiCanvas::kReferenceSize);
    rate.stars = &stars;
    for (int i = 1; i <= RateUs::kStarCount; ++i) {
        SceneObject& star = Child(world, "star " + std::to_string(i), stars);
        AddButton(s, star, {0.22f + 0.14f * static_cast<float>(i - 1), 0.53f}, {140, 140},
                  [&rate, i] { rate.StarClick(i); });
        UiImage& image = star.AddComponent<UiImage>();
        image.shape = ImageShape::Star;
        rate.startImage[static_cast<std::size_t>(i - 1)] = &image;
        StarButton& hover = star.AddComponent<StarButton>();
        hover.rate = &rate;
        hover.index = i;
    }
    SceneObject& thanks = Child(world, "thanks", popup);
    AddCaption(thanks, {0.5f, 0.44f}, {700, 110}, "Thank you!", layout.text);
    thanks.SetActive(false);
    rate.thanks = &thanks;
    SceneObject& close = Child(world, "rate close", popup);
    AddButton(s, close, {0.82f, 0.675f}, {100, 100}, [&rate] { rate.Close(); });
    AddFace(close, layout.control, "X", layout.text);
}

// What the tray, the board and the game tell the components above them.
void BindGame(MainScene& s) {
    GameController& game = *s.game;
    BoardController& board = *s.board;
    UIController& ui = *s.ui;
    s.spawner->picked.AddSceneListener([&game](Block& block) { game.SetSelected(&block); });
    s.spawner->dropped.AddSceneListener(
        [&game](int cellcount, BlockColor color) { game.SetBlockToBoardDone(cellcount, color); });
    s.spawner->letGo.AddSceneListener([&game] { game.ReleaseSelection(); });
    s.spawner->drew.AddSceneListener([&game](const Replay::Draw& draw) { game.RecordDraw(draw); });
    board.areaCheck = [&game](Vector2Int square) { return game.TutAreaCheck(square); };
    // The points rise over the board's empty squares in the piece's colour, lightened where that colour,
    // chosen for the cubes, would not read there.
    board.clearScored.AddSceneListener([&game, squares = s.content.scene.slot](int score, Color color) {
        game.SetScore(score, true, Lightened(color, squares, kReadableContrast), true);
    });
    board.swept.AddSceneListener([&game, &ui] {
        game.ClearSpawner();
        ui.ShowUIGameOver();
    });
    // The board comes in with every game.
    game.gameStarting.AddSceneListener([&board] {
        board.HideRoots();
        board.RootShowAnimate();
    });
    game.gameStarting.AddSceneListener([&ui] { ui.UIGameStart(); });
    game.restarting.AddSceneListener([&ui] { ui.UIRestart(); });
    game.dailyStarting.AddSceneListener([&ui](const std::string& day) { ui.ShowDaily(day); });
    game.scoreShown.AddSceneListener(
        [&ui](int old, int value, bool isRaise) { ui.SetScoreText(old, value, isRaise); });
    game.ratingDue.AddSceneListener([&ui] { ui.ShowRatePopup(false); });
    game.isActiveNetwork = [] { return GAdsManager::isActiveNetwork.load(); };
    game.fullAdDue.AddSceneListener([] {
        if (GAdsManager::Ads != nullptr) {
            GAdsManager::Ads->ShowFullAds();
        }
    });
    game.policyAsked.AddSceneListener([] {
        if (GAdsManager::Ads != nullptr) {
            GAdsManager::Ads->Policy();
        }
    });
    game.quitting.AddSceneListener([](int loseOrRestart, int score, int hiscore) {
        if (GAdsManager::Ads != nullptr) {
            GAdsManager::Ads->LogQuit(loseOrRestart, score, hiscore);
        }
    });
}

void BuildOverlay(MainScene& s) {
    SceneObject& overlay = s.world.CreateObject("Loading2");
    UiText& text = overlay.AddComponent<UiText>();
    text.color = s.content.scene.text;
    // A label: taps go through it.
    RectTransform& rect = overlay.AddComponent<RectTransform>();
    rect.size = {600, 120};
    rect.raycastTarget = false;
    overlay.AddComponent<Loading2>().loadtext = &text;
}

}  // namespace

void BuildMainScene(World& world, GameContent& content) {
    MainScene s{world, content};
    BuildCameras(s);
    BuildTheme(s);
    BuildBoard(s);
    BuildTray(s);
    BuildEffects(s);
    BuildGame(s);
    // Before the screens and the toggles, whose controls click through it.
    BuildAudio(s);
    BuildScreens(s);
    BuildToggles(s);
    BuildAds(s);
    BuildRatePopup(s);
    BuildOverlay(s);
    BindGame(s);
}

}  // namespace octo
