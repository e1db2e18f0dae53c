# How the game's libraries are made. Layers link only downward:
#   tf_engine  <-  tf_toolkit  <-  tf_services  <-  tf_shell  <-  tf_games_shared  <-  tf_game_<name>
# Each is a shared library, so every static registration in it (scene components, UI methods,
# modules, forwarders) runs when the program loads it; our executables link with
# --no-as-needed (tf_options) so a library nothing calls by name is still loaded. A library
# is linked with --no-undefined: code that calls a layer above its own fails to link.
# tf_game is everything above the engine (every game included), for the executable, the
# tests and the benchmarks that run the whole "Main" scene. With TF_STATIC_APP the executable
# takes the libraries' object files instead (app/CMakeLists.txt); the tests keep the libraries.

include(GNUInstallDirs)

# tf_library(NAME SOURCES... [LINKS libs...])
function(tf_library name)
  cmake_parse_arguments(L "" "" "LINKS" ${ARGN})
  add_library(${name} SHARED ${L_UNPARSED_ARGUMENTS})
  # Installed side by side in lib/twentyfold, they find each other there.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON INSTALL_RPATH "$ORIGIN")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC tf_options ${L_LINKS})
  # Sanitized builds leave the sanitizer runtime to the executable (clang never links it into a
  # shared library), so their libraries may not be linked with --no-undefined.
  if(NOT TF_SANITIZE AND NOT TF_FUZZ)
    target_link_options(${name} PRIVATE LINKER:--no-undefined)
  endif()
  if(NOT TF_STATIC_APP)  # a self-contained executable needs none of them
    install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/twentyfold)
  endif()
endfunction()

# tf_game(NAME SOURCES... [LINKS libs...]) in games/<name>/CMakeLists.txt: the game's own
# library tf_game_<name>. It may use the shell (and everything below it) and games/shared,
# never another game.
function(tf_game name)
  cmake_parse_arguments(G "" "" "LINKS" ${ARGN})
  tf_library(tf_game_${name} ${G_UNPARSED_ARGUMENTS} LINKS tf_shell tf_games_shared ${G_LINKS})
  set_property(GLOBAL APPEND PROPERTY TF_GAME_LIBRARIES tf_game_${name})
endfunction()
