// vxsim: prepares and inspects the simulated host's state.
#include <cstdio>

int main() {
    std::puts("vxsim: no commands yet");
    return 0;
}
