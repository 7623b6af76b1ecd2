cv_add_fuzz_target(net_framing SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_net_framing.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/FuzzSupport.cpp DEPS net)
