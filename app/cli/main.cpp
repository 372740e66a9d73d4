#include "cli/QuarixCli.h"
#include "platform/ExecutablePath.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        words.emplace_back(argv[i]);
    }
    // Start-up reads its configuration beside the executable as the system reports it,
    // not as it was typed.
    return quarix::cli::RunQuarixCli(words, quarix::RunningExecutablePath(), std::cout, std::cerr);
}
