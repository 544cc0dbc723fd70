# Bakes the walkable surface of every level with the game just built, into OUT: the game
# reads them back on a player's first load of a level instead of baking it then.
#   cmake -DGAME=... -DCONTENT=... -DOUT=... -P bake_surfaces.cmake
# A level that fails to load or bake leaves no file: the game bakes it as it loads, as it
# would without this folder, so nothing here fails the build.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(data "${OUT}.data")
file(REMOVE_RECURSE "${data}")
file(GLOB levels "${CONTENT}/levels/*.json")
foreach(level IN LISTS levels)
  execute_process(COMMAND "${GAME}" --headless --level "${level}" --frames 1 --data-dir "${data}"
                          --content "${CONTENT}"
                  OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
endforeach()
file(GLOB baked "${data}/cache/*.navmesh")
if(baked)
  file(COPY ${baked} DESTINATION "${OUT}")
endif()
file(REMOVE_RECURSE "${data}")
file(TOUCH "${OUT}.stamp")
