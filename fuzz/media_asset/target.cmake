cv_add_fuzz_target(media_asset SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_media_asset.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp
                   DEPS engine_audio engine_video)
