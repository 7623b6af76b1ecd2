cv_add_fuzz_target(scene SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_scene.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS engine_content)
