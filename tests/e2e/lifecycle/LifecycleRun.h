#pragma once

#include "rehearsal/ThrowawayPrefix.h"
#include "tests/e2e/lifecycle/LifecycleSteps.h"
#include "tests/e2e/lifecycle/RandomProduct.h"

#include <string>

namespace quarix::testing {

// The first step after which the prefix differs from what must be there.
struct Divergence {
    size_t step = 0; // 1-based; 0 when the installers could not be built
    std::string what;
};

// Runs the steps in a fresh throwaway copy of the booted template `windows` at
// `prefixPath` (removed again afterwards) and checks after each one: the user's files untouched,
// the kept files with the user's edits, exactly the installed version's files, one Add/Remove entry
// naming them, its Start-menu links, and nothing changed outside the product's places. Returns the
// first divergence, or an empty `what` when none.
Divergence RunLifecycle(const TemplateResult& windows, ProductBuilds& builds,
                        const Product& product, const LifecycleSteps& steps,
                        const std::string& prefixPath);

} // namespace quarix::testing
