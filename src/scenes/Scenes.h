#pragma once

#include <string_view>

namespace octo {

class World;
struct GameContent;

constexpr std::string_view kLoadingScene = "Loading";
constexpr std::string_view kMainScene = "Main";

// Makes the two scenes known to the world's scene manager, built from the content, which must outlive
// the world.
void RegisterScenes(World& world, GameContent& content);

void BuildLoadingScene(World& world);
void BuildMainScene(World& world, GameContent& content);

}  // namespace octo
