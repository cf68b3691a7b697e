// sparvel-trash-helper: counts or empties the user's trashes for the
// application, which starts it as `sparvel-trash-helper -e <script>` with one
// of the two script texts it also uses elsewhere. The count goes to standard
// output; a failure is one line on standard error and a non-zero status.
#include <cstdio>
#include <string_view>
#include <variant>

#include "HomeFolder.h"
#include "TrashDirectories.h"
#include "TrashEmptying.h"
#include "TrashScripts.h"

namespace {

constexpr int failureStatus = 1;
constexpr int usageStatus = 2;

int fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return failureStatus;
}

int countTrash() {
    const auto counted = sparvel::TrashEmptying::countItems(sparvel::usableTrashDirectories(sparvel::homeDirectory()));
    if (const auto* failure = std::get_if<sparvel::TrashEmptying::Failure>(&counted)) return fail(failure->message);
    std::printf("%lld\n", static_cast<long long>(std::get<int64_t>(counted)));
    return std::fflush(stdout) == 0 ? 0 : failureStatus;
}

int emptyTrash() {
    const auto trashes = sparvel::usableTrashDirectories(sparvel::homeDirectory());
    if (const auto failure = sparvel::TrashEmptying::emptyAll(trashes)) return fail(failure->message);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string_view(argv[1]) != "-e") {
        std::fprintf(stderr, "usage: %s -e SCRIPT\n", argc > 0 ? argv[0] : "sparvel-trash-helper");
        return usageStatus;
    }
    const std::string_view script = argv[2];
    if (script == sparvel::trashCountScript) return countTrash();
    if (script == sparvel::trashEmptyScript) return emptyTrash();
    std::fprintf(stderr, "Unknown script: %s\n", argv[2]);
    return usageStatus;
}
