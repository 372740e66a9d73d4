/*
 * Draws a random history of one installation and turns it into text or into a shorter history.
 * RandomSteps tracks whether something is installed, so that an uninstall, an edit or an added
 * file comes only while it is; DescribeSteps numbers the steps for a reader through Text, and
 * WithoutVersion fits the steps to a product that has lost one version.
 */
#include "tests/e2e/lifecycle/LifecycleSteps.h"

namespace quarix::testing {

std::string LifecycleStep::Text(const Product& product) const {
    switch (kind) {
    case Kind::Install:
        return "install " + product.versions.at(version).number + " (version " +
               std::to_string(version) + ")" +
               (otherFolder ? " into the other folder" : " into the default folder");
    case Kind::Uninstall:
        return "uninstall";
    case Kind::EditKeptFile:
        return "edit kept file #" + std::to_string(pick);
    case Kind::AddUserFile:
        return "add user file, place #" + std::to_string(pick);
    }
    return {};
}

LifecycleSteps RandomSteps(const Product& product, std::mt19937_64& random) {
    LifecycleSteps steps;
    bool installed = false;
    // The loop makes 4 to 9 steps, as the remainder is 0 to 5; the uninstall after it comes on
    // top.
    const size_t count = 4 + random() % 6;
    for (size_t i = 0; i < count; ++i) {
        LifecycleStep step;
        step.pick = static_cast<unsigned>(random() % 1000);
        // With nothing installed the step has to be an install. Otherwise 40 in 100 install over
        // what is there, and the rest split evenly in three.
        if (!installed || random() % 100 < 40) {
            step.kind = LifecycleStep::Kind::Install;
            step.version = random() % product.versions.size();
            step.otherFolder = random() % 100 < 30;
            installed = true;
        } else {
            switch (random() % 3) {
            case 0:
                step.kind = LifecycleStep::Kind::Uninstall;
                installed = false;
                break;
            case 1:
                step.kind = LifecycleStep::Kind::EditKeptFile;
                break;
            default:
                step.kind = LifecycleStep::Kind::AddUserFile;
            }
        }
        steps.push_back(step);
    }
    if (installed && random() % 100 < 70) {
        steps.push_back({LifecycleStep::Kind::Uninstall, 0, false, 0});
    }
    return steps;
}

std::string DescribeSteps(const Product& product, const LifecycleSteps& steps) {
    std::string text;
    for (size_t i = 0; i < steps.size(); ++i) {
        text += "  " + std::to_string(i + 1) + ". " + steps[i].Text(product) + "\n";
    }
    return text;
}

LifecycleSteps WithoutVersion(const LifecycleSteps& steps, size_t version) {
    LifecycleSteps result;
    // Copied, not referenced, so that the index can be lowered: without version 1, installs of 0,
    // 1 and 2 become installs of 0 and 1.
    for (LifecycleStep step : steps) {
        if (step.kind == LifecycleStep::Kind::Install) {
            if (step.version == version) {
                continue;
            }
            if (step.version > version) {
                --step.version;
            }
        }
        result.push_back(step);
    }
    return result;
}

} // namespace quarix::testing
