// sparvel-bench-tree: writes a synthetic home folder for the benchmark.
//   sparvel-bench-tree [--files N] [--seed S] [--threads T] [--sparse] HOME
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TreeGenerator.h"

namespace {

// Returns the exit status for a bad command line, so main can print the text and leave in one
// statement.
int usage() {
    std::fprintf(stderr, "usage: sparvel-bench-tree [--files N] [--seed S] [--threads T] [--sparse] HOME\n"
                         "HOME must not exist or be an empty folder.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sparvel::bench::TreeShape shape;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        // An option that comes last has no value to take; it then matches no branch, since it
        // starts with a dash, and ends in the usage text.
        const bool hasValue = index + 1 < argc;
        if (argument == "--files" && hasValue) shape.files = std::atoll(argv[++index]);
        else if (argument == "--seed" && hasValue) shape.seed = std::strtoull(argv[++index], nullptr, 10);
        else if (argument == "--threads" && hasValue) shape.threads = static_cast<unsigned>(std::atoi(argv[++index]));
        else if (argument == "--sparse") shape.sparse = true;
        else if (!argument.empty() && argument[0] != '-' && shape.home.empty()) shape.home = argument;
        else return usage();
    }
    // atoll gives 0 for text that is not a number, so "--files abc" stops here.
    if (shape.home.empty() || shape.files <= 0) return usage();

    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const auto summary = sparvel::bench::generateTree(shape, error);
    // Status 1 marks a failed generation, apart from the 2 of a bad command line.
    if (!summary) {
        std::fprintf(stderr, "sparvel-bench-tree: %s\n", error.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The size is in decimal gigabytes: 2,500,000,000 bytes print as 2.50 GB.
    std::printf("generated %s in %.1f s: %lld files in %lld folders, %.2f GB; %lld sets of %lld identical files, "
                "%lld near-identical pairs, %lld version groups\n",
                shape.home.c_str(), seconds, static_cast<long long>(summary->files),
                static_cast<long long>(summary->folders), summary->logicalBytes / 1e9,
                static_cast<long long>(summary->duplicateSets), static_cast<long long>(summary->duplicateFiles),
                static_cast<long long>(summary->nearIdenticalPairs), static_cast<long long>(summary->versionGroups));
    return 0;
}
