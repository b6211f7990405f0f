#include <cstdio>

int main() {
    std::printf("kelvane 007.0916.0000.0000 Apr 05, 2019\n");
    return 0;
}
