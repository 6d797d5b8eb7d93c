#pragma once

namespace octo {

class SceneObject;

// An in-world toggle shows exactly one of its two faces: On while its setting is on, Off otherwise.
// Either may be missing.
void ShowToggleFace(SceneObject* on, SceneObject* off, bool value);

}  // namespace octo
