cv_add_fuzz_target(prefs SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_prefs.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS engine_assets)
