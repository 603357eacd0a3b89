// Runs a fuzz target without libFuzzer: every file of the folders (or the files) named on the command line
// is fed to it once, in name order, so the seeds and the inputs that once broke it stay tests.
#include "fuzz/FuzzSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

// Without libFuzzer nobody else defines it; a target that needs set-up brings its own.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

namespace {
// A folder that does not exist gives nothing: a target may have no kept inputs yet.
std::vector<fs::path> InputFiles(const fs::path& place)
{
    std::vector<fs::path> files;
    if (fs::is_regular_file(place))
        files.push_back(place);
    else if (fs::is_directory(place))
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(place))
            if (entry.is_regular_file())
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : InputFiles(argv[i])) {
            std::cout << "input " << file.string() << std::endl; // names the input that fails
            const std::vector<std::uint8_t> bytes = ReadBytes(file);
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::cout << count << " inputs replayed" << std::endl;
    // No input at all means a lost corpus, not a pass.
    return count > 0 ? 0 : 1;
}
