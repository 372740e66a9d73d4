# Every target of the project compiles with the same warnings. Turning them into errors
# is for the project's presets and CI, not for every build: a packager's compiler may
# warn where ours does not.
option(QUARIX_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(quarix_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
    if(QUARIX_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wconversion -Wno-sign-conversion)
    if(QUARIX_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
