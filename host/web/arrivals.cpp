/*
 * Passes the engine's questions about fetched files to the page's barbershopParts object.
 * UTF8ToString copies the name within the call, so the pointer from c_str() need not outlive it.
 */
#include "host/web/arrivals.h"

#include <emscripten.h>

namespace host::web {
namespace {

EM_JS(double, barbershop_arrived, (const char* scene),
      { return barbershopParts.arrived(UTF8ToString(scene)); });

EM_JS(void, barbershop_coming_up, (const char* scene),
      { barbershopParts.comingUp(UTF8ToString(scene)); });

// Any truthy answer becomes 1, anything else 0.
EM_JS(int, barbershop_has_file, (const char* file),
      { return barbershopParts.hasFile(UTF8ToString(file)) ? 1 : 0; });

}  // namespace

double PageArrivals::arrived(const std::string& scene) { return barbershop_arrived(scene.c_str()); }

void PageArrivals::comingUp(const std::string& scene) { barbershop_coming_up(scene.c_str()); }

bool PageArrivals::hasFile(const std::string& file) {
    return barbershop_has_file(file.c_str()) != 0;
}

}  // namespace host::web
