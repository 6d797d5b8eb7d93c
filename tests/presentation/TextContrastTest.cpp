#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "flow/PlayKit.h"
#include "pieces/FXManager.h"
#include "pieces/Toast.h"
#include "platform/ads/BannerLayout.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/FrameMesh.h"
#include "platform/render/Screen.h"
#include "platform/render/Text3D.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiText.h"
#include "presentation/LightController.h"
#include "presentation/UIController.h"
#include "presentation/UIObject.h"
#include "support/GameWorld.h"

namespace octo {
namespace {

using test::BoardOf;
using test::GameWorld;
using test::SavedGame;

// A see-through colour laid over another, as the GPU blends them.
Color Over(Color top, Color under) {
    return Color::Lerp(under, {top.r, top.g, top.b, 1}, top.a);
}

// A corner of a triangle of the frame, on the screen in pixels (y up).
struct Corner {
    Vector2 pixel;
    Color color;
    float u = 0;
    float v = 0;
};

struct Triangle {
    std::array<Corner, 3> corners;
    // Samples the font's part of the atlas: a piece of a text.
    bool glyph = false;
    // Drawn with the interface rather than in the scene.
    bool overlay = false;
};

// One glyph of a frame: where its middle lies, the colour it is drawn in, and the colour that
// everything drawn before it leaves there.
struct GlyphSeen {
    Vector2 pixel;
    Color text;
    Color behind;
    // Drawn with the interface rather than in the scene.
    bool overlay = false;
};

// Reads a frame back the way the GPU draws it: its triangles in order, blended over its background.
class FrameReader {
public:
    FrameReader() : atlas_(FontAtlas::Load(OCTO_FONT_FILE, 48)) {}

    const FontAtlas& Font() const { return atlas_.Font(); }

    std::vector<GlyphSeen> Glyphs(World& world) {
        frame_.Build(world, atlas_);
        const Screen& screen = world.Service<Screen>();
        screen_ = {static_cast<float>(screen.width), static_cast<float>(screen.height)};
        triangles_.clear();
        Add(frame_.Scene(), frame_.WorldToClip(), false);
        Add(frame_.Interface(), frame_.OverlayToClip(), true);
        std::vector<GlyphSeen> glyphs;
        for (std::size_t i = 0; i < triangles_.size(); ++i) {
            if (!triangles_[i].glyph) {
                continue;
            }
            // A glyph is a rectangle of two triangles; the first one's corners 0 and 2 are opposite.
            const auto& c = triangles_[i].corners;
            const Vector2 middle = (c[0].pixel + c[2].pixel) * 0.5f;
            if (middle.x >= 0 && middle.y >= 0 && middle.x <= screen_.x && middle.y <= screen_.y) {
                glyphs.push_back({middle, c[0].color, Behind(middle, i), triangles_[i].overlay});
            }
            ++i;
        }
        return glyphs;
    }

private:
    void Add(std::span<const DrawRun> runs, const ClipMatrix& m, bool overlay) {
        const float fontBottom =
            static_cast<float>(atlas_.Font().Height()) / static_cast<float>(atlas_.Height());
        for (const DrawRun& run : runs) {
            for (std::size_t first = run.range.first; first < run.range.first + run.range.count; first += 3) {
                Triangle triangle;
                triangle.glyph = true;
                triangle.overlay = overlay;
                for (std::size_t k = 0; k < 3; ++k) {
                    const DrawVertex& d = frame_.Vertices()[first + k];
                    const float w = m[3] * d.x + m[7] * d.y + m[11] * d.z + m[15];
                    const Vector2 ndc{(m[0] * d.x + m[4] * d.y + m[8] * d.z + m[12]) / w,
                                      (m[1] * d.x + m[5] * d.y + m[9] * d.z + m[13]) / w};
                    triangle.corners[k] = {{(ndc.x + 1) * 0.5f * screen_.x, (ndc.y + 1) * 0.5f * screen_.y},
                                           {d.r / 255.0f, d.g / 255.0f, d.b / 255.0f, d.a / 255.0f},
                                           d.u,
                                           d.v};
                    triangle.glyph = triangle.glyph && d.v < fontBottom;
                }
                triangles_.push_back(triangle);
            }
        }
    }

    // What the triangles before `end` that are not text leave at the point.
    Color Behind(Vector2 p, std::size_t end) const {
        Color seen = frame_.Background();
        for (std::size_t i = 0; i < end; ++i) {
            const Triangle& t = triangles_[i];
            if (t.glyph) {
                continue;
            }
            const auto& c = t.corners;
            const Vector2 e1 = c[1].pixel - c[0].pixel;
            const Vector2 e2 = c[2].pixel - c[0].pixel;
            const Vector2 d = p - c[0].pixel;
            const float area = e1.x * e2.y - e1.y * e2.x;
            if (area == 0) {
                continue;
            }
            const float b1 = (d.x * e2.y - d.y * e2.x) / area;
            const float b2 = (e1.x * d.y - e1.y * d.x) / area;
            const float b0 = 1 - b1 - b2;
            if (b0 < 0 || b1 < 0 || b2 < 0) {
                continue;
            }
            Color color{0, 0, 0, 0};
            float u = 0;
            float v = 0;
            for (std::size_t k = 0; k < 3; ++k) {
                const float weight = k == 0 ? b0 : k == 1 ? b1 : b2;
                color.r += c[k].color.r * weight;
                color.g += c[k].color.g * weight;
                color.b += c[k].color.b * weight;
                color.a += c[k].color.a * weight;
                u += c[k].u * weight;
                v += c[k].v * weight;
            }
            color.a *= Coverage(u, v);
            seen = Over(color, seen);
        }
        return seen;
    }

    float Coverage(float u, float v) const {
        const int x =
            std::clamp(static_cast<int>(u * static_cast<float>(atlas_.Width())), 0, atlas_.Width() - 1);
        const int y =
            std::clamp(static_cast<int>(v * static_cast<float>(atlas_.Height())), 0, atlas_.Height() - 1);
        return atlas_.Pixels()[static_cast<std::size_t>(y * atlas_.Width() + x)] / 255.0f;
    }

    TextureAtlas atlas_;
    FrameMesh frame_;
    Vector2 screen_;
    std::vector<Triangle> triangles_;
};

std::string Hex(Color c) {
    char out[16];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return out;
}

struct Worst {
    float ratio = 21;
    Color text;
    Color behind;
};

// The lowest contrast of each text over the moments looked at, text by text.
class ContrastLog {
public:
    explicit ContrastLog(GameWorld& w) : world_(w.session.world) {}

    // Every text on the screen now, or only the one given.
    void Look(const std::string& moment, const Component* only = nullptr) {
        const std::vector<Rect> banners = Banners();
        for (const GlyphSeen& glyph : reader_.Glyphs(world_)) {
            // The banners show the ad network's creatives, not the game's texts.
            if (std::any_of(banners.begin(), banners.end(),
                            [&glyph](const Rect& banner) { return banner.Contains(glyph.pixel); })) {
                continue;
            }
            const Component* owner = glyph.overlay ? Label(glyph.pixel) : SceneText(glyph.pixel);
            if (only != nullptr && owner != only) {
                continue;
            }
            const Color shown = Over(glyph.text, glyph.behind);
            const float ratio = ContrastRatio(shown, glyph.behind);
            Worst& worst = worst_[moment + ": " + Name(owner)];
            if (ratio < worst.ratio) {
                worst = {ratio, shown, glyph.behind};
            }
        }
    }

    // Whether a text of that object's name was looked at, at that moment.
    bool Saw(const std::string& moment, const std::string& object) const {
        return std::any_of(worst_.begin(), worst_.end(), [&](const auto& entry) {
            return entry.first.rfind(moment + ": " + object + " \"", 0) == 0;
        });
    }

    void ExpectAtLeast(float ratio) const {
        EXPECT_FALSE(worst_.empty());
        for (const auto& [text, worst] : worst_) {
            EXPECT_GE(worst.ratio, ratio) << text << ": " << Hex(worst.text) << " on " << Hex(worst.behind);
        }
    }

private:
    std::vector<Rect> Banners() const {
        const Screen& screen = world_.Service<Screen>();
        std::vector<Rect> rects;
        world_.Service<LocalAdNetwork>().ForEachBanner([&](const LocalBanner& banner) {
            if (banner.Visible()) {
                rects.push_back(BannerRect(banner.size, banner.position, screen));
            }
        });
        return rects;
    }

    // The interface label whose rectangle holds the point.
    const Component* Label(Vector2 pixel) const {
        const UiText* found = nullptr;
        for (const RectTransform* rect : world_.Service<UiCanvas>().Rects()) {
            const UiText* label = rect->Object().GetComponent<UiText>();
            if (label != nullptr && label->IsActiveAndEnabled() && rect->ScreenRect().Contains(pixel)) {
                found = label;
            }
        }
        return found;
    }

    // The text of the scene whose line, as the frame lays it out, covers the point on the screen.
    const Component* SceneText(Vector2 pixel) const {
        const Camera& camera = *Camera::Main(world_);
        const FontAtlas& font = reader_.Font();
        for (const Text3D* text : world_.Service<DrawList>().texts) {
            if (!text->IsActiveAndEnabled() || text->text.empty()) {
                continue;
            }
            const TextExtent extent = font.Measure(text->text);
            const float scale = text->fontSize * Text3D::kUnitsPerPoint / font.LineAdvance();
            const Matrix4x4 m = text->Object().LocalToWorld();
            const Vector3 across = m.MultiplyVector({extent.width * scale * 0.5f, 0, 0});
            const Vector3 up = m.MultiplyVector({0, extent.height * scale * 0.5f, 0});
            const Vector3 low = camera.WorldToScreenPoint(m.Translation() - across - up);
            const Vector3 high = camera.WorldToScreenPoint(m.Translation() + across + up);
            if (pixel.x >= low.x && pixel.x <= high.x && pixel.y >= low.y && pixel.y <= high.y) {
                return text;
            }
        }
        return nullptr;
    }

    static std::string Name(const Component* owner) {
        if (owner == nullptr) {
            return "?";
        }
        const auto* text = dynamic_cast<const Text3D*>(owner);
        const std::string& words = text != nullptr ? text->text : static_cast<const UiText*>(owner)->text;
        return owner->Object().Name() + " \"" + words + "\"";
    }

    World& world_;
    FrameReader reader_;
    std::map<std::string, Worst> worst_;
};

UIObject& At(UIController::Place place) {
    return *UIController::ui->UIObjects[place];
}

// At rest on screen: shown and not moving.
bool In(UIController::Place place) {
    return At(place).Object().ActiveSelf() && At(place).isReady() &&
           At(place).Object().Position() == At(place).showPosition;
}

struct Theme {
    const char* name;
    int lightSetting;
    // The score toasts take the cube colours of the palette on show.
    int paletteSetting;
};

// The least contrast at which a text reads with ease, as WCAG asks of body text.
constexpr float kReadable = 4.5f;

// The stored text with one more integer.
std::string WithInt(std::string stored, const std::string& key, int value) {
    const std::string ints = "\"ints\":{";
    stored.insert(stored.find(ints) + ints.size(), "\"" + key + "\":" + std::to_string(value) + ",");
    return stored;
}

class TextContrast : public ::testing::TestWithParam<Theme> {
protected:
    static std::string WithSettings(const std::string& stored) {
        return WithInt(WithInt(stored, std::string(LightController::KEY_LIGHT), GetParam().lightSetting),
                       std::string(octo::Theme::KEY_PALETTE), GetParam().paletteSetting);
    }
};

// The stored text with one more string.
std::string WithString(std::string stored, const std::string& key, const std::string& value) {
    const std::string strings = "\"strings\":{";
    stored.insert(stored.find(strings) + strings.size(), "\"" + key + "\":\"" + value + "\",");
    return stored;
}

// The loading screens, the rating prompt that a game opens with after more than five games ended and
// its thanks, the play screen with sound on and off, and the panel of the game lost; the game is a
// daily one, so that its title and its panel's daily best show too.
TEST_P(TextContrast, EveryScreenOfAGame) {
    GameWorld w{1, WithSettings(WithString(
                       WithInt(SavedGame(98, test::kCheckerboard, test::kCubeAndDomino), "lose-count-", 6),
                       "save-daily-", "2027-01-01"))};
    ContrastLog log(w);
    w.session.Start();
    w.Frames(10);
    log.Look("loading");
    // The board scene's first frame lays its screens out.
    ASSERT_TRUE(w.RunUntil([] { return UIController::ui != nullptr; }));
    w.Frames(1);
    log.Look("loading the board");
    // A banner has come by the time the board is in: the first game opens with the prompt.
    ASSERT_TRUE(w.RunUntil([] { return In(UIController::kRatePopup); }));
    log.Look("rating");
    ASSERT_TRUE(w.touch.Tap("star 5"));
    w.Seconds(0.5f);
    log.Look("rated");
    ASSERT_TRUE(w.touch.Tap("rate close"));
    w.WaitForPlay();
    w.Seconds(1);
    log.Look("playing");
    ASSERT_TRUE(w.touch.Tap("sound button"));
    w.Seconds(0.5f);
    log.Look("sound off");
    w.Place(0, {0, 0});
    ASSERT_TRUE(w.RunUntil([] { return At(UIController::kPlayButton).Object().ActiveInHierarchy(); }));
    log.Look("game over");
    for (const char* title : {"daily label", "daily date"}) {
        EXPECT_TRUE(log.Saw("playing", title)) << title;
    }
    for (const char* panel : {"daily best label", "final daily best", "daily button"}) {
        EXPECT_TRUE(log.Saw("game over", panel)) << panel;
    }
    log.ExpectAtLeast(kReadable);
}

struct Clears {
    const char* name;
    std::vector<std::string> board;
    std::string tray;
    std::vector<std::pair<int, Vector2Int>> drops;
};

// A cube of each colour completes a row; columns of 2, 3 and 5 clear as many rows at once.
const std::vector<Clears> kClears = {
    {"RedYellowBlue",
     {".1111111", ".1111111", ".1111111"},
     "1,0,0,1,1,1|1,0,0,1,1,2|1,0,0,1,1,3|",
     {{0, {0, 0}}, {1, {0, 1}}, {2, {0, 2}}}},
    {"GreenPurpleLightBlue",
     {".1111111", ".1111111", ".1111111"},
     "1,0,0,1,1,4|1,0,0,1,1,5|1,0,0,1,1,6|",
     {{0, {0, 0}}, {1, {0, 1}}, {2, {0, 2}}}},
    {"PinkTwoAndGreyThree",
     {"1.111111", "1.111111", "1.111111", ".1111111", ".1111111"},
     "2,0,0,0,1,1,2,7|3,0,0,0,1,0,2,1,3,8|0|",
     {{0, {0, 0}}, {1, {1, 2}}}},
    {"Five",
     {".1111111", ".1111111", ".1111111", ".1111111", ".1111111"},
     test::TrayOf("0", test::kGreenColumnOf5, "0"),
     {{1, {0, 0}}}},
};

// Each score toast and praise word as it comes in, over the board.
TEST_P(TextContrast, EveryToast) {
    for (const Clears& c : kClears) {
        SCOPED_TRACE(c.name);
        GameWorld w{1, WithSettings(SavedGame(10, BoardOf(c.board), c.tray))};
        ContrastLog log(w);
        w.StartGame();
        for (const auto& [slot, square] : c.drops) {
            w.Place(slot, square);
            int started = 0;
            for (int frame = 0; frame < 90; ++frame) {
                std::vector<Toast*>& queued = FXManager::manager->PushList;
                Toast* next = queued.empty() ? nullptr : queued.front();
                w.Frames(1);
                // Looked at as it comes in, before it fades.
                if (next != nullptr && next->Object().ActiveSelf()) {
                    log.Look(c.name, next->text);
                    ++started;
                }
            }
            EXPECT_GT(started, 0) << "a toast for the drop at " << square.x << ", " << square.y;
        }
        log.ExpectAtLeast(kReadable);
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, TextContrast,
                         ::testing::Values(Theme{"LightOn", 0, 0}, Theme{"LightOff", 1, 0},
                                           Theme{"LightOnColourBlind", 0, 1},
                                           Theme{"LightOffColourBlind", 1, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace octo
