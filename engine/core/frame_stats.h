#pragma once
// The frame statistics in the bottom-left corner: frames a second and the
// nodes drawn, as seven-bar digits (no font needed).

#include <cstddef>

#include "engine/backend/renderer.h"

namespace engine {

void drawFrameStats(Renderer& renderer, double lastFrameSeconds, std::size_t drawnNodes);

}  // namespace engine
