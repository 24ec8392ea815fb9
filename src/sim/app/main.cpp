/*
 * Plays the chosen strategy once for each seed and writes a .csv and a .summary file per seed into
 * the output directory. With one job or one seed the runs follow each other in this process;
 * otherwise main forks a child per seed and holds their number at the job limit. RunOne does the
 * same work in both cases, and its 0 or 1 becomes the child's exit status, which main folds into
 * its own. Bad options end with 2.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "sim/GreedyStrategy.h"
#include "sim/IdleStrategy.h"
#include "sim/PrestigerStrategy.h"
#include "sim/SimOptions.h"
#include "sim/SimRun.h"
#include "sim/SimSession.h"

namespace {

// A name other than the two tested here gives the greedy strategy, with no error.
std::unique_ptr<SimStrategy> MakeStrategy(const std::string& name) {
    if (name == "idle") {
        return std::make_unique<IdleStrategy>();
    }
    if (name == "prestiger") {
        return std::make_unique<PrestigerStrategy>();
    }
    return std::make_unique<GreedyStrategy>();
}

// Redraws one line on stderr by starting with a carriage return; the line break comes only at the
// end. The total divides, so it must be above zero.
void DrawProgress(std::int64_t done, std::int64_t total) {
    constexpr int Width = 40;
    const int filled = static_cast<int>(done * Width / total);
    // The day counts from 1 and the total rounds up. For 1440 minutes, minute 720 fills 20 of 40
    // cells at 50% on day 1 of 1; capping at total - 1 keeps minute 1440 from showing day 2 of 1.
    std::fprintf(stderr, "\r[%s%s] %3d%%  day %lld of %lld", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(Width - filled), ' ').c_str(),
                 static_cast<int>(done * 100 / total), static_cast<long long>(std::min(done, total - 1) / 1440 + 1),
                 static_cast<long long>((total + 1439) / 1440));
    if (done == total) {
        std::fprintf(stderr, "\n");
    }
}

int RunOne(const SimOptions& options, std::uint64_t seed, bool showProgress) {
    auto strategy = MakeStrategy(options.Strategy);
    SimSession session(seed, false);
    if (!session.Runner().Running()) {
        std::cerr << "deepdig-sim: the game did not start for seed " << seed << "\n";
        return 1;
    }
    // SimRun holds a reference to the strategy, so the strategy has to outlive it.
    SimRun run(*strategy, seed);
    std::int64_t lastDrawn = -1;
    run.Play(session, options.Minutes, [&](std::int64_t done) {
        // Once a simulated hour is enough for the eye and costs nothing.
        if (showProgress && (done % 60 == 0 || done == options.Minutes) && done != lastDrawn) {
            lastDrawn = done;
            DrawProgress(done, options.Minutes);
        }
    });
    const std::filesystem::path base =
        std::filesystem::path(options.OutputDir) / (options.Strategy + "-seed" + std::to_string(seed));
    std::ofstream csv(base.string() + ".csv", std::ios::binary);
    run.WriteCsv(csv);
    std::ofstream summary(base.string() + ".summary", std::ios::binary);
    run.WriteSummary(summary);
    // A stream that failed to open stays failed, so this check after both writes also covers a
    // file that could not be created.
    if (!csv || !summary) {
        std::cerr << "deepdig-sim: cannot write " << base.string() << ".*\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    if (!SimOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "deepdig-sim: " << error << "\n" << SimOptions::Usage();
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.OutputDir, ec);
    if (ec) {
        std::cerr << "deepdig-sim: cannot make " << options.OutputDir << ": " << ec.message() << "\n";
        return 1;
    }
    if (options.Jobs == 1 || options.Seeds.size() == 1) {
        int failed = 0;
        for (std::uint64_t seed : options.Seeds) {
            // A failed seed does not stop the later ones; the result is 1 if one or more failed.
            failed |= RunOne(options, seed, options.Progress);
        }
        return failed;
    }
    // Several seeds at once, each in a process of its own: no game state is shared between them.
    int failed = 0;
    int running = 0;
    // Blocks until one child ends. A child killed by a signal counts as failed, as does one with a
    // nonzero status.
    auto reap = [&] {
        int status = 0;
        if (wait(&status) > 0) {
            --running;
            failed |= !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    };
    for (std::uint64_t seed : options.Seeds) {
        // With 3 jobs and 5 seeds, the fourth fork waits here until one of the first three has
        // ended.
        if (running == options.Jobs) {
            reap();
        }
        pid_t pid = fork();
        if (pid < 0) {
            std::cerr << "deepdig-sim: cannot start a process for seed " << seed << "\n";
            failed = 1;
            continue;
        }
        if (pid == 0) {
            // The bar is off in a child, since several processes would redraw the same terminal
            // line.
            int code = RunOne(options, seed, false);
            if (options.Progress) {
                std::fprintf(stderr, "seed %llu done\n", static_cast<unsigned long long>(seed));
            }
            // _exit skips the usual clean-up at exit, including the flush of C streams, so they
            // are flushed by hand.
            std::fflush(nullptr);
            _exit(code);
        }
        ++running;
    }
    while (running > 0) {
        reap();
    }
    return failed;
}
