/*
 * Lets a test put a ReviewModel into a chosen state without running the operation that would lead
 * there. Every function is static, keeps nothing of its own and hands its value to one setter of
 * the model, so whatever that setter does happens here too. No function calls a second setter, so
 * a test that needs several values to agree has to set each of them itself.
 */
#pragma once
#include "ReviewModel.h"

namespace sparvel {

// Writes state that only the model's operations write otherwise, so a test
// can put the model into the states those operations reach.
struct ReviewModelTesting {
    static void setBusy(ReviewModel& model, bool value) { model.setBusy(std::move(value)); }
    static void setBytesByKind(ReviewModel& model, BytesByKind value) { model.setBytesByKind(std::move(value)); }
    static void setCurrentLocation(ReviewModel& model, std::string value) { model.setCurrentLocation(std::move(value)); }
    static void setDeniedPaths(ReviewModel& model, std::vector<std::string> value) { model.setDeniedPaths(std::move(value)); }
    static void setGroupsByKind(ReviewModel& model, GroupsByKind value) { model.setGroupsByKind(std::move(value)); }
    static void setInaccessible(ReviewModel& model, int64_t value) { model.setInaccessible(std::move(value)); }
    static void setItems(ReviewModel& model, ReviewItemList value) { model.setItems(std::move(value)); }
    static void setItemsByID(ReviewModel& model, ItemsByID value) { model.setItemsByID(std::move(value)); }
    static void setPhase(ReviewModel& model, ReviewModel::Phase value) { model.setPhase(std::move(value)); }
    // An empty optional is passed on like any other value, so a test can also set the model back
    // to having no scanned home.
    static void setScannedHome(ReviewModel& model, std::optional<std::string> value) { model.setScannedHome(std::move(value)); }
    static void setSkippedRoots(ReviewModel& model, std::vector<std::string> value) { model.setSkippedRoots(std::move(value)); }
    static void setTimedOutFolders(ReviewModel& model, std::vector<std::string> value) { model.setTimedOutFolders(std::move(value)); }
    static void setTrashHasCleanup(ReviewModel& model, bool value) { model.setTrashHasCleanup(std::move(value)); }
};

}  // namespace sparvel
