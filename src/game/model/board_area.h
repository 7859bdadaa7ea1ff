// The board's geometry in the node container's local units: the area nodes must stay inside and
// the node template's size at scale 100. The scene lays out the container and the node template
// to these figures, and the level tool checks every shipped board against them.
#pragma once

namespace BoardArea {
constexpr int kMinX = -320;
constexpr int kMaxX = 320;
constexpr int kMinY = -450;
constexpr int kMaxY = 450;
// The node template's width and height at scale 100 (a level's scale is a percentage of it).
constexpr int kNodeSize = 100;
// The smallest scale a shipped board is laid out at, in percent. Below it a node's sign and
// number, and a start or end node's title, are drawn under 12 CSS pixels on a phone 360 pixels
// wide; the level tool refuses a board laid out smaller.
constexpr int kSmallestScale = 80;
}  // namespace BoardArea
