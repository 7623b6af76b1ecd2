cv_add_fuzz_target(bundle SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bundle.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS engine_content)
