// Draws a frame's draw list in the window with SDL_RenderGeometry (SDL 2.0.18 or later): sprites
// become textures once per sprite, texts are drawn from the glyph atlas, and runs of quads that
// share a texture go out in one call; in SDL's software renderer a turned sprite is drawn from a
// copy of it already turned and filtered. The scene is placed in the window through the letterbox.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backend/common/letterbox.h"
#include "runtime/scene/draw_list.h"

class SdlFonts;

class SdlSceneRenderer {
public:
  SdlSceneRenderer(SDL_Renderer* renderer, SdlFonts* fonts);
  ~SdlSceneRenderer();
  SdlSceneRenderer(const SdlSceneRenderer&) = delete;
  SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

  // Clears the window (the bars stay black) and draws the list into the letterbox.
  void Draw(const DrawList& list, const Letterbox& box);

  size_t textureCount() const { return textures_.size(); }

private:
  SDL_Texture* TextureOf(const Sprite& sprite);
  void Flush();
  // A turned sprite as the software renderer draws it: a box of w x h output pixels filled
  // with the sprite turned, tinted and filtered, made once and kept while frames show it. It is
  // drawn wherever the same quad falls the same within whole pixels.
  struct Turned {
    const Sprite* sprite;
    SDL_Color color;
    SDL_FPoint corners[4];  // the quad's corners from the box's top left
    int w, h;
    SDL_Texture* texture;
    uint64_t frame;  // the last frame that showed it
  };
  // Draws a turned quad of a whole sprite from its turned copy (SDL's software renderer draws
  // triangles with the nearest texel, so a turned edge would show steps a pixel high); false,
  // and nothing drawn, for a quad that is not turned or not a rectangle, which the caller draws
  // as triangles.
  bool DrawTurned(const Sprite& sprite, const SDL_FPoint* at, const DrawVertex* v, SDL_Color color);
  SDL_Texture* MakeTurned(const Sprite& sprite, const Turned& turned);

  SDL_Renderer* renderer_;
  SdlFonts* fonts_;
  std::unordered_map<const Sprite*, SDL_Texture*> textures_;
  bool software_ = false;  // SDL's software renderer
  SDL_Rect clip_{};        // the scene's part of the output
  std::vector<Turned> turned_;
  uint64_t frame_ = 0;  // frames drawn
  float raster_scale_ = 0;  // the letterbox scale the glyph atlas was made for
  // The batch being gathered: quads for one texture (or none).
  SDL_Texture* batch_texture_ = nullptr;
  std::vector<SDL_Vertex> batch_vertices_;
  std::vector<int> batch_indices_;
};
