# The player's health, its healing objects, the heart beat, the blood overlay and the
# card shown after a death. The library game_player is made in CMakeLists.txt from these
# and the movement sources.
set(GAME_PLAYER_HEALTH_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/health_manager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/heart_beat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camera_blood_effect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/death_card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/health_register_types.cpp)
set(GAME_PLAYER_HEALTH_DEPS game_game game_platform dusk_core dusk_platform dusk_audio dusk_render dusk_anim dusk_ui)
