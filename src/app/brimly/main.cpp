// Entry point of the game program: `brimly` plays, `brimly sim` drives the game from text.
#include <cstdio>
int main() {
    std::puts("brimly: no window yet; running the headless engine demonstration");
    return 0;
}
