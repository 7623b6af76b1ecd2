cv_add_fuzz_target(game_config SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_game_config.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS framework)
