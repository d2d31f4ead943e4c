/*
 * Turns recorded engine events into prefixed lines and writes them, like the program's own errors,
 * to the given stream. An event that yields an empty line prints nothing at all.
 */
#include "host/common/host_output.h"

namespace host {

std::string describeEvent(const engine::CoreEvent& event) {
    if (event.type == "log") return "barbershop [log] " + event.name;
    if (event.type == "host") return "barbershop [host] " + event.name;
    return {};
}

void printEvent(const engine::CoreEvent& event, std::FILE* out) {
    std::string line = describeEvent(event);
    if (line.empty()) return;
    line += '\n';
    std::fputs(line.c_str(), out);
}

void printError(const std::string& message, std::FILE* out) {
    std::string line = "barbershop: " + message + "\n";
    std::fputs(line.c_str(), out);
}

}  // namespace host
