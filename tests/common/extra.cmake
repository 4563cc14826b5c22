# The peer test encodes real GSM 06.10 blocks with libgsm.
target_include_directories(wave_file_peer_test PRIVATE ${GSM_INCLUDE_DIR})
target_link_libraries(wave_file_peer_test PRIVATE ${GSM_LIBRARY})
