cv_add_fuzz_target(string_table SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_string_table.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS engine_localization)
