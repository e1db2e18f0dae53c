# cmake -DBUILD_DIR=... -DWORK_DIR=... -P InstallAndRun.cmake
# Installs the build into a fresh prefix, runs the installed game headless for a few frames
# from an unrelated working folder, then moves the whole prefix and runs a scene that exists
# only in the installed assets: the program finds its libraries and its assets beside itself.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)
set(ENV{SDL_AUDIODRIVER} dummy)

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
endfunction()

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix)
if(NOT EXISTS ${WORK_DIR}/prefix/share/twentyfold/scenes/Main.json)
  message(FATAL_ERROR "the assets were not installed")
endif()
run("the installed game" ${WORK_DIR}/prefix/bin/twentyfold --headless --frames 5 --save-dir ${WORK_DIR}/save)

file(RENAME ${WORK_DIR}/prefix ${WORK_DIR}/moved)
file(WRITE ${WORK_DIR}/moved/share/twentyfold/scenes/InstallProbe.json
     "{\"format\": 1, \"objects\": [{\"name\": \"Probe\"}]}\n")
run("the moved game's own scene" ${WORK_DIR}/moved/bin/twentyfold --headless --frames 3 --scene InstallProbe
    --save-dir ${WORK_DIR}/save)
file(REMOVE_RECURSE ${WORK_DIR})
