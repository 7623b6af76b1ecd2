/*
 * Hands the arguments after the program name to cvpack::Main.
 */
#include <iostream>

#include "cvpack/CvPack.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return cvpack::Main(args, std::cout, std::cerr);
}
