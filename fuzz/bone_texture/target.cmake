cv_add_fuzz_target(bone_texture SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bone_texture.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS world_render)
