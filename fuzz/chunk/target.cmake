cv_add_fuzz_target(chunk SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_chunk.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS lua_host OpenSSL::Crypto)
