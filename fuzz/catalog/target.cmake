cv_add_fuzz_target(catalog SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_catalog.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS startup)
