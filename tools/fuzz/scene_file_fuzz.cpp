// Fuzz target for the scene file loader: any text builds the scene or is refused with a short
// reason and builds nothing, and a scene built can be laid out and drawn (the software renderer
// turns its floats into pixels) with nothing out of range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "backend/headless/software_renderer.h"
#include "game/game_components.h"
#include "runtime/core/session.h"
#include "runtime/resources/resources.h"
#include "runtime/scene/draw_list.h"
#include "runtime/scene/scene_loader.h"
#include "runtime/scene/scene_object.h"
#include "input_limit.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  FuzzInputsUpTo(kMaxSceneBytes, argc, argv);
  // The game's own component kinds are read too; without a current runtime none of them starts.
  RegisterGameComponents();
  // The run's one session, for as long as the program runs: the assets root, and the sprites
  // decoded under it once for every input.
  static Session run;
  Resources::SetRoot(NUMPATH_SOURCE_DIR "/assets");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SceneObject root("root");
  SceneLoadResult result = LoadScene(std::string_view(reinterpret_cast<const char*>(data), size), root);
  if (!result) {
    if (result.error().empty() || result.error().size() > 600 || !root.children().empty()) std::abort();
    return 0;
  }
  DrawList list;
  list.Build(root);
  SoftwareRenderer renderer(36, 64, {720, 1280});
  renderer.Clear({0, 0, 0, 1});
  renderer.Draw(list, nullptr);
  return 0;
}
