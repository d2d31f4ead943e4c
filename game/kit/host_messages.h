#pragma once

#include <string>

namespace game {

// Every request the game makes of the host goes through here: it logs the
// request and sends its host message or messages in order.
void privateMessage(const std::string& name);

}  // namespace game
