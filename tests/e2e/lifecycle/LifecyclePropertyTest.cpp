// Random products with several releases, built with quarix-cli as a release job builds
// them, go through random lives under wine: installs, upgrades, downgrades, reinstalls
// into the default folder and another, the user's edits and files, uninstalls. After
// every step the prefix must hold what a model of the installation says. A failing life
// is shrunk (steps, versions and files dropped while it still fails) and printed with
// the seed that re-creates it: QUARIX_LIFECYCLE_SEED=PRODUCT:STEPS runs only that one.
// QUARIX_LIFECYCLE_SECONDS sets how long new lives are started (600 on CI, else 90).
#include "platform/NsisLocation.h"
#include "rehearsal/WineLocation.h"
#include "tests/e2e/lifecycle/LifecycleRun.h"
#include "tests/e2e/lifecycle/LifecycleSteps.h"
#include "tests/e2e/lifecycle/RandomProduct.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

namespace quarix::testing {
namespace {

using Clock = std::chrono::steady_clock;

struct LifeCase {
    Product product;
    LifecycleSteps steps;

    std::string Describe() const { return product.Describe() + DescribeSteps(product, steps); }
};

std::optional<long long> EnvironmentNumber(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    return std::atoll(text);
}

// The throwaway Windows the lives run in, as a rehearsal makes it: a template booted once
// per test program in a cache folder of the test's own, a copy of it per life.
struct LifecycleWindows {
    std::string skipReason; // empty when the lives can run here
    TemplateResult made;
};

const LifecycleWindows& TheLifecycleWindows() {
    static const TempDir cache; // removed when the program ends
    static const LifecycleWindows windows = [] {
        LifecycleWindows result;
        const std::string wine = DefaultWine();
        if (wine.empty()) {
            result.skipReason = "wine not found";
        } else if (FindNsisDir().empty()) {
            result.skipReason = "makensis not found";
        } else {
            result.made = PrepareTemplate(
                wine, cache.Path(), [](const std::string& text) { std::cout << text << std::endl; },
                std::chrono::seconds(300));
        }
        return result;
    }();
    return windows;
}

class LifecyclePropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!windows_.skipReason.empty()) {
            GTEST_SKIP() << windows_.skipReason;
        }
        ASSERT_EQ(windows_.made.error, "");
    }

    Divergence Run(ProductBuilds& builds, const LifeCase& life) {
        return RunLifecycle(windows_.made, builds, life.product, life.steps,
                            work_.File("prefix " + std::to_string(runs_++)));
    }

    // The shortest form that still fails: each step, version and lineage of files is
    // dropped in turn and stays dropped while the life still diverges. Stops early when
    // `until` has passed, with what it has.
    LifeCase Shrink(ProductBuilds& builds, LifeCase life, Divergence& divergence,
                    Clock::time_point until) {
        bool smaller = true;
        const auto tryCase = [&](const LifeCase& candidate) {
            if (Clock::now() > until || candidate.steps.empty()) {
                return false;
            }
            const Divergence found = Run(builds, candidate);
            if (found.what.empty()) {
                return false;
            }
            std::cout << "[ shrink ] still fails with " << candidate.steps.size() << " steps, "
                      << candidate.product.versions.size() << " versions" << std::endl;
            life = candidate;
            divergence = found;
            smaller = true;
            return true;
        };
        while (smaller && Clock::now() < until) {
            smaller = false;
            // Steps after the divergence never ran.
            if (divergence.step > 0 && divergence.step < life.steps.size()) {
                life.steps.resize(divergence.step);
            }
            for (size_t i = life.steps.size(); i-- > 0;) {
                LifeCase candidate = life;
                candidate.steps.erase(candidate.steps.begin() + static_cast<long>(i));
                tryCase(candidate);
                if (i > life.steps.size()) {
                    i = life.steps.size();
                }
            }
            for (size_t v = life.product.versions.size(); v-- > 0;) {
                if (life.product.versions.size() < 2) {
                    break;
                }
                LifeCase candidate = life;
                candidate.product.versions.erase(candidate.product.versions.begin() +
                                                 static_cast<long>(v));
                candidate.steps = WithoutVersion(life.steps, v);
                tryCase(candidate);
            }
            for (int lineage = 0; lineage < 32; ++lineage) {
                LifeCase candidate = life;
                if (WithoutLineage(life.product, lineage, candidate.product)) {
                    tryCase(candidate);
                }
            }
        }
        return life;
    }

    const LifecycleWindows& windows_ = TheLifecycleWindows();
    TempDir work_;
    int runs_ = 0;
};

TEST_F(LifecyclePropertyTest, EveryStepLeavesWhatTheModelSays) {
    const long long seconds =
        EnvironmentNumber("QUARIX_LIFECYCLE_SECONDS").value_or(std::getenv("CI") ? 600 : 90);
    const auto start = Clock::now();
    const auto until = start + std::chrono::seconds(seconds);
    ProductBuilds builds(QUARIX_CLI, work_.File("builds"));

    // "PRODUCT:STEPS" re-runs one life; otherwise the products of this run come from a
    // fresh seed, and each life has its own.
    unsigned long long productSeed = static_cast<unsigned long long>(
        std::chrono::system_clock::now().time_since_epoch().count());
    std::optional<unsigned long long> onlySteps;
    if (const char* given = std::getenv("QUARIX_LIFECYCLE_SEED"); given && *given) {
        const std::string text = given;
        productSeed = std::stoull(text.substr(0, text.find(':')));
        if (text.find(':') != std::string::npos) {
            onlySteps = std::stoull(text.substr(text.find(':') + 1));
        }
    }
    const int productCount = onlySteps ? 1 : (std::getenv("CI") ? 3 : 2);
    std::vector<Product> products;
    std::vector<unsigned long long> seeds;
    for (int i = 0; i < productCount; ++i) {
        seeds.push_back(productSeed + static_cast<unsigned long long>(i));
        std::mt19937_64 random(seeds.back());
        products.push_back(RandomProduct(random));
        std::cout << "[ product] " << products.back().Describe();
    }
    std::cout << "[ seed   ] products " << productSeed << " (QUARIX_LIFECYCLE_SEED=" << productSeed
              << ":STEPS re-runs one life)" << std::endl;

    std::mt19937_64 stepSeeds(productSeed ^ 0x9e3779b97f4a7c15ULL);
    int lives = 0;
    for (size_t i = 0; onlySteps ? lives < 1 : Clock::now() < until; ++i) {
        const size_t which = i % products.size();
        const unsigned long long stepSeed = onlySteps.value_or(stepSeeds());
        std::mt19937_64 random(stepSeed);
        const LifeCase life{products[which], RandomSteps(products[which], random)};
        const std::string seed = std::to_string(seeds[which]) + ":" + std::to_string(stepSeed);
        ++lives;
        std::cout << "[ life   ] " << lives << ": QUARIX_LIFECYCLE_SEED=" << seed << ", "
                  << life.steps.size() << " steps of \"" << life.product.name << "\"" << std::endl;
        Divergence divergence = Run(builds, life);
        if (divergence.what.empty()) {
            continue;
        }
        std::cout << "[ fails  ] at step " << divergence.step << ":\n"
                  << divergence.what << life.Describe() << "[ shrink ] ..." << std::endl;
        const long long shrinkSeconds =
            EnvironmentNumber("QUARIX_LIFECYCLE_SHRINK_SECONDS").value_or(600);
        const LifeCase shrunk =
            Shrink(builds, life, divergence, Clock::now() + std::chrono::seconds(shrinkSeconds));
        FAIL() << "A life diverges from the model; re-run it with QUARIX_LIFECYCLE_SEED=" << seed
               << "\nShrunk to:\n"
               << shrunk.Describe() << "which diverges at step " << divergence.step << ":\n"
               << divergence.what;
    }
    std::cout << "[ done   ] " << lives << " lives, 0 divergences" << std::endl;
}

} // namespace
} // namespace quarix::testing
