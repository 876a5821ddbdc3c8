# Checks of the shipped dictionary (unpacked by data/CMakeLists.txt) and of the script that
# makes it; the regeneration check runs only where the word list it was made from is installed.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND AND MORVENKAL_VCB_FILE)
    set(mv_dict_test ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/test_dictionary.py
        --vcb ${MORVENKAL_VCB_FILE} --tool ${CMAKE_SOURCE_DIR}/tools/make_dictionary.py
        --notice ${MORVENKAL_DATA_DIR}/morvenkal.vcb.NOTICE)
    add_test(NAME dictionary_word_rules COMMAND ${mv_dict_test} WordRulesTest)
    add_test(NAME dictionary_file COMMAND ${mv_dict_test} DictionaryFileTest)
    add_test(NAME dictionary_regeneration COMMAND ${mv_dict_test} RegenerationTest)
    set_tests_properties(dictionary_regeneration PROPERTIES SKIP_REGULAR_EXPRESSION "skipped")
endif()
