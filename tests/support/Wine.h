#pragma once

namespace quarix::testing {

// True when this test program is a Windows program running under wine, where a few
// system functions answer differently from Windows itself.
bool RunningUnderWine();

} // namespace quarix::testing
