#pragma once

class QPen;
class Scene;

namespace Bench {
// Draws strokes of a heavily used page on the scene through its undo stack, as the pen would: each
// wanders across the page as a hand would, with 300 points, one below the other.
void drawWaveStrokes(Scene *scene, int strokes, const QPen &pen);
} // namespace Bench
