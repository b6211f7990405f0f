/*
 * Hands the arguments to runKelvane and returns its exit status.
 */
#include "core/TrevokManager.h"

int main(int argc, char** argv) {
    return runKelvane(argc, argv);
}
