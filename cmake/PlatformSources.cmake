# Every platform compiles the same sources, apart from the files named for one platform:
# NameWindows.cpp and NameWindowsTest.cpp only for Windows, NamePosix.cpp and
# NamePosixTest.cpp only elsewhere. Choosing by name, never by #ifdef inside a shared
# file, keeps either platform's code from being left out of a build by accident.
function(quarix_platform_sources out)
  set(chosen)
  foreach(source ${ARGN})
    if(source MATCHES "Windows(Test)?\\.cpp$")
      if(WIN32)
        list(APPEND chosen ${source})
      endif()
    elseif(source MATCHES "Posix(Test)?\\.cpp$")
      if(NOT WIN32)
        list(APPEND chosen ${source})
      endif()
    else()
      list(APPEND chosen ${source})
    endif()
  endforeach()
  set(${out} ${chosen} PARENT_SCOPE)
endfunction()
