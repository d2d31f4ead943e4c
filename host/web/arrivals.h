#pragma once
// The game's files as the page fetches them in parts (site/parts.js): what
// a scene needs, and whether a file, has come.

#include <string>

#include "engine/services.h"

namespace host::web {

class PageArrivals final : public engine::Arrivals {
public:
    double arrived(const std::string& scene) override;
    void comingUp(const std::string& scene) override;
    bool hasFile(const std::string& file) override;
};

}  // namespace host::web
