#include "rehearsal/WineLocation.h"

namespace quarix {

// Rehearsals make a throwaway Windows with wine; on Windows itself there is none to make.
std::string DefaultWine() {
    return {};
}

} // namespace quarix
