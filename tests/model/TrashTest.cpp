/*
 * Checks how the Trash is counted and emptied, through ReviewModel and through TrashCleanup alone,
 * with a small shell script answering in place of the real one. A test first creates a
 * StandInRunner, which installs its script through a static setter on TrashEmptier, then builds a
 * model, sets its starting flags and starts a request. Results arrive through callbacks, so the
 * tests spin the event loop with waitFor before reading the notice, the count to confirm and the
 * flags. A capacity reader supplied by the test makes the freed space predictable.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include "ModelFixture.h"
#include "ReviewModel.h"
#include "ReviewModelTesting.h"
#include "TrashCleanup.h"
#include "TrashEmptier.h"

using namespace sparvel;
using namespace sparvel::testing;

namespace {

const std::string notAllowedText =
    "Sparvel isn\u2019t allowed to ask Finder to empty the Trash. Turn it on in System Settings \u203A Privacy & "
    "Security \u203A Automation.";

// A stand-in for the script runner: answers the count script with `countAnswer`
// and the empty script with `emptyAnswer` (shell lines).
class StandInRunner {
public:
    // The installed path is static state, so the runner must exist before a request starts and
    // stay alive until its callback has come. A second runner alive at the same time would replace
    // the first.
    StandInRunner(const std::string& countAnswer, const std::string& emptyAnswer) {
        // The script looks at its second argument only. The count pattern comes first, so text
        // containing both words gets the count answer, and text with neither prints nothing and
        // exits with 0.
        std::string script =
            "#!/bin/sh\ncase \"$2\" in\n*count*)\n" + countAnswer + "\n;;\n*empty*)\n" + emptyAnswer + "\n;;\nesac\n";
        std::string path = tree_.writeText("runner.sh", script);
        tree_.chmod("runner.sh", 0755);
        TrashEmptier::setScriptRunnerForTesting(path);
    }
    // The body runs before tree_ is destroyed, so the setting stops naming this script while the
    // script's tree still exists.
    ~StandInRunner() { TrashEmptier::setScriptRunnerForTesting(""); }

private:
    FixtureTree tree_;
};

// ASSERT_TRUE leaves only this helper when the wait times out; the calling test goes on to its own
// checks.
void requestAndWait(ReviewModel& model) {
    bool finished = false;
    model.requestEmptyTrash([&finished] { finished = true; });
    ASSERT_TRUE(waitFor([&] { return finished; }));
}

void emptyAndWait(ReviewModel& model) {
    bool finished = false;
    model.emptyTrash([&finished] { finished = true; });
    ASSERT_TRUE(waitFor([&] { return finished; }));
}

}  // namespace

TEST(TrashTest, CountingAsksForConfirmationOrReports) {
    struct Case {
        const char* name;
        std::string countAnswer;
        std::optional<int64_t> confirm;
        std::optional<std::string> notice;
        bool cleanupAfter;
    };
    std::vector<Case> cases = {
        {"empty", "echo 0", std::nullopt, "The Trash is already empty.", false},
        {"twelve", "echo 12", 12, std::nullopt, true},
        {"failure with a message", "echo 'Finder got an error.' >&2; exit 1", std::nullopt,
         "The Trash couldn\u2019t be emptied. Finder got an error.", true},
        {"failure without a message", "exit 1", std::nullopt,
         "The Trash couldn\u2019t be emptied. Finder didn\u2019t respond.", true},
        {"not allowed", "echo 'Not authorized to send Apple events to Finder. (-1743)' >&2; exit 1", std::nullopt,
         notAllowedText, true},
    };
    for (const Case& c : cases) {
        StandInRunner runner(c.countAnswer, "exit 0");
        ReviewModel model;
        // Starting from true makes both outcomes visible: an empty Trash must clear the flag,
        // while a count of 12 or a failed count must leave it set.
        ReviewModelTesting::setTrashHasCleanup(model, true);
        requestAndWait(model);
        EXPECT_EQ(model.trashToConfirm(), c.confirm) << c.name;
        EXPECT_EQ(model.notice(), c.notice) << c.name;
        EXPECT_EQ(model.trashHasCleanup(), c.cleanupAfter) << c.name;
        EXPECT_FALSE(model.emptyingTrash());
    }
}

TEST(TrashTest, EmptyingReportsTheSpaceThatCameBack) {
    struct Case {
        const char* name;
        std::optional<int64_t> before, after;
        std::string notice;
    };
    // Space is reported only when both readings are known and the second is larger. For "grew",
    // 3,001,000 - 1,000 = 3,000,000 bytes, which reads as 3 MB in decimal units.
    std::vector<Case> cases = {
        {"grew", 1'000, 3'001'000, "Emptied the Trash and freed up 3 MB."},
        {"shrank", 5'000, 4'000, "Emptied the Trash."},
        {"unchanged", 5'000, 5'000, "Emptied the Trash."},
        {"unknown before", std::nullopt, 4'000, "Emptied the Trash."},
        {"unknown after", 4'000, std::nullopt, "Emptied the Trash."},
    };
    StandInRunner runner("echo 3", "exit 0");
    for (const Case& c : cases) {
        ReviewModel model;
        int reads = 0;
        // The first call answers with the reading before emptying and later calls with the one
        // after, so the result depends on the order of the model's reads.
        model.setCapacityReaderForTesting([&] { return ++reads == 1 ? c.before : c.after; });
        ReviewModelTesting::setTrashHasCleanup(model, true);
        // A pending confirmation is set up so that the check below proves emptying clears it.
        model.setTrashToConfirm(3);
        QSignalSpy emptying(&model, &ReviewModel::emptyingTrashChanged);

        emptyAndWait(model);

        EXPECT_EQ(model.notice(), c.notice) << c.name;
        // Two reads are expected even when the first gives no value, so an unknown start must not
        // skip the second.
        EXPECT_EQ(reads, 2) << c.name;
        EXPECT_FALSE(model.trashToConfirm());
        EXPECT_FALSE(model.trashHasCleanup());
        EXPECT_FALSE(model.emptyingTrash());
        // One change when emptying starts and one when it ends; the spy is created before the call
        // so that it sees both.
        EXPECT_EQ(emptying.count(), 2);
    }
}

TEST(TrashTest, TheSecondOfWaitingLeavesTheEventLoopRunning) {
    StandInRunner runner("echo 3", "exit 0");
    ReviewModel model;
    model.setCapacityReaderForTesting([] { return std::optional<int64_t>(1); });
    bool finished = false;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // Ticks arrive only while events are processed. A second holds about twenty 50 ms intervals,
    // so asking for five leaves room for a slow machine but fails if the wait blocks this thread.
    ticker.start(50);
    auto started = std::chrono::steady_clock::now();
    model.emptyTrash([&finished] { finished = true; });
    // The flag must already be set when emptyTrash returns, before the event loop has run.
    EXPECT_TRUE(model.emptyingTrash());
    ASSERT_TRUE(waitFor([&] { return finished; }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_GE(ticks, 5);
}

TEST(TrashTest, FailuresKeepTheCleanupFlagAndGuardsRefuse) {
    {
        // The curly apostrophe does not end the shell's single-quoted string; a straight one
        // would.
        StandInRunner runner("echo 3", "echo 'The operation can’t be completed.' >&2; exit 1");
        ReviewModel model;
        ReviewModelTesting::setTrashHasCleanup(model, true);
        emptyAndWait(model);
        EXPECT_EQ(model.notice(), "The Trash couldn\u2019t be emptied. The operation can\u2019t be completed.");
        EXPECT_TRUE(model.trashHasCleanup());
        EXPECT_FALSE(model.emptyingTrash());
    }
    {
        // The capitals differ from the message in the counting test and there is no error number,
        // yet the same notice is expected, so the match must ignore case.
        StandInRunner runner("echo 3", "echo 'not AUTHORIZED' >&2; exit 1");
        ReviewModel model;
        emptyAndWait(model);
        EXPECT_EQ(model.notice(), notAllowedText);
    }
    {
        StandInRunner runner("echo 3", "exit 0");
        ReviewModel model;
        // A busy model refuses both calls but still runs their callbacks, otherwise the helpers
        // would time out. The pending 3 is dropped, no notice appears and the emptying flag never
        // changes.
        ReviewModelTesting::setBusy(model, true);
        model.setTrashToConfirm(3);
        QSignalSpy emptying(&model, &ReviewModel::emptyingTrashChanged);
        emptyAndWait(model);
        requestAndWait(model);
        EXPECT_FALSE(model.trashToConfirm());
        EXPECT_FALSE(model.notice());
        EXPECT_EQ(emptying.count(), 0);
    }
}

// Counting and emptying on their own, without the model.
TEST(TrashTest, TheCleanupAloneCountsAndEmpties) {
    StandInRunner runner("echo 12", "exit 0");
    QObject receiver;
    auto mailbox = std::make_shared<Mailbox>(&receiver);
    TrashCleanup trash(mailbox, &receiver);
    std::optional<TrashCleanup::Counted> counted;
    trash.count([&counted](TrashCleanup::Counted value) { counted = std::move(value); });
    ASSERT_TRUE(waitFor([&] { return counted.has_value(); }));
    EXPECT_EQ(counted->toConfirm, 12);
    EXPECT_FALSE(counted->notice);

    int reads = 0;
    trash.setCapacityReaderForTesting([&reads] { return std::optional<int64_t>(++reads == 1 ? 1'000 : 2'001'000); });
    bool emptied = false;
    std::optional<std::string> notice;
    trash.empty([&emptied] { emptied = true; }, [&notice](std::string text) { notice = std::move(text); });
    // Waiting for the notice alone is enough only because the first callback must have run by the
    // time the notice is delivered.
    ASSERT_TRUE(waitFor([&] { return notice.has_value(); }));
    EXPECT_TRUE(emptied);
    EXPECT_EQ(notice, "Emptied the Trash and freed up 2 MB.");
    mailbox->close();
}
