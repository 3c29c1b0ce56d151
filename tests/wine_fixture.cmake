# The Windows tests run under wine, in the prefix the test preset names.
# ctest starts its server and warms it when it reads the tests
# (wine_server_start.cmake); within the run a first test checks that wine
# runs programs (when it cannot, the tests that need it are not run rather
# than each timing out), and a last one stops the server again.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_LIST_DIR}/wine_server_start.cmake)
add_test(NAME wine_prefix_warm_up COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit)
# A server that has already gone is no failure.
add_test(NAME wine_server_stop COMMAND sh -c "wineserver -k; exit 0")
set_tests_properties(wine_prefix_warm_up PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine)

# zf_tests_need_wine(): every test this folder defines (so far) runs inside
# the wine fixture.
function(zf_tests_need_wine)
  get_property(names DIRECTORY PROPERTY TESTS)
  list(REMOVE_ITEM names wine_prefix_warm_up wine_server_stop)
  foreach(name IN LISTS names)
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine)
  endforeach()
endfunction()
