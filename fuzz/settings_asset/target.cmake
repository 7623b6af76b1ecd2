cv_add_fuzz_target(settings_asset SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings_asset.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS cvclient_host)
