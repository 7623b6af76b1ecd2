cv_add_fuzz_target(localization SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_localization.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS startup)
