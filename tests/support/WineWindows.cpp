#include "tests/support/Wine.h"

#include <windows.h>

namespace quarix::testing {

bool RunningUnderWine() {
    // Wine's ntdll has a function of its own that Windows' lacks.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace quarix::testing
