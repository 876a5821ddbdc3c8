#include <cstdio>

// Until the main window exists the program only says so.
int main() {
    std::puts("Morvenkal: the core is built; the main window is not built yet.");
    return 0;
}
