/*
 * Leaves the choice of wine to the platform's PATH search.
 */
#include "rehearsal/WineLocation.h"

#include "platform/WineRunner.h"

namespace quarix {

std::string DefaultWine() {
    return FindWineOnPath();
}

} // namespace quarix
