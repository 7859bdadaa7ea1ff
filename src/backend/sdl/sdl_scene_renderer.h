// Draws a frame's draw list in the window with SDL_RenderGeometry (SDL 2.0.18 or later): sprites
// become textures once per sprite, texts are drawn from the glyph atlas, and runs of quads that
// share a texture go out in one call. The scene is placed in the window through the letterbox.
#pragma once

#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "backend/common/letterbox.h"
#include "runtime/scene/draw_list.h"

class SdlFonts;

class SdlSceneRenderer {
public:
  SdlSceneRenderer(SDL_Renderer* renderer, SdlFonts* fonts) : renderer_(renderer), fonts_(fonts) {}
  ~SdlSceneRenderer();
  SdlSceneRenderer(const SdlSceneRenderer&) = delete;
  SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

  // Clears the window (the bars stay black) and draws the list into the letterbox.
  void Draw(const DrawList& list, const Letterbox& box);

  size_t textureCount() const { return textures_.size(); }

private:
  SDL_Texture* TextureOf(const Sprite& sprite);
  void Flush();

  SDL_Renderer* renderer_;
  SdlFonts* fonts_;
  std::unordered_map<const Sprite*, SDL_Texture*> textures_;
  float raster_scale_ = 0;  // the letterbox scale the glyph atlas was made for
  // The batch being gathered: quads for one texture (or none).
  SDL_Texture* batch_texture_ = nullptr;
  std::vector<SDL_Vertex> batch_vertices_;
  std::vector<int> batch_indices_;
};
