# soundboard_delay_load(NAME DLL FUNCTION ...)
#
# NAME: a library to link instead of DLL's usual import library. It binds the
# listed functions of DLL at their first call rather than when the program
# starts, so a DLL that only some later action needs (the open-file dialog,
# the sound codec) costs the start nothing. A function missing from the list
# fails to link: add it here.
#
# The functions are bound from the system folder only, and a function that
# cannot be bound fails instead of ending the program: the delay-load hooks
# of sb_platform_win (src/platform/system_libraries_win.h), linked with every
# such library.
#
# mingw-w64 has no linker switch for delayed imports; dlltool writes such an
# import library from a module definition, and libmingwex (linked always)
# holds the loader that the first call goes through.
function(soundboard_delay_load name dll)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${name}.def)
  list(JOIN ARGN "\n  " exports)
  file(CONFIGURE OUTPUT ${def} CONTENT "LIBRARY ${dll}\nEXPORTS\n  ${exports}\n")
  set(library ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a)
  add_custom_command(OUTPUT ${library}
    COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --dllname ${dll} --output-delaylib ${library}
    DEPENDS ${def}
    COMMENT "Delay-load import library for ${dll}"
    VERBATIM)
  add_custom_target(${name}_import DEPENDS ${library})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${library} sb_platform_win)
  add_dependencies(${name} ${name}_import)
endfunction()
