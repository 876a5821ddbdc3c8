# The generated data committed to the repository must be exactly what its generator makes.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    add_test(NAME generated_ncd_matches
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_ncd.py --check
                     ${CMAKE_SOURCE_DIR}/data/morvenkal.ncd)
    add_test(NAME generated_fixed_tables_match
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_fixed_tables.py --check
                     ${CMAKE_SOURCE_DIR}/src/encodings/fixed_tables_data.cpp)
    add_test(NAME generated_lat_matches
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_lat.py --check
                     ${CMAKE_SOURCE_DIR}/data/morvenkal.lat)
else()
    message(WARNING "python3 not found: the checks of the generated data files are skipped")
endif()
