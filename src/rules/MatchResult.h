#pragma once

#include <cstdint>

#include "platform/core/Vector.h"

namespace octo {

class SceneObject;

enum class Result : std::int32_t { None = 0, Row = 1, Column = 2 };

// One line that the held piece would complete.
struct MatchResult {
    MatchResult(Result kind, Vector2Int square) : result(kind), coordinate(square) {}

    Result result;
    // The square of the piece's first cell on the line: a row's y or a column's x, and where along
    // the line the clearing ripple starts.
    Vector2Int coordinate;
    // The highlight laid over the line while the drag previews it.
    SceneObject* fx = nullptr;
};

}  // namespace octo
