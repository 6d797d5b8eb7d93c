/*
 * Computes eased progress without clamping t; the two halves of InOutQuad meet at 0.5 when t is
 * 0.5.
 */
#include "platform/tween/Ease.h"

namespace octo {

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

}  // namespace octo
