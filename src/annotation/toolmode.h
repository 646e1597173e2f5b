#pragma once

// The current tool of a view and of each of its scenes. Any other value is kept as it is: the view then
// keeps its cursor and the scene draws nothing, so the type stays a plain int.
using ToolMode = int;

namespace Tool {
enum : int {
    Arrow = 0,
    Hand = 1,
    Eraser = 2,
    Highlight = 3,
    Draw = 4,
    Line = 5,
    Rectangle = 6,
    Ellipse = 7,
    Triangle = 8,
    Curtain = 9,
    File = 10,
    Image = 11,
    Audio = 12,
    Video = 13,
    Youtube = 14,
    Url = 15,
    Last = Url
};
} // namespace Tool
