#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/prefs/PrefsFileOperations.h"

namespace octo {

// Frees some space on the disk, as by deleting a file the game can do without; false when nothing is
// left to free.
using MakeRoom = std::function<bool()>;

// Whether a call failed for want of space: the disk is full, or the player's quota is used up.
bool IsFullDisk(const std::error_code& error);

// Replaces `target` as ReplaceFile does; while a step fails for want of space, makes room and writes
// again at once, before anything else can take the space freed. Without `makeRoom`, as ReplaceFile.
std::string ReplaceFileMakingRoom(const PrefsFileOperations& files, const MakeRoom& makeRoom,
                                  const std::filesystem::path& temp, const std::filesystem::path& target,
                                  std::string_view text);

}  // namespace octo
