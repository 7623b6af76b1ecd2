cv_add_fuzz_target(runtime_settings SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_runtime_settings.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS startup)
