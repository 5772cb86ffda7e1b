// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of speed and memory, one line per measurement, for scripts to read.
//   tarmelon_bench [--data=FOLDER] [--sizes=10000,100000,1000000] [--only=startup,search,tree,refresh,import,export,print,workbook,history]
#include "ExportBench.h"
#include "HistoryBench.h"
#include "ImportBench.h"
#include "PrintBench.h"
#include "RefreshBench.h"
#include "SearchBench.h"
#include "StartupBench.h"
#include "TreeBench.h"
#include "WorkbookBench.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Splits on commas and converts each item with std::stoi, whose exceptions are not caught here; an
// empty item, as in "10,,20", throws, and "1e5" gives 1, since stoi stops at the first non-digit.
std::vector<int> parseSizes(const std::string &list)
{
    std::vector<int> sizes;
    std::stringstream stream(list);
    for (std::string item; std::getline(stream, item, ',');)
        sizes.push_back(std::stoi(item));
    return sizes;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string dataFolder = "bench-data";
    // Used when no --sizes is given; refresh and history never receive the list.
    std::vector<int> sizes{10000, 100000, 1000000};
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // rfind with position 0 tests for a prefix, and the substr offsets are the prefix lengths:
        // 7 for "--data=", 8 for "--sizes=".
        if (argument.rfind("--data=", 0) == 0)
            dataFolder = argument.substr(7);
        else if (argument.rfind("--sizes=", 0) == 0)
            sizes = parseSizes(argument.substr(8));
        else if (argument.rfind("--only=", 0) == 0)
            only = argument.substr(7);
        else {
            // Any argument without a known prefix prints the usage and ends with status 2 before
            // anything is measured.
            std::fprintf(stderr, "usage: tarmelon_bench [--data=FOLDER] [--sizes=N,N,…] [--only=NAME,…]\n");
            return 2;
        }
    }
    // A measurement moves into its catalogue's folder, where a relative path
    // would name another place.
    dataFolder = std::filesystem::absolute(dataFolder).string();
    // An empty --only runs everything; otherwise a bench runs when its name appears anywhere in
    // the text, so "--only=tree,print" picks both and the order given does not matter.
    const auto wanted = [&](const char *name) { return only.empty() || only.find(name) != std::string::npos; };
    // The benches always run in this fixed order, whatever order --only names them in.
    if (wanted("startup"))
        runStartupBench(dataFolder, sizes);
    if (wanted("search"))
        runSearchBench(dataFolder, sizes);
    if (wanted("tree"))
        runTreeBench(dataFolder, sizes);
    if (wanted("refresh"))
        runRefreshBench(dataFolder);
    if (wanted("export"))
        runExportBench(dataFolder, sizes);
    if (wanted("print"))
        runPrintBench(dataFolder, sizes);
    if (wanted("import"))
        runImportBench(dataFolder, sizes);
    if (wanted("history"))
        runHistoryBench(dataFolder);
    if (wanted("workbook"))
        runWorkbookBench(dataFolder, sizes);
    return 0;
}
