#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

class Button;
class Engine;
class Node;
class Label;

// Screen elements that the platform itself puts over the game (a store's sheet, a notice), built
// in code rather than from content. Positions are offsets from the parent's centre, in overlay
// pixels.
namespace ScreenParts {
Node* Element(Engine& engine, const char* name, Node* parent, glm::vec2 at, glm::vec2 size);
Label* Text(Engine& engine, const char* name, Node* parent, glm::vec2 at, const std::string& text, float size);
// A full-screen root above every canvas of the game that takes the taps meant for the game and
// survives scene loads.
Node* Cover(Engine& engine, const char* name, int drawOrder);
// A coloured 300 x 110 button with a white label (its name unless `label` is given).
Button* TextButton(Engine& engine, const char* name, Node* parent, glm::vec2 at, glm::vec4 colour,
                   const std::string& label = {}, float textSize = 44.0f);
}  // namespace ScreenParts

// A message the player reads and closes with OK, above the game. Returns its root.
Node* ShowNotice(Engine& engine, const std::string& text);

}  // namespace platform
