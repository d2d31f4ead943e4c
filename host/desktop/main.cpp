// The desktop program: everything is in host/desktop/program.cpp, so the
// tests can drive the same code.

#include <string>
#include <vector>

#include "host/desktop/program.h"

int main(int argc, char** argv) {
    return host::runProgram(std::vector<std::string>(argv + 1, argv + argc));
}
