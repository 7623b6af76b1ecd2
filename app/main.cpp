/*
 * Parses the words after the program name, exits with 2 on a bad one, otherwise returns
 * RunClient's status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "Host.h"
#include "Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "cvclient: %s\n", error.c_str());
        return 2;
    }
    return app::RunClient(*options);
}
