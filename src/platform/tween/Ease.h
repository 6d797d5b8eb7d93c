#pragma once

namespace octo {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// Maps a tween's progress from 0 to 1 onto its eased progress; 0 and 1 map onto themselves.
float Evaluate(Ease ease, float t);

}  // namespace octo
