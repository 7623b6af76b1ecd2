cv_add_fuzz_target(map_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_map_data.cpp DEPS worldmap)
