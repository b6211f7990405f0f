// Runs a fuzz target's function over every file of its seed corpus, so that
// the targets build and their seeds pass in the normal builds (without the
// fuzzing compiler). Usage: <runner> CORPUS_FOLDER. Exit 0 when all ran.
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    DIR* folder = opendir(argv[1]);
    if (!folder) {
        std::fprintf(stderr, "no corpus folder %s\n", argv[1]);
        return 2;
    }
    int files = 0;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string path = std::string(argv[1]) + "/" + entry->d_name;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            continue;
        std::vector<uint8_t> bytes;
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(f);
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        ++files;
    }
    closedir(folder);
    std::printf("%d inputs\n", files);
    return files > 0 ? 0 : 1;
}
