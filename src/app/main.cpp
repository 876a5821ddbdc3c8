#include "app/program_main.h"

int main(int argc, char** argv) {
    return mv::ProgramMain(argc, argv);
}
