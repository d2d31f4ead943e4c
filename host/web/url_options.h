#pragma once
// The page's URL parameters as the desktop's command-line options:
//   ?scene=NAME  --scene NAME
//   &set=K=V     --set K=V (repeatable)
//   &trace       --trace (to the console)
// Each parameter is checked on its own by the desktop's own parser; one
// that is unknown or bad is reported and left out, the rest still apply.

#include <functional>
#include <string>
#include <vector>

#include "host/common/command_line.h"

namespace host::web {

struct UrlParameter {
    std::string key;
    std::string value;
};

CommandLine optionsFromUrl(const std::vector<UrlParameter>& parameters,
                           const std::vector<std::string>& sceneNames, const std::string& tracePath,
                           const std::function<void(const std::string&)>& report);

// Reads "LENGTH:TEXT" pieces, key and value in turn (LENGTH in bytes).
std::vector<UrlParameter> splitParameters(const std::string& packed);

}  // namespace host::web
