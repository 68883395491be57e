# BeerJSON against the standard's own package: its JSON schema and samples,
# fetched once by npm into the build directory (beerjson_package.sh), then
# every export validated and every sample read (beerjson_schema_test.py,
# with Debian's python3-jsonschema).
find_package(nlohmann_json 3.9 REQUIRED)
set(BEERJSON_PACKAGE ${CMAKE_BINARY_DIR}/beerjson-package)
add_test(NAME exchange_beerjson_package
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/beerjson_package.sh ${BEERJSON_PACKAGE})
set_tests_properties(exchange_beerjson_package PROPERTIES FIXTURES_SETUP beerjson_package
                     TIMEOUT 120)

add_executable(beerjson_samples beerjson_samples.cpp)
target_link_libraries(beerjson_samples PRIVATE zymo_exchange nlohmann_json::nlohmann_json)
target_include_directories(beerjson_samples PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
add_test(NAME exchange_beerjson_schema
         COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/beerjson_schema_test.py
                 $<TARGET_FILE:beerjson_samples> ${BEERJSON_PACKAGE}/package)
set_tests_properties(exchange_beerjson_schema PROPERTIES FIXTURES_REQUIRED beerjson_package
                     LABELS interop)

# Import and Export BeerJSON in the real program, in tmux.
find_program(TMUX_PROGRAM tmux)
if(TMUX_PROGRAM)
  add_test(NAME exchange_tmux_beerjson
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/beerjson_tmux_test.sh $<TARGET_FILE:zymo>
                   ${CMAKE_CURRENT_SOURCE_DIR}/beerjson_schema_test.py ${BEERJSON_PACKAGE}/package)
  set_tests_properties(exchange_tmux_beerjson PROPERTIES LABELS terminal TIMEOUT 120
                       FIXTURES_REQUIRED beerjson_package)
endif()
